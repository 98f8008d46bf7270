// The out-of-sample consistency check: a tab of the strategy health suite.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "oos-consistency",
  place: { suite: "meta-suite", tab: "oos" },
  load: namedView(() => import("./OOSConsistencyPage"), "OOSConsistencyPage"),
};
