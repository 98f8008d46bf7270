// The daily exposure suite: its place in the daily section; its tabs are the pages that name it.
import type { PageDeclaration } from "../../routing/pageDeclaration";
import { suiteLoader } from "../../suites/suiteLoader";

export const page: PageDeclaration = {
  id: "daily-exposure",
  place: {
    section: "daily",
    sub: "exposure",
    labelKey: "analysis_nav.sub_exposure",
    hintKey: "analysis_nav.sub_exposure_hint",
  },
  load: suiteLoader("exposure"),
  warmup: { packs: [] },
};
