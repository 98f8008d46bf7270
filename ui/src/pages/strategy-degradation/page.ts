// The degradation warning: its place in the strategy health check suite and its chunk.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "strategy-degradation",
  place: {
    suite: "meta-suite",
    tab: "degradation",
    order: 4,
    labelKey: "suites.degradation_label",
    hintKey: "suites.degradation_hint",
  },
  load: namedView(() => import("./StrategyDegradationPage"), "StrategyDegradationPage"),
};
