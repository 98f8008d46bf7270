// The daily exposure suite: its place in the daily section; its tabs are the pages that name it.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "daily-exposure",
  place: {
    section: "daily",
    sub: "exposure",
    labelKey: "analysis_nav.sub_exposure",
    hintKey: "analysis_nav.sub_exposure_hint",
  },
  load: namedView(() => import("./ExposureSuitePage"), "ExposureSuitePage"),
  warmup: { packs: ["daily"] },
};
