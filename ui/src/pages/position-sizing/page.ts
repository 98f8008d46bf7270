// The position-sizing replay: the first tab of the position suite.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "position-sizing",
  place: {
    suite: "position-suite",
    tab: "sizing",
    order: 1,
    labelKey: "suites.sizing_label",
    hintKey: "suites.sizing_hint",
  },
  load: namedView(() => import("./PositionSizingPage"), "PositionSizingPage"),
};
