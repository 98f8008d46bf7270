// The position calculator: the "calc" tab of the position suite.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "position-calculator",
  place: {
    suite: "position-suite",
    tab: "calc",
    order: 2,
    labelKey: "suites.calc_label",
    hintKey: "suites.calc_hint",
  },
  load: namedView(() => import("./PositionCalculatorPage"), "PositionCalculatorPage"),
};
