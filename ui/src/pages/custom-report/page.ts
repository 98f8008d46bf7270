// The custom report: its place, its chunk and what is fetched ahead of it.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "custom-report",
  place: {
    suite: "export",
    tab: "report",
    order: 1,
    labelKey: "suites.report_label",
    hintKey: "suites.report_hint",
  },
  load: namedView(() => import("./CustomReportPage"), "CustomReportPage"),
};
