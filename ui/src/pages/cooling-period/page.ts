// The cooling-period page: the cooling tab of the daily behaviour suite.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "cooling-period",
  place: {
    suite: "behavior",
    tab: "cooling",
    order: 1,
    labelKey: "suites.cooling_label",
    hintKey: "suites.cooling_hint",
  },
  load: namedView(() => import("./CoolingPeriodPage"), "CoolingPeriodPage"),
};
