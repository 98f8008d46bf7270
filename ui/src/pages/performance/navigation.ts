// The performance page's place in the analysis navigation.
import type { NavEntry } from "../../routing/navEntry";

export const performanceNav: NavEntry = {
  id: "performance",
  section: "overview",
  labelKey: "analysis_nav.sub_performance",
  hintKey: "analysis_nav.sub_performance_hint",
};
