// The strategy health suite: traits, out-of-sample, lifecycle and degradation.
import type { PageDeclaration } from "../../routing/pageDeclaration";
import { suiteLoader } from "../../suites/suiteLoader";

export const page: PageDeclaration = {
  id: "meta-suite",
  place: {
    section: "strategy",
    sub: "meta-suite",
    labelKey: "analysis_nav.sub_meta-suite",
    hintKey: "analysis_nav.sub_meta-suite_hint",
  },
  load: suiteLoader("meta-suite"),
  warmup: { packs: [] },
};
