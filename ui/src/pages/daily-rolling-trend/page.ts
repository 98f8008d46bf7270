// The rolling windows of the daily report suite.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "daily-rolling-trend",
  place: { suite: "report", tab: "trend" },
  load: namedView(() => import("./RollingTrendPage"), "RollingTrendPage"),
};
