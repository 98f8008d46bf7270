// The excursion (MFE/MAE) page: its place, its chunk and what is fetched ahead of it.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "mfe-mae",
  place: {
    section: "risk",
    sub: "mfe-mae",
    labelKey: "analysis_nav.sub_mfe-mae",
    hintKey: "analysis_nav.sub_mfe-mae_hint",
  },
  load: namedView(() => import("./MfeMaePage"), "MfeMaePage"),
  warmup: { packs: ["risk"] },
};
