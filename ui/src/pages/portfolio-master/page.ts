// The portfolio master search: a tab of the portfolio optimisation suite.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "portfolio-master",
  place: {
    suite: "optimization-suite",
    tab: "master",
    order: 2,
    labelKey: "suites.master_label",
    hintKey: "suites.master_hint",
  },
  load: namedView(() => import("./PortfolioMasterPage"), "PortfolioMasterPage"),
  warmup: { packs: [] },
};
