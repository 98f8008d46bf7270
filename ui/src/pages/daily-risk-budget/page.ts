// The daily risk budget: a sub-page of the risk section.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "daily-risk-budget",
  place: {
    section: "risk",
    sub: "daily-risk",
    labelKey: "analysis_nav.sub_daily-risk",
    hintKey: "analysis_nav.sub_daily-risk_hint",
  },
  load: namedView(() => import("./DailyRiskBudgetPage"), "DailyRiskBudgetPage"),
  warmup: { packs: [] },
};
