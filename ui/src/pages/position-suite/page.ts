// The position suite: sizing models, the position calculator and the compounding projection.
import type { PageDeclaration } from "../../routing/pageDeclaration";
import { suiteLoader } from "../../suites/suiteLoader";

export const page: PageDeclaration = {
  id: "position-suite",
  place: {
    section: "simulate",
    sub: "position-suite",
    labelKey: "analysis_nav.sub_position-suite",
    hintKey: "analysis_nav.sub_position-suite_hint",
  },
  load: suiteLoader("position-suite"),
  warmup: { packs: [] },
};
