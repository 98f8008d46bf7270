// The out-of-sample consistency check: a tab of the strategy health suite.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "oos-consistency",
  place: {
    suite: "meta-suite",
    tab: "oos",
    order: 2,
    labelKey: "suites.oos_label",
    hintKey: "suites.oos_hint",
  },
  load: namedView(() => import("./OOSConsistencyPage"), "OOSConsistencyPage"),
};
