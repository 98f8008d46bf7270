// The monthly profit target of the daily report suite.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "daily-monthly-target",
  place: {
    suite: "report",
    tab: "target",
    order: 4,
    labelKey: "suites.target_label",
    hintKey: "suites.target_hint",
  },
  load: namedView(() => import("./MonthlyTargetEtaPage"), "MonthlyTargetEtaPage"),
};
