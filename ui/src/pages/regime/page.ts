// The market-regime page: the "regime" tab of the market and cohort suite.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "regime",
  place: {
    suite: "market-cohort",
    tab: "regime",
    order: 1,
    labelKey: "suites.regime_label",
    hintKey: "suites.regime_hint",
  },
  load: namedView(() => import("./RegimePage"), "RegimePage"),
};
