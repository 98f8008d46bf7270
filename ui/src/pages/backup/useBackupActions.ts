// What the backup page does: create, delete, open and restore a backup, each reporting its outcome;
// a restore reads the restored accounts and projects back into the interface's stores.
import { useState } from "react";
import { toast } from "sonner";
import { commandApi } from "../../api/commandApi";
import { decodeAccountList } from "../../api/decode";
import { recordsOf } from "../../api/decode/shape";
import type { BackupEntry } from "../../api/decode/workspace";
import { errorText } from "../../errors/errorText";
import { useConfirm } from "../../frame/ConfirmProvider";
import { t } from "../../i18n";
import { useAccountsStore } from "../../stores/accountsStore";
import { useAppStore } from "../../stores/appStore";
import { selectionAfterRestore, sizeText } from "./backupModel";

async function refreshAfterRestore(): Promise<void> {
  const [accountsRaw, projectsRaw] = await Promise.all([
    commandApi.listAccounts(false, false),
    commandApi.listProjects(),
  ]);
  const accounts = decodeAccountList(accountsRaw);
  const projects = recordsOf(projectsRaw);
  useAccountsStore.getState().setAccounts(accounts);
  const app = useAppStore.getState();
  app.setEaContext(null);
  const next = selectionAfterRestore(
    { activeProject: app.activeProject, activeAccountId: app.activeAccountId },
    accounts,
    projects,
  );
  app.setActiveProject(next.activeProject);
  app.setActiveAccountId(next.activeAccountId);
}

function forgetSelection(): void {
  useAccountsStore.getState().setAccounts([]);
  const app = useAppStore.getState();
  app.setActiveProject(null);
  app.setActiveAccountId(null);
  app.setEaContext(null);
}

export function useBackupActions(reload: () => void) {
  const confirm = useConfirm();
  const [name, setName] = useState("");
  const [creating, setCreating] = useState(false);
  const [restoring, setRestoring] = useState<string | null>(null);

  const create = async () => {
    setCreating(true);
    try {
      const trimmed = name.trim();
      const made = (await commandApi.createBackup(trimmed === "" ? undefined : trimmed)) as {
        name?: unknown;
        size?: unknown;
      };
      const size = typeof made?.size === "number" ? made.size : 0;
      toast.success(
        t("backup.create_success", { name: String(made?.name ?? ""), size: sizeText(size) }),
      );
      setName("");
      reload();
    } catch (e) {
      toast.error(t("backup.create_fail", { err: errorText(e) }));
    } finally {
      setCreating(false);
    }
  };

  const remove = async (b: BackupEntry) => {
    const ok = await confirm({
      title: t("backup.delete_confirm_title", { name: b.name }),
      description: t("backup.delete_confirm_desc"),
      confirmText: t("backup.delete_confirm_ok"),
      variant: "danger",
    });
    if (!ok) return;
    try {
      await commandApi.deleteBackup(b.path);
      toast.success(t("backup.deleted"));
      reload();
    } catch (e) {
      toast.error(t("backup.delete_fail", { err: errorText(e) }));
    }
  };

  const restore = async (b: BackupEntry) => {
    const ok = await confirm({
      title: t("backup.restore_confirm_title", { name: b.name }),
      description: t("backup.restore_confirm_desc"),
      confirmText: t("backup.restore_confirm_ok"),
      variant: "danger",
    });
    if (!ok) return;
    setRestoring(b.path);
    try {
      const answer = (await commandApi.restoreBackup(b.path)) as { note?: unknown } | null;
      try {
        await refreshAfterRestore();
      } catch (e) {
        forgetSelection();
        toast.warning(t("backup.restore_refresh_warning", { err: errorText(e) }));
      }
      const note = typeof answer?.note === "string" ? answer.note.trim() : "";
      toast.success(note !== "" ? note : t("backup.restore_success"));
    } catch (e) {
      toast.error(t("backup.restore_fail", { err: errorText(e) }));
    } finally {
      setRestoring(null);
    }
  };

  const open = async (b: BackupEntry) => {
    try {
      await commandApi.openPath(b.path);
    } catch (e) {
      toast.error(t("backup.open_fail", { err: errorText(e) }));
    }
  };

  return { name, setName, creating, restoring, create, remove, restore, open };
}
