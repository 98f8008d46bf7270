// The market regime and entry cohort suite: a sub-page of the strategy section whose tabs are
// the regime and cohort pages.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "market-cohort",
  place: {
    section: "strategy",
    sub: "market-cohort",
    labelKey: "analysis_nav.sub_market-cohort",
    hintKey: "analysis_nav.sub_market-cohort_hint",
  },
  load: namedView(() => import("./MarketCohortSuitePage"), "MarketCohortSuitePage"),
  warmup: { packs: ["strategy"] },
};
