// The risk-budget page's place in the analysis navigation.
import type { NavEntry } from "../../routing/navEntry";

export const riskBudgetNav: NavEntry = {
  id: "risk-budget",
  section: "professional",
  labelKey: "analysis_nav.sub_risk-budget",
  hintKey: "analysis_nav.sub_risk-budget_hint",
};
