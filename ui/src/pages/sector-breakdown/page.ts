// Account groups and the sector breakdown: a tab of the portfolio optimisation suite.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "sector-breakdown",
  place: {
    suite: "optimization-suite",
    tab: "sectors",
    order: 3,
    labelKey: "suites.sectors_label",
    hintKey: "suites.sectors_hint",
  },
  load: namedView(() => import("./SectorBreakdownPage"), "SectorBreakdownPage"),
};
