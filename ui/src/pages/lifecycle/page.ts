// The strategy lifecycle page: the "lifecycle" tab of the strategy health suite.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "lifecycle",
  place: { suite: "meta-suite", tab: "lifecycle" },
  load: namedView(() => import("./LifecyclePage"), "LifecyclePage"),
};
