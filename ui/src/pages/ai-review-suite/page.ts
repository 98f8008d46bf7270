// The AI review suite's own sub-page: its tabs are the platform AI review and the rule-based
// diagnosis.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "ai-review-suite",
  place: {
    section: "review",
    sub: "ai-suite",
    labelKey: "analysis_nav.sub_ai-suite",
    hintKey: "analysis_nav.sub_ai-suite_hint",
  },
  load: namedView(() => import("./AiReviewSuitePage"), "AiReviewSuitePage"),
  warmup: { packs: ["core", "risk", "strategy"] },
};
