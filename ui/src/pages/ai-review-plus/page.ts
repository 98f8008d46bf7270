// The platform AI review: its place, its chunk and what is fetched ahead of it.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "ai-review-plus",
  place: {
    suite: "ai-suite",
    tab: "llm",
    order: 1,
    labelKey: "suites.aireview_llm_label",
    hintKey: "suites.aireview_llm_hint",
  },
  load: namedView(() => import("./AiReviewPlusPage"), "AiReviewPlusPage"),
};
