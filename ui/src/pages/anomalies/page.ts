// The anomaly detection: its place, its chunk and what is fetched ahead of it.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "anomalies",
  place: {
    suite: "anomaly-cost",
    tab: "anomaly",
    order: 1,
    labelKey: "suites.anomaly_label",
    hintKey: "suites.anomaly_hint",
  },
  load: namedView(() => import("./AnomaliesPage"), "AnomaliesPage"),
};
