// The AI review suite: the platform AI review (default tab) and the rule-based diagnosis.
import type { PageDeclaration } from "../../routing/pageDeclaration";
import { suiteLoader } from "../../suites/suiteLoader";

export const page: PageDeclaration = {
  id: "ai-review-suite",
  place: {
    section: "review",
    sub: "ai-suite",
    labelKey: "analysis_nav.sub_ai-suite",
    hintKey: "analysis_nav.sub_ai-suite_hint",
  },
  load: suiteLoader("ai-suite"),
  warmup: { packs: [] },
};
