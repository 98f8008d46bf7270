// The daily behaviour suite: its place in the daily section; its tabs are the pages that name it.
import type { PageDeclaration } from "../../routing/pageDeclaration";
import { suiteLoader } from "../../suites/suiteLoader";

export const page: PageDeclaration = {
  id: "daily-behavior",
  place: {
    section: "daily",
    sub: "behavior",
    labelKey: "analysis_nav.sub_behavior",
    hintKey: "analysis_nav.sub_behavior_hint",
  },
  load: suiteLoader("behavior"),
  warmup: { packs: [] },
};
