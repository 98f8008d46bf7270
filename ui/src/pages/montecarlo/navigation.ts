// The Monte Carlo page's place in the analysis navigation.
import type { NavEntry } from "../../routing/navEntry";

export const monteCarloNav: NavEntry = {
  id: "montecarlo",
  section: "simulate",
  labelKey: "analysis_nav.sub_montecarlo",
  hintKey: "analysis_nav.sub_montecarlo_hint",
};
