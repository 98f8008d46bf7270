// The journal's data: the note list of the scope and keyword (only the latest request may change
// it), the templates, and the create, update and delete actions with their outcomes.
import { useCallback, useEffect, useRef, useState } from "react";
import { toast } from "sonner";
import { useMutationEpoch } from "../../api/client";
import { commandApi } from "../../api/commandApi";
import {
  decodeNotes,
  decodeNoteTemplates,
  type Note,
  type NoteTemplate,
} from "../../api/decode/workspace";
import { errorText } from "../../errors/errorText";
import { useConfirm } from "../../frame/ConfirmProvider";
import { t } from "../../i18n";
import { useEngineReady } from "../../stores/appStore";
import { noteScope, tagsOf, titleMissing, type NoteScopeInput } from "./notesModel";

export interface NoteForm {
  title: string;
  content: string;
  tags: string;
  template: string;
}

export const EMPTY_FORM: NoteForm = { title: "", content: "", tags: "", template: "" };

export interface EditedNote {
  note: Note;
  tags: string;
}

export function useNotes(scope: NoteScopeInput) {
  const ready = useEngineReady();
  // A write anywhere (a restored backup above all) may change the notes: read them again.
  const epoch = useMutationEpoch();
  const confirm = useConfirm();
  const [keyword, setKeyword] = useState("");
  const [notes, setNotes] = useState<Note[]>([]);
  const [loading, setLoading] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [templates, setTemplates] = useState<NoteTemplate[]>([]);
  const [templateError, setTemplateError] = useState<string | null>(null);
  const [creating, setCreating] = useState(false);
  const [form, setForm] = useState<NoteForm>(EMPTY_FORM);
  const [edited, setEdited] = useState<EditedNote | null>(null);
  const [reloads, setReloads] = useState(0);
  const seq = useRef(0);
  const { projectId, accountId } = noteScope(scope);

  useEffect(() => {
    const mine = ++seq.current;
    if (!ready) {
      setLoading(false);
      setError(null);
      return;
    }
    setLoading(true);
    setError(null);
    commandApi.listNotes(projectId, accountId, keyword === "" ? undefined : keyword).then(
      (raw) => {
        if (mine !== seq.current) return;
        setNotes(decodeNotes(raw));
        setLoading(false);
      },
      (e: unknown) => {
        if (mine !== seq.current) return;
        setNotes([]);
        setError(errorText(e));
        setLoading(false);
      },
    );
  }, [ready, projectId, accountId, scope.isProject, keyword, reloads, epoch]);

  useEffect(() => {
    if (!ready) {
      setTemplateError(null);
      return;
    }
    let live = true;
    commandApi.listNoteTemplates().then(
      (raw) => {
        if (!live) return;
        setTemplates(decodeNoteTemplates(raw));
        setTemplateError(null);
      },
      (e: unknown) => {
        if (!live) return;
        setTemplates([]);
        setTemplateError(errorText(e));
      },
    );
    return () => {
      live = false;
    };
  }, [ready]);

  const reload = useCallback(() => setReloads((n) => n + 1), []);

  const create = async () => {
    if (titleMissing(form.title)) {
      toast.error(t("notes.title_empty"));
      return;
    }
    try {
      await commandApi.createNote(
        form.title,
        form.content,
        projectId,
        accountId,
        form.template,
        undefined,
        undefined,
        tagsOf(form.tags),
      );
      toast.success(t("notes.created"));
      setCreating(false);
      setForm(EMPTY_FORM);
      reload();
    } catch (e) {
      toast.error(t("notes.create_failed", { err: errorText(e) }));
    }
  };

  const save = async () => {
    if (!edited) return;
    const { note, tags } = edited;
    try {
      await commandApi.updateNote(note.id, {
        title: note.title,
        content_md: note.contentMd,
        tags: tagsOf(tags),
      });
      toast.success(t("notes.saved"));
      setEdited(null);
      reload();
    } catch (e) {
      toast.error(t("notes.save_failed", { err: errorText(e) }));
    }
  };

  const remove = async (note: Note) => {
    const ok = await confirm({
      title: t("notes.delete_title"),
      description: t("notes.delete_desc"),
      confirmText: t("notes.delete_btn"),
      variant: "danger",
    });
    if (!ok) return;
    try {
      await commandApi.deleteNote(note.id);
      toast.success(t("notes.deleted"));
      reload();
    } catch (e) {
      toast.error(t("notes.delete_failed", { err: errorText(e) }));
    }
  };

  return {
    keyword,
    setKeyword,
    notes,
    loading,
    error,
    templates,
    templateError,
    creating,
    setCreating,
    form,
    setForm,
    edited,
    setEdited,
    create,
    save,
    remove,
  };
}

export type NotesView = ReturnType<typeof useNotes>;
