// The anomaly and cost suite: anomaly detection and the cost breakdown.
import type { PageDeclaration } from "../../routing/pageDeclaration";
import { suiteLoader } from "../../suites/suiteLoader";

export const page: PageDeclaration = {
  id: "anomaly-cost-suite",
  place: {
    section: "behavior",
    sub: "anomaly-cost",
    labelKey: "analysis_nav.sub_anomaly-cost",
    hintKey: "analysis_nav.sub_anomaly-cost_hint",
  },
  load: suiteLoader("anomaly-cost"),
  warmup: { packs: [] },
};
