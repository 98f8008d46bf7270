// The stress scenarios page: the scenario tab of the stress suite.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "stress-scenarios",
  place: {
    suite: "stress-suite",
    tab: "scenario",
    order: 1,
    labelKey: "suites.scenario_label",
    hintKey: "suites.scenario_hint",
  },
  load: namedView(() => import("./StressScenariosPage"), "StressScenariosPage"),
};
