// The cooling-period page: the cooling tab of the daily behaviour suite.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "cooling-period",
  place: { suite: "behavior", tab: "cooling" },
  load: namedView(() => import("./CoolingPeriodPage"), "CoolingPeriodPage"),
};
