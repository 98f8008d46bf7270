// The parameter stress test: the "param" tab of the stress suite.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "stress-test",
  place: {
    suite: "stress-suite",
    tab: "param",
    order: 2,
    labelKey: "suites.param_label",
    hintKey: "suites.param_hint",
  },
  load: namedView(() => import("./StressTestPage"), "StressTestPage"),
};
