// The monthly profit target of the daily report suite.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "daily-monthly-target",
  place: { suite: "report", tab: "target" },
  load: namedView(() => import("./MonthlyTargetEtaPage"), "MonthlyTargetEtaPage"),
};
