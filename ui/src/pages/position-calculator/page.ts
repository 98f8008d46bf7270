// The position calculator: the "calc" tab of the position suite.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "position-calculator",
  place: { suite: "position-suite", tab: "calc" },
  load: namedView(() => import("./PositionCalculatorPage"), "PositionCalculatorPage"),
};
