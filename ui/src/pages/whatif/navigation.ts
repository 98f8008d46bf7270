// The what-if page's place in the analysis navigation.
import type { NavEntry } from "../../routing/navEntry";

export const whatIfNav: NavEntry = {
  id: "whatif",
  section: "simulate",
  labelKey: "analysis_nav.sub_whatif",
  hintKey: "analysis_nav.sub_whatif_hint",
};
