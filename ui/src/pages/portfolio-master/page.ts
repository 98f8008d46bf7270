// The portfolio master search: a tab of the portfolio optimisation suite.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "portfolio-master",
  place: { suite: "optimization-suite", tab: "master" },
  load: namedView(() => import("./PortfolioMasterPage"), "PortfolioMasterPage"),
  warmup: { packs: [] },
};
