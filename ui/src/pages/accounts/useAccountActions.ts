// What the accounts page does: loading an account or EA run into the analysis, and the create,
// rename, import, archive, delete and undo actions with their busy markers.
import { useState } from "react";
import { useNavigate } from "react-router-dom";
import { toast } from "sonner";
import { commandApi } from "../../api/commandApi";
import { errorText } from "../../errors/errorText";
import { firstPath, openFileDialog, pickLocalFile, uploadFile } from "../../shell/dialog";
import { useAppStore } from "../../stores/appStore";
import { useAccountsStore } from "../../stores/accountsStore";
import { removeBasisEntry, storeImportedBasis, mergeBasisEntry } from "../../stores/analysisBasis";
import { useConfirm } from "../../frame/ConfirmProvider";
import { clearDashboardSnapshot } from "../dashboard/snapshots";
import { t } from "../../i18n";
import { accountName } from "../../i18n/engineLabels";
import type { AccountRow } from "../../stores/types";
import type { Lists, Rec, Tab } from "./useAccountData";

export interface AccountActionInputs {
  lists: Lists | null;
  change: (edit: (l: Lists) => Lists) => void;
  forget: (id: string) => void;
  archived: boolean;
  setArchived: (archived: boolean) => void;
  setTab: (tab: Tab) => void;
  reload: () => void;
}

export function useAccountActions({
  lists,
  change,
  forget,
  archived,
  setArchived,
  setTab,
  reload,
}: AccountActionInputs) {
  const navigate = useNavigate();
  const confirm = useConfirm();
  const [busy, setBusy] = useState<string | null>(null);
  const [form, setForm] = useState<{ name: string; broker: string; currency: string } | null>(null);
  const [editing, setEditing] = useState<{ id: string; text: string } | null>(null);
  const [menu, setMenu] = useState<string | null>(null);
  const clearSelectionIf = (id: string) => {
    const app = useAppStore.getState();
    if (app.activeAccountId === id) {
      app.setActiveAccountId(null);
      app.setActiveProject(null);
      app.setEaContext(null);
    }
  };

  const load = (account: AccountRow, route?: string, run?: Rec) => {
    if (account.archived) {
      const store = useAccountsStore.getState();
      store.setAccounts([account, ...store.accounts.filter((a) => a.id !== account.id)]);
    }
    const app = useAppStore.getState();
    app.setActiveAccountId(account.id);
    app.setActiveProject(null);
    app.setEaContext(
      run
        ? {
            eaId: String(run.ea_id ?? ""),
            eaName: String(run.ea_name ?? t("accounts.unknown_ea")),
            runId: String(run.run_id ?? ""),
            runTitle: String(run.title ?? run.run_id ?? ""),
            symbol: run.symbol as string | undefined,
            timeframe: run.timeframe as string | undefined,
          }
        : null,
    );
    toast.success(t("accounts.loaded", { name: accountName(account.name) }));
    if (route) navigate(route);
  };

  const act = async (marker: string | null, work: () => Promise<void>, failKey: string) => {
    if (marker) setBusy(marker);
    try {
      await work();
    } catch (err) {
      toast.error(`${t(failKey)}${errorText(err)}`);
    } finally {
      if (marker) setBusy(null);
    }
  };

  const leaveArchivedOrReload = () => (archived ? setArchived(false) : reload());
  const runMenu = (marker: string | null, failKey: string, work: () => Promise<void>) => {
    setMenu(null);
    void act(marker, work, failKey);
  };

  const create = () =>
    form &&
    act(
      null,
      async () => {
        await commandApi.createAccount({
          name: form.name.trim(),
          broker: form.broker.trim() || "Unknown",
          currency: form.currency,
        });
        toast.success(t("accounts.created"));
        setForm(null);
        setTab("trading");
        leaveArchivedOrReload();
      },
      "accounts.create_failed",
    );

  const rename = (id: string, text: string) => {
    const name = text.trim();
    if (!name) return;
    void act(
      null,
      async () => {
        await commandApi.updateAccount(id, { name });
        setEditing(null);
        toast.success(t("accounts.renamed"));
        reload();
      },
      "accounts.rename_failed",
    );
  };

  const importInto = (account: AccountRow) =>
    act(
      `import:${account.id}`,
      async () => {
        let path: string | null;
        try {
          path = firstPath(
            await openFileDialog({
              title: t("accounts.import_dialog_title", { name: accountName(account.name) }),
              filters: [
                { name: t("import.dialog_reports"), extensions: ["html", "htm", "xlsx", "csv"] },
                { name: t("import.dialog_all"), extensions: ["*"] },
              ],
            }),
          );
        } catch {
          const file = await pickLocalFile(".html,.htm,.xlsx,.csv");
          path = file ? await uploadFile(file) : null;
        }
        if (!path) return;
        const det = await commandApi.detectFormat(path);
        if (account.archived) await commandApi.updateAccount(account.id, { archived: false });
        const res = await commandApi.importFile(path, account.id, det?.source_type);
        const app = useAppStore.getState();
        app.setActiveAccountId(res.account_id);
        app.setActiveProject(null);
        app.setEaContext(null);
        storeImportedBasis(res.account_id, res.analysis_basis);
        leaveArchivedOrReload();
        toast.success(
          t("accounts.imported_to", { name: accountName(account.name), count: res.trade_count }),
        );
      },
      "accounts.import_failed",
    );

  const removeAccount = async (a: AccountRow) => {
    const ok = await confirm({
      title: t("accounts.delete_title", { name: accountName(a.name) }),
      description: t("accounts.delete_desc"),
      confirmText: t("accounts.delete_btn"),
      variant: "danger",
    });
    if (!ok) return;
    await act(
      null,
      async () => {
        await commandApi.deleteAccount(a.id, true);
        clearSelectionIf(a.id);
        removeBasisEntry(`account:${a.id}`);
        toast.success(t("accounts.deleted"));
        reload();
      },
      "accounts.delete_failed",
    );
  };

  const loadRun = (run: Rec) =>
    act(
      `cache:${run.run_id}`,
      async () => {
        const res = (await commandApi.eaLibraryOpenCachedRun(run.run_id as string)) as Rec;
        const id = String(res?.account_id ?? run.account_id ?? "");
        const account = lists?.all.find((a) => a.id === id);
        if (!account) throw new Error(t("accounts.cache_missing"));
        const b = res?.analysis_basis as Rec | undefined;
        if (b) {
          const values: Rec = { source: "imported" };
          if (typeof b.initialBalance === "number") values.initialBalance = b.initialBalance;
          if (typeof b.leverage === "number") values.leverage = b.leverage;
          if (typeof b.currency === "string") values.currency = b.currency;
          mergeBasisEntry(`account:${id}`, values);
        }
        load(account, undefined, run);
        reload();
      },
      "accounts.cache_load_failed",
    );

  const deleteRun = async (run: Rec) => {
    const name = String(run.title || run.ea_name || run.run_id);
    const ok = await confirm({
      title: t("accounts.delete_cache_title", { name }),
      description: t("accounts.delete_cache_desc"),
      confirmText: t("accounts.delete_cache_btn"),
      variant: "danger",
    });
    if (!ok) return;
    await act(
      `delete-cache:${run.run_id}`,
      async () => {
        const res = (await commandApi.eaLibraryDeleteCachedRun(run.run_id as string)) as Rec;
        const accountId = String(res?.account_id ?? run.account_id ?? "");
        const importId = String(res?.import_id ?? run.import_id ?? "");
        const strip = (l: Lists): Lists => ({
          ...l,
          runs: l.runs.filter((r) => r.run_id !== run.run_id),
          imports: l.imports.filter((r) => String(r.id) !== importId),
          all: l.all.filter((a) => a.id !== accountId),
          active: l.active.filter((a) => a.id !== accountId),
        });
        change(strip);
        const store = useAccountsStore.getState();
        store.setAccounts(store.accounts.filter((a) => a.id !== accountId));
        forget(accountId);
        removeBasisEntry(`account:${accountId}`);
        clearDashboardSnapshot(`account:${accountId}`);
        commandApi.clearLastDashboardSnapshot(`account:${accountId}`).catch(() => undefined);
        clearSelectionIf(accountId);
        toast.success(
          res?.deleted === true
            ? t("accounts.delete_cache_done")
            : t("accounts.delete_cache_already_done"),
        );
        reload();
      },
      "accounts.delete_cache_failed",
    );
  };

  const undo = async (record: Rec) => {
    const ok = await confirm({
      title: t("accounts.undo_title"),
      description: t("accounts.undo_desc", { count: record.trade_count ?? 0 }),
      confirmText: t("accounts.undo_confirm"),
      variant: "danger",
    });
    if (!ok) return;
    await act(
      `undo:${record.id}`,
      async () => {
        await commandApi.undoImport(String(record.id));
        clearSelectionIf(String(record.account_id));
        const name = accountName(lists?.all.find((a) => a.id === record.account_id)?.name);
        toast.success(name ? t("accounts.undo_done_named", { name }) : t("accounts.undo_done"));
        reload();
      },
      "accounts.undo_failed",
    );
  };

  return {
    busy,
    form,
    setForm,
    editing,
    setEditing,
    menu,
    setMenu,
    load,
    runMenu,
    leaveArchivedOrReload,
    clearSelectionIf,
    create,
    rename,
    importInto,
    removeAccount,
    loadRun,
    deleteRun,
    undo,
  };
}

export type AccountActions = ReturnType<typeof useAccountActions>;
