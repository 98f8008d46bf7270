// The rule-based review: its place, its chunk and what is fetched ahead of it.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "ai-review-rule",
  place: { suite: "ai-suite", tab: "rule" },
  load: namedView(() => import("./ReviewRulePage"), "ReviewRulePage"),
};
