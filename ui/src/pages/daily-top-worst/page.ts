// The best and worst trades of the daily report suite.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "daily-top-worst",
  place: {
    suite: "report",
    tab: "top-worst",
    order: 3,
    labelKey: "suites.topworst_label",
    hintKey: "suites.topworst_hint",
  },
  load: namedView(() => import("./TopWorstTradesPage"), "TopWorstTradesPage"),
};
