// The stress scenarios page: the scenario tab of the stress suite.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "stress-scenarios",
  place: { suite: "stress-suite", tab: "scenario" },
  load: namedView(() => import("./StressScenariosPage"), "StressScenariosPage"),
};
