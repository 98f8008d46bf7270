// The daily execution suite: its place in the daily section; its tabs are the pages that name it.
import type { PageDeclaration } from "../../routing/pageDeclaration";
import { suiteLoader } from "../../suites/suiteLoader";

export const page: PageDeclaration = {
  id: "daily-execution",
  place: {
    section: "daily",
    sub: "execution",
    labelKey: "analysis_nav.sub_execution",
    hintKey: "analysis_nav.sub_execution_hint",
  },
  load: suiteLoader("execution"),
  warmup: { packs: [] },
};
