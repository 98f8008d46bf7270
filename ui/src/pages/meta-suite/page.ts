// The strategy health suite: a sub-page of the strategy section whose tabs are the traits,
// out-of-sample, lifecycle and degradation pages.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "meta-suite",
  place: {
    section: "strategy",
    sub: "meta-suite",
    labelKey: "analysis_nav.sub_meta-suite",
    hintKey: "analysis_nav.sub_meta-suite_hint",
  },
  load: namedView(() => import("./StrategyMetaSuitePage"), "StrategyMetaSuitePage"),
  warmup: { packs: ["strategy"] },
};
