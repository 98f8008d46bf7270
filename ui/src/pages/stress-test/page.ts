// The parameter stress test: the "param" tab of the stress suite.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "stress-test",
  place: { suite: "stress-suite", tab: "param" },
  load: namedView(() => import("./StressTestPage"), "StressTestPage"),
};
