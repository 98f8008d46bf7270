// The journal: its place, its chunk and what is fetched ahead of it.
import { commandApi } from "../../api/commandApi";
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";
import { noteScope } from "./notesModel";

export const page: PageDeclaration = {
  id: "notes",
  place: {
    section: "review",
    sub: "notes",
    labelKey: "analysis_nav.sub_notes",
    hintKey: "analysis_nav.sub_notes_hint",
  },
  load: namedView(() => import("./NotesPage"), "NotesPage"),
  // It reads its notes and templates, no pack: both leave at the click, beside the chunk, and the
  // background warm-ups wait until they are in (the page finds them in the client's cache).
  warmup: {
    packs: [],
    ahead: (s) => {
      const { projectId, accountId } = noteScope({
        ...s,
        isProject: s.projectId !== undefined,
        hasScope: true,
      });
      return Promise.all([
        commandApi.listNotes(projectId, accountId, undefined),
        commandApi.listNoteTemplates(),
      ]);
    },
  },
};
