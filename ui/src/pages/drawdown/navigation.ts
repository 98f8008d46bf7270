// The drawdown page's place in the analysis navigation.
import type { NavEntry } from "../../routing/navEntry";

export const drawdownNav: NavEntry = {
  id: "drawdown",
  section: "overview",
  labelKey: "analysis_nav.sub_drawdown",
  hintKey: "analysis_nav.sub_drawdown_hint",
};
