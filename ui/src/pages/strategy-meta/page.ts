// The strategy health check: its place in the strategy health check suite and its chunk.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "strategy-meta",
  place: {
    suite: "meta-suite",
    tab: "meta",
    order: 1,
    labelKey: "suites.meta_label",
    hintKey: "suites.meta_hint",
  },
  load: namedView(() => import("./StrategyMetaPage"), "StrategyMetaPage"),
};
