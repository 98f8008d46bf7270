// The trading calendar: its place, its chunk and what is fetched ahead of it.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "calendar",
  place: {
    section: "overview",
    sub: "calendar",
    labelKey: "analysis_nav.sub_calendar",
    hintKey: "analysis_nav.sub_calendar_hint",
  },
  load: namedView(() => import("./CalendarPage"), "CalendarPage"),
  warmup: { packs: [] },
};
