// The rule-based review: its place, its chunk and what is fetched ahead of it.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "ai-review-rule",
  place: {
    suite: "ai-suite",
    tab: "rule",
    order: 2,
    labelKey: "suites.aireview_rule_label",
    hintKey: "suites.aireview_rule_hint",
  },
  load: namedView(() => import("./ReviewRulePage"), "ReviewRulePage"),
};
