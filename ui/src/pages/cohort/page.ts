// The entry-cohort page: the "cohort" tab of the market and cohort suite.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "cohort",
  place: {
    suite: "market-cohort",
    tab: "cohort",
    order: 2,
    labelKey: "suites.cohort_label",
    hintKey: "suites.cohort_hint",
  },
  load: namedView(() => import("./CohortAnalysisPage"), "CohortAnalysisPage"),
};
