// The daily report suite's own sub-page: its tabs are the summary, trend, top-worst and target pages.
import type { PageDeclaration } from "../../routing/pageDeclaration";
import { suiteLoader } from "../../suites/suiteLoader";

export const page: PageDeclaration = {
  id: "daily-report",
  place: {
    section: "daily",
    sub: "report",
    labelKey: "analysis_nav.sub_report",
    hintKey: "analysis_nav.sub_report_hint",
  },
  load: suiteLoader("report"),
  warmup: { packs: [] },
};
