// The trade calendar's place in the analysis navigation.
import type { NavEntry } from "../../routing/navEntry";

export const calendarNav: NavEntry = {
  id: "calendar",
  section: "overview",
  labelKey: "analysis_nav.sub_calendar",
  hintKey: "analysis_nav.sub_calendar_hint",
};
