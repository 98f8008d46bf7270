// Account groups and the sector breakdown: a tab of the portfolio optimisation suite.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "sector-breakdown",
  place: { suite: "optimization-suite", tab: "sectors" },
  load: namedView(() => import("./SectorBreakdownPage"), "SectorBreakdownPage"),
};
