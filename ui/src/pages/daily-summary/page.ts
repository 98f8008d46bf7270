// The period summary of the daily report suite.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "daily-summary",
  place: { suite: "report", tab: "summary" },
  load: namedView(() => import("./DailySummaryPage"), "DailySummaryPage"),
};
