// The portfolio optimisation suite: the portfolio builder, the portfolio master and sectors.
import type { PageDeclaration } from "../../routing/pageDeclaration";
import { suiteLoader } from "../../suites/suiteLoader";

export const page: PageDeclaration = {
  id: "optimization-suite",
  place: {
    section: "portfolio",
    sub: "optimization-suite",
    labelKey: "analysis_nav.sub_optimization-suite",
    hintKey: "analysis_nav.sub_optimization-suite_hint",
  },
  load: suiteLoader("optimization-suite"),
  warmup: { packs: [] },
};
