// The portfolio correlation and weights: its place, its chunk and what is fetched ahead of it.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "portfolio",
  place: {
    suite: "optimization-suite",
    tab: "portfolio",
    order: 1,
    labelKey: "suites.portfolio_label",
    hintKey: "suites.portfolio_hint",
  },
  load: namedView(() => import("./PortfolioPage"), "PortfolioPage"),
};
