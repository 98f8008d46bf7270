// The risk-budget page: its place, its chunk and what is fetched ahead of it.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "risk-budget",
  place: {
    section: "professional",
    sub: "risk-budget",
    labelKey: "analysis_nav.sub_risk-budget",
    hintKey: "analysis_nav.sub_risk-budget_hint",
  },
  load: namedView(() => import("./RiskBudgetPage"), "RiskBudgetPage"),
};
