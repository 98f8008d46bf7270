// The MFE/MAE page's place in the analysis navigation.
import type { NavEntry } from "../../routing/navEntry";

export const mfeMaeNav: NavEntry = {
  id: "mfe-mae",
  section: "risk",
  labelKey: "analysis_nav.sub_mfe-mae",
  hintKey: "analysis_nav.sub_mfe-mae_hint",
};
