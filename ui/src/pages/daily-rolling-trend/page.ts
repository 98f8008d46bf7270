// The rolling windows of the daily report suite.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "daily-rolling-trend",
  place: {
    suite: "report",
    tab: "trend",
    order: 2,
    labelKey: "suites.trend_label",
    hintKey: "suites.trend_hint",
  },
  load: namedView(() => import("./RollingTrendPage"), "RollingTrendPage"),
};
