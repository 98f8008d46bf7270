// The journal: its place, its chunk and what is fetched ahead of it.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "notes",
  place: {
    section: "review",
    sub: "notes",
    labelKey: "analysis_nav.sub_notes",
    hintKey: "analysis_nav.sub_notes_hint",
  },
  load: namedView(() => import("./NotesPage"), "NotesPage"),
  warmup: { packs: [] },
};
