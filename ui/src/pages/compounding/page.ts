// The compounding projection: the "compounding" tab of the position suite.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "compounding",
  place: {
    suite: "position-suite",
    tab: "compounding",
    order: 3,
    labelKey: "suites.compounding_label",
    hintKey: "suites.compounding_hint",
  },
  load: namedView(() => import("./CompoundingProjectionPage"), "CompoundingProjectionPage"),
};
