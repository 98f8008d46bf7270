// The statistical-evidence page's place in the analysis navigation.
import type { NavEntry } from "../../routing/navEntry";

export const statisticalEvidenceNav: NavEntry = {
  id: "statistical-evidence",
  section: "professional",
  labelKey: "analysis_nav.sub_statistical-evidence",
  hintKey: "analysis_nav.sub_statistical-evidence_hint",
};
