// The two way loss page: the whipsaw tab of the daily behaviour suite.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "whipsaw-detect",
  place: {
    suite: "behavior",
    tab: "whipsaw",
    order: 2,
    labelKey: "suites.whipsaw_label",
    hintKey: "suites.whipsaw_hint",
  },
  load: namedView(() => import("./WhipsawDetectPage"), "WhipsawDetectPage"),
};
