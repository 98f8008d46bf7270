// The entry-cohort page: the "cohort" tab of the market and cohort suite.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "cohort",
  place: { suite: "market-cohort", tab: "cohort" },
  load: namedView(() => import("./CohortAnalysisPage"), "CohortAnalysisPage"),
};
