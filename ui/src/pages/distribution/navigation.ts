// The distribution page's place in the analysis navigation.
import type { NavEntry } from "../../routing/navEntry";

export const distributionNav: NavEntry = {
  id: "distribution",
  section: "overview",
  labelKey: "analysis_nav.sub_distribution",
  hintKey: "analysis_nav.sub_distribution_hint",
};
