// What the projects page does: open the form, save it as a new or an edited scenario, load a
// scenario as the active project, and delete one after confirmation.
import { useState } from "react";
import { useNavigate } from "react-router-dom";
import { toast } from "sonner";
import { commandApi } from "../../api/commandApi";
import { recordOf } from "../../api/decode/shape";
import type { ProjectRecord } from "../../api/decode/workspace";
import { errorText } from "../../errors/errorText";
import { useConfirm } from "../../frame/ConfirmProvider";
import { t } from "../../i18n";
import { projectFromRow, useAppStore } from "../../stores/appStore";
import {
  EMPTY_PROJECT_FORM,
  formFromRecord,
  readProjectForm,
  type ProjectForm,
} from "./projectModel";
import { leaveProject } from "../../stores/leaveProject";

export function useProjectActions(reload: () => void) {
  const navigate = useNavigate();
  const confirm = useConfirm();
  const [open, setOpen] = useState(false);
  const [editingId, setEditingId] = useState<string | null>(null);
  const [form, setForm] = useState<ProjectForm>(EMPTY_PROJECT_FORM);
  const [saving, setSaving] = useState(false);
  const [formError, setFormError] = useState<string | null>(null);
  const [busy, setBusy] = useState<string | null>(null);

  const reset = () => {
    setForm(EMPTY_PROJECT_FORM);
    setEditingId(null);
    setFormError(null);
  };
  const startNew = () => {
    reset();
    setOpen(true);
  };
  const startEdit = (p: ProjectRecord) => {
    setForm(formFromRecord(p));
    setEditingId(p.id);
    setFormError(null);
    setOpen(true);
  };
  const cancel = () => {
    reset();
    setOpen(false);
  };

  const save = async () => {
    const checked = readProjectForm(form);
    if (!checked.ok) {
      setFormError(t(checked.key, checked.params));
      return;
    }
    setSaving(true);
    setFormError(null);
    try {
      const app = useAppStore.getState();
      if (editingId) {
        const answer = recordOf(await commandApi.updateProject(editingId, checked.payload));
        if (app.activeProject && app.activeProject.id === String(answer.id))
          app.setActiveProject(projectFromRow(answer));
        toast.success(t("projects.updated"));
      } else {
        const answer = recordOf(await commandApi.createProject(checked.payload));
        app.setActiveProject(projectFromRow(answer));
        app.setActiveAccountId(null);
        app.setEaContext(null);
        toast.success(t("projects.created"));
      }
      reset();
      setOpen(false);
      reload();
    } catch (e) {
      toast.error(t("projects.save_failed", { err: errorText(e) }));
    } finally {
      setSaving(false);
    }
  };

  const load = (p: ProjectRecord, route?: string) => {
    if (p.accountIds.length === 0) {
      toast.warning(t("projects.no_account_warn"));
      return;
    }
    const app = useAppStore.getState();
    app.setActiveProject(projectFromRow(p.raw));
    app.setActiveAccountId(null);
    app.setEaContext(null);
    toast.success(t("projects.loaded_toast", { name: p.name }));
    if (route) navigate(route);
  };

  const remove = async (p: ProjectRecord) => {
    const ok = await confirm({
      title: t("projects.delete_title", { name: p.name }),
      description: t("projects.delete_desc"),
      confirmText: t("projects.delete_btn"),
      variant: "danger",
    });
    if (!ok) return;
    setBusy(`delete:${p.id}`);
    try {
      await commandApi.deleteProject(p.id);
      const app = useAppStore.getState();
      if (app.activeProject?.id === p.id) leaveProject();
      toast.success(t("projects.deleted"));
      reload();
    } catch (e) {
      toast.error(t("projects.delete_failed", { err: errorText(e) }));
    } finally {
      setBusy(null);
    }
  };

  return {
    open,
    editingId,
    form,
    setForm,
    saving,
    formError,
    busy,
    startNew,
    startEdit,
    cancel,
    save,
    load,
    remove,
  };
}

export type ProjectActions = ReturnType<typeof useProjectActions>;
