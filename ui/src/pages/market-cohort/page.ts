// The market regime and entry cohort suite.
import type { PageDeclaration } from "../../routing/pageDeclaration";
import { suiteLoader } from "../../suites/suiteLoader";

export const page: PageDeclaration = {
  id: "market-cohort",
  place: {
    section: "strategy",
    sub: "market-cohort",
    labelKey: "analysis_nav.sub_market-cohort",
    hintKey: "analysis_nav.sub_market-cohort_hint",
  },
  load: suiteLoader("market-cohort"),
  warmup: { packs: [] },
};
