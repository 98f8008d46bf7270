// The journal page's place in the analysis navigation.
import type { NavEntry } from "../../routing/navEntry";

export const notesNav: NavEntry = {
  id: "notes",
  section: "review",
  labelKey: "analysis_nav.sub_notes",
  hintKey: "analysis_nav.sub_notes_hint",
};
