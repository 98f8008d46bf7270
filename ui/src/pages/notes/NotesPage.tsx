// The review journal: the searchable notes of the current account or scenario, with dialogs to
// write a note (optionally from a template), edit it and delete it.
import type { Note } from "../../api/decode/workspace";
import { AnalysisPageFrame, Button, Modal } from "../../components/analysis";
import { displayLocale, t } from "../../i18n";
import { formatMoment } from "../../lib/format";
import { usePageWiring } from "../analysisPage";
import { notesQualityItem, previewOf } from "./notesModel";
import { useNotes, type NotesView } from "./useNotes";

const fieldClass = "w-full rounded border border-border-default bg-bg-elevated px-2 py-1.5 text-sm";
const areaClass = `${fieldClass} font-mono`;

function NewNoteDialog({ v }: { v: NotesView }) {
  const { form, setForm } = v;
  return (
    <Modal
      open={v.creating}
      onOpenChange={v.setCreating}
      title={t("notes.new_title")}
      size="lg"
      footer={
        <>
          <Button variant="ghost" onClick={() => v.setCreating(false)}>
            {t("notes.cancel")}
          </Button>
          <Button onClick={() => void v.create()} data-testid="note-create">
            {t("notes.create")}
          </Button>
        </>
      }
    >
      <div className="space-y-3 text-sm" data-testid="note-new-dialog">
        <label className="block space-y-1">
          <span className="text-xs text-text-muted">{t("notes.f_title")}</span>
          <input
            className={fieldClass}
            value={form.title}
            onChange={(e) => setForm({ ...form, title: e.target.value })}
            name="note-title"
          />
        </label>
        {v.templates.length > 0 && (
          <div className="space-y-1">
            <span className="text-xs text-text-muted">{t("notes.f_template")}</span>
            <div className="flex flex-wrap gap-2">
              {v.templates.map((tpl) => (
                <Button
                  key={tpl.id}
                  size="sm"
                  variant={form.template === tpl.id ? "default" : "outline"}
                  onClick={() => setForm({ ...form, content: tpl.content, template: tpl.id })}
                >
                  {tpl.name}
                </Button>
              ))}
            </div>
          </div>
        )}
        <label className="block space-y-1">
          <span className="text-xs text-text-muted">{t("notes.f_content")}</span>
          <textarea
            className={areaClass}
            rows={12}
            value={form.content}
            onChange={(e) => setForm({ ...form, content: e.target.value })}
            name="note-content"
          />
        </label>
        <label className="block space-y-1">
          <span className="text-xs text-text-muted">{t("notes.f_tags")}</span>
          <input
            className={fieldClass}
            placeholder={t("notes.tags_ph")}
            value={form.tags}
            onChange={(e) => setForm({ ...form, tags: e.target.value })}
            name="note-tags"
          />
        </label>
      </div>
    </Modal>
  );
}

function EditNoteDialog({ v }: { v: NotesView }) {
  const { edited, setEdited } = v;
  if (!edited) return null;
  const note = edited.note;
  return (
    <Modal
      open
      onOpenChange={(open) => !open && setEdited(null)}
      title={t("notes.edit_title")}
      size="lg"
      footer={
        <>
          <Button variant="ghost" onClick={() => setEdited(null)}>
            {t("notes.cancel")}
          </Button>
          <Button onClick={() => void v.save()} data-testid="note-save">
            {t("notes.save")}
          </Button>
        </>
      }
    >
      <div className="space-y-3 text-sm" data-testid="note-edit-dialog">
        <input
          className={fieldClass}
          value={note.title}
          onChange={(e) => setEdited({ ...edited, note: { ...note, title: e.target.value } })}
          name="note-title"
        />
        <textarea
          className={areaClass}
          rows={15}
          value={note.contentMd}
          onChange={(e) => setEdited({ ...edited, note: { ...note, contentMd: e.target.value } })}
          name="note-content"
        />
        <input
          className={fieldClass}
          placeholder={t("notes.f_tags")}
          value={edited.tags}
          onChange={(e) => setEdited({ ...edited, tags: e.target.value })}
          name="note-tags"
        />
      </div>
    </Modal>
  );
}

function NoteCards({ v }: { v: NotesView }) {
  return (
    <div className="grid gap-3 md:grid-cols-2" data-testid="note-list">
      {v.notes.map((n) => (
        <article key={n.id} className="kv-card space-y-2 p-4" data-note-id={n.id}>
          <div className="flex items-start justify-between gap-2">
            <h3 className="text-sm font-semibold break-words">{n.title}</h3>
            <div className="flex shrink-0 gap-1">
              <Button
                size="sm"
                variant="ghost"
                onClick={() => v.setEdited({ note: { ...n }, tags: n.tags.join(", ") })}
              >
                {t("notes.edit")}
              </Button>
              <Button
                size="sm"
                variant="ghost"
                className="text-danger"
                onClick={() => void v.remove(n)}
                data-testid="note-delete"
              >
                {t("notes.delete")}
              </Button>
            </div>
          </div>
          <p className="text-xs whitespace-pre-wrap text-text-secondary">
            {previewOf(n.contentMd)}
          </p>
          <div className="flex items-center justify-between gap-2">
            <div className="flex flex-wrap gap-1">
              {n.tags.map((tag) => (
                <span
                  key={tag}
                  className="rounded-full bg-bg-elevated px-2 py-0.5 text-[11px] text-text-secondary"
                >
                  {tag}
                </span>
              ))}
            </div>
            <span className="shrink-0 text-[11px] text-text-muted">
              {n.updatedAt ? formatMoment(n.updatedAt, displayLocale(), "date") : ""}
            </span>
          </div>
        </article>
      ))}
    </div>
  );
}

export function NotesPage() {
  const wiring = usePageWiring();
  const { scope } = wiring;
  const v = useNotes(scope);
  return (
    <AnalysisPageFrame<Note[]>
      scope={scope}
      // The journal lists the notes of whatever is selected, none selected included.
      needsScope={false}
      resource={{ data: v.notes, error: v.error }}
      pending={v.loading}
      testId="notes-page"
      chrome="always"
      quality={{ basis: wiring.basis, items: [notesQualityItem(scope, t)] }}
      before={
        <>
          <div className="flex flex-wrap items-center justify-end gap-2">
            <input
              className="h-8 w-56 rounded border border-border-default bg-bg-elevated px-2 text-sm"
              placeholder={t("notes.search_ph")}
              value={v.keyword}
              onChange={(e) => v.setKeyword(e.target.value)}
              name="note-search"
            />
            <Button size="sm" onClick={() => v.setCreating(true)} data-testid="note-new">
              {t("notes.new")}
            </Button>
          </div>
          {v.templateError && (
            <div className="rounded-lg border border-danger/40 bg-danger/10 p-3 text-sm text-danger">
              {t("notes.template_failed", { err: v.templateError })}
            </div>
          )}
        </>
      }
      after={
        <>
          <NewNoteDialog v={v} />
          <EditNoteDialog v={v} />
        </>
      }
      loadingText={t("notes.loading")}
      heights={{ loading: 220 }}
      errorTitle={t("notes.load_failed")}
      isEmpty={(notes) => notes.length === 0}
      emptyView={
        <div className="rounded-xl border border-dashed border-border-default p-10 text-center text-sm text-text-muted">
          {t("notes.empty")}
        </div>
      }
    >
      {() => <NoteCards v={v} />}
    </AnalysisPageFrame>
  );
}
