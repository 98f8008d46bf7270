// The advanced risk page's place in the analysis navigation.
import type { NavEntry } from "../../routing/navEntry";

export const advancedRiskNav: NavEntry = {
  id: "advanced-risk",
  section: "risk",
  labelKey: "analysis_nav.sub_advanced-risk",
  hintKey: "analysis_nav.sub_advanced-risk_hint",
};
