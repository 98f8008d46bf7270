// The period summary of the daily report suite.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "daily-summary",
  place: {
    suite: "report",
    tab: "summary",
    order: 1,
    labelKey: "suites.summary_label",
    hintKey: "suites.summary_hint",
  },
  load: namedView(() => import("./DailySummaryPage"), "DailySummaryPage"),
};
