// The strategy lifecycle page: the "lifecycle" tab of the strategy health suite.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "lifecycle",
  place: {
    suite: "meta-suite",
    tab: "lifecycle",
    order: 3,
    labelKey: "suites.lifecycle_label",
    hintKey: "suites.lifecycle_hint",
  },
  load: namedView(() => import("./LifecyclePage"), "LifecyclePage"),
};
