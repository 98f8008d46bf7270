// The time machine's place in the analysis navigation.
import type { NavEntry } from "../../routing/navEntry";

export const timeMachineNav: NavEntry = {
  id: "time-machine",
  section: "review",
  labelKey: "analysis_nav.sub_time-machine",
  hintKey: "analysis_nav.sub_time-machine_hint",
};
