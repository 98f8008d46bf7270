// The cost breakdown tab of the anomaly and cost suite: its place and its chunk.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "cost-transparency",
  place: {
    suite: "anomaly-cost",
    tab: "cost",
    order: 2,
    labelKey: "suites.cost_label",
    hintKey: "suites.cost_hint",
  },
  load: namedView(() => import("./CostTransparencyPage"), "CostTransparencyPage"),
};
