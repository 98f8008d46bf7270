import { useEffect, useMemo, useState } from "react";
import { useNavigate } from "react-router-dom";
import { toast } from "sonner";
import { Archive, Download, MoreHorizontal, RotateCcw, Trash2, Undo2 } from "lucide-react";
import { commandApi } from "../../api/commandApi";
import { errorText } from "../../errors/errorText";
import { firstPath, openFileDialog, pickLocalFile, uploadFile } from "../../shell/dialog";
import { useAppStore } from "../../stores/appStore";
import { useAccountsStore } from "../../stores/accountsStore";
import { removeBasisEntry, storeImportedBasis, mergeBasisEntry } from "../../stores/analysisBasis";
import { useConfirm } from "../../frame/ConfirmProvider";
import { EmptyState, ErrorState } from "../../components/analysis";
import { Button } from "../../components/analysis";
import { PageHeader } from "../../components/analysis";
import { clearDashboardSnapshot } from "../dashboard/snapshots";
import {
  classify,
  date10,
  metaFigures,
  PAGE_SIZE,
  pageCount,
  recordFileName,
  sourceLabel,
} from "./accountModel";
import { t } from "../../i18n";
import { Figures, MenuItem } from "./AccountParts";
import {
  useAccountFigures,
  useAccountLists,
  type Rec,
  type Lists,
  type Tab,
} from "./useAccountData";
import { accountName } from "../../i18n/engineLabels";
import type { AccountRow } from "../../stores/types";

const TABS: { id: Tab; label: string; desc: string }[] = [
  { id: "trading", label: "accounts.tab_trading", desc: "accounts.tab_trading_desc" },
  { id: "backtests", label: "accounts.tab_backtests", desc: "accounts.tab_backtests_desc" },
  { id: "ea", label: "accounts.tab_ea_cache", desc: "accounts.tab_ea_cache_desc" },
  { id: "imports", label: "accounts.tab_imports", desc: "accounts.tab_imports_desc" },
];

export function AccountsPage() {
  const navigate = useNavigate();
  const confirm = useConfirm();
  const activeId = useAppStore((s) => s.activeAccountId);
  const status = useAppStore((s) => s.sidecarStatus);
  const [tab, setTab] = useState<Tab>("trading");
  const [archived, setArchived] = useState(false);
  const [busy, setBusy] = useState<string | null>(null);
  const [page, setPage] = useState(1);
  const [form, setForm] = useState<{ name: string; broker: string; currency: string } | null>(null);
  const [editing, setEditing] = useState<{ id: string; text: string } | null>(null);
  const [menu, setMenu] = useState<string | null>(null);
  const [reloadCount, setReloadCount] = useState(0);
  const reload = () => setReloadCount((n) => n + 1);
  const { lists, listError, tabErrors, change } = useAccountLists(
    activeId,
    archived,
    reloadCount,
    status,
  );

  useEffect(() => setPage(1), [tab, archived, reloadCount]);

  const groups = useMemo(
    () => (lists ? classify(lists.all, lists.imports) : { trading: [], backtests: [] }),
    [lists],
  );
  const items: unknown[] =
    tab === "trading"
      ? groups.trading
      : tab === "backtests"
        ? groups.backtests
        : tab === "ea"
          ? (lists?.runs ?? [])
          : (lists?.imports ?? []);
  const pages = pageCount(items.length);
  const current = Math.min(page, pages);
  const visible = items.slice((current - 1) * PAGE_SIZE, current * PAGE_SIZE);
  const visibleIds = useMemo(() => {
    if (tab === "trading" || tab === "backtests") return (visible as AccountRow[]).map((a) => a.id);
    if (tab === "ea")
      return (visible as Rec[]).map((r) => String(r.account_id ?? "")).filter((id) => id !== "");
    return [];
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [tab, current, lists]);
  const { figures, forget } = useAccountFigures(visibleIds, lists, status);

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
        const res = (await commandApi.eaLibraryOpenCachedRun(run.run_id)) as Rec;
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
        const res = (await commandApi.eaLibraryDeleteCachedRun(run.run_id)) as Rec;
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

  const importCount = (id: string) =>
    (lists?.imports ?? []).filter((r) => r.account_id === id).length;

  const accountCard = (a: AccountRow) => {
    const isActive = a.id === activeId;
    return (
      <div
        key={a.id}
        className={`cursor-pointer rounded-xl border bg-bg-surface p-4 ${isActive ? "border-accent" : "border-border-subtle"}`}
        onClick={(e) => !(e.target as HTMLElement).closest("button, input, a") && load(a)}
        data-testid="account-card"
      >
        <div className="flex flex-wrap items-center gap-2">
          {editing?.id === a.id ? (
            <input
              autoFocus
              className="h-7 rounded border border-border-default bg-bg-elevated px-2 text-sm"
              value={editing.text}
              onChange={(e) => setEditing({ id: a.id, text: e.target.value })}
              onKeyDown={(e) => {
                if (e.key === "Enter") rename(a.id, editing.text);
                if (e.key === "Escape") setEditing(null);
              }}
            />
          ) : (
            <span className="text-sm font-semibold" data-testid="account-name">
              {accountName(a.name)}
            </span>
          )}
          {editing?.id === a.id && (
            <>
              <Button size="sm" onClick={() => rename(a.id, editing.text)}>
                {t("accounts.save")}
              </Button>
              <Button size="sm" variant="ghost" onClick={() => setEditing(null)}>
                {t("accounts.cancel")}
              </Button>
            </>
          )}
          <span className="rounded bg-bg-hover px-1.5 py-0.5 text-[10px]">
            {tab === "backtests" ? t("accounts.badge_backtest") : t("accounts.badge_trade")}
          </span>
          {isActive && (
            <span className="rounded bg-accent/10 px-1.5 py-0.5 text-[10px] text-accent">
              {t("accounts.current_loaded")}
            </span>
          )}
          {!!a.archived && (
            <span className="rounded bg-warning/10 px-1.5 py-0.5 text-[10px] text-warning">
              {t("accounts.archived_badge")}
            </span>
          )}
          <span className="flex-1" />
          <div className="relative">
            <button
              type="button"
              title={t("components.row_menu.more_actions")}
              className="rounded p-1 hover:bg-bg-hover"
              onClick={() => setMenu(menu === a.id ? null : a.id)}
            >
              <MoreHorizontal className="h-4 w-4" />
            </button>
            {menu === a.id && (
              <div
                className="absolute right-0 z-10 w-36 rounded-lg border border-border-subtle bg-bg-elevated p-1 text-xs shadow-lg"
                onMouseLeave={() => setMenu(null)}
              >
                <MenuItem
                  label={t("accounts.menu_rename")}
                  onClick={() => (setMenu(null), setEditing({ id: a.id, text: a.name }))}
                />
                {a.archived ? (
                  <MenuItem
                    icon={<RotateCcw className="h-3 w-3" />}
                    label={t("accounts.menu_restore")}
                    onClick={() =>
                      runMenu(`restore:${a.id}`, "accounts.restore_failed", async () => {
                        await commandApi.updateAccount(a.id, { archived: false });
                        toast.success(t("accounts.restored"));
                        leaveArchivedOrReload();
                      })
                    }
                  />
                ) : (
                  <MenuItem
                    icon={<Archive className="h-3 w-3" />}
                    label={t("accounts.menu_archive")}
                    onClick={() =>
                      runMenu(null, "accounts.archive_failed", async () => {
                        await commandApi.archiveAccount(a.id);
                        clearSelectionIf(a.id);
                        toast.success(t("accounts.archived_ok"));
                        reload();
                      })
                    }
                  />
                )}
                <MenuItem
                  danger
                  icon={<Trash2 className="h-3 w-3" />}
                  label={t("accounts.menu_delete")}
                  onClick={() => (setMenu(null), void removeAccount(a))}
                />
              </div>
            )}
          </div>
        </div>
        <div className="mt-1 flex flex-wrap gap-x-3 text-[11px] text-text-muted">
          <span>{a.broker || "Unknown"}</span>
          <span>{a.currency}</span>
          {a.account_no && <span>#{a.account_no}</span>}
          <span>{sourceLabel(a.source_type)}</span>
          <span>{t("accounts.imports_count", { count: importCount(a.id) })}</span>
          <span>{t("accounts.created_on", { date: date10(a.created_at) })}</span>
          {a.last_imported_at && (
            <span>{t("accounts.last_import", { date: date10(a.last_imported_at) })}</span>
          )}
        </div>
        <div className="mt-3">
          <Figures fig={figures[a.id]} currency={String(a.currency ?? "USD")} />
        </div>
        <div className="mt-3 flex flex-wrap gap-2">
          <Button size="sm" onClick={() => load(a)} title={t("accounts.act_load_title")}>
            {t("accounts.act_load")}
          </Button>
          <Button
            size="sm"
            variant="outline"
            onClick={() => load(a, "/analysis/overview/performance")}
            title={t("accounts.act_analysis_title")}
          >
            {t("accounts.act_analysis")}
          </Button>
          <Button
            size="sm"
            variant="outline"
            onClick={() => load(a, "/trades")}
            title={t("accounts.act_trades_title")}
          >
            {t("accounts.act_trades")}
          </Button>
          {tab === "trading" && (
            <Button
              size="sm"
              variant="outline"
              disabled={busy === `import:${a.id}`}
              onClick={() => void importInto(a)}
              title={t("accounts.act_import_title")}
            >
              <Download className="h-3 w-3" />
              {t("accounts.act_import")}
            </Button>
          )}
        </div>
      </div>
    );
  };

  const runCard = (run: Rec) => {
    const account = lists?.all.find((a) => a.id === run.account_id);
    const isActive = !!account && account.id === activeId;
    const fig = account ? figures[account.id] : undefined;
    const metaFig = metaFigures(run);
    return (
      <div
        key={String(run.run_id)}
        className={`rounded-xl border bg-bg-surface p-4 ${isActive ? "border-accent" : "border-border-subtle"}`}
      >
        <div className="flex flex-wrap items-center gap-2">
          <span className="text-sm font-semibold">
            {String(run.ea_name || t("accounts.unknown_ea"))}
          </span>
          <span className="rounded bg-bg-hover px-1.5 py-0.5 text-[10px]">
            {String(run.title || t("accounts.default_backtest"))}
          </span>
          <span className="rounded bg-bg-hover px-1.5 py-0.5 text-[10px]">
            {t("accounts.readonly_sample")}
          </span>
          {isActive && (
            <span className="rounded bg-accent/10 px-1.5 py-0.5 text-[10px] text-accent">
              {t("accounts.current_loaded")}
            </span>
          )}
        </div>
        <div className="mt-1 flex flex-wrap gap-x-3 text-[11px] text-text-muted">
          {!!run.symbol && <span>{String(run.symbol)}</span>}
          {!!run.timeframe && <span>{String(run.timeframe)}</span>}
          {!!(run.backtest_from || run.backtest_to) && (
            <span>
              {t("accounts.range_to", {
                from: date10(run.backtest_from),
                to: date10(run.backtest_to),
              })}
            </span>
          )}
          <span>{t("accounts.loaded_at", { date: date10(run.cached_at) })}</span>
          {!!run.last_opened_at && (
            <span>{t("accounts.last_opened", { date: date10(run.last_opened_at) })}</span>
          )}
          <span title={t("accounts.data_version_title")}>
            {t("accounts.data_version", { hash: String(run.dataset_sha256 ?? "—").slice(0, 10) })}
          </span>
        </div>
        <div className="mt-3">
          {account ? (
            <Figures
              fig={fig?.data ? fig : metaFig ? { data: metaFig } : fig}
              currency={String(account.currency ?? "USD")}
            />
          ) : (
            <div className="text-[11px] text-warning">{t("accounts.sample_missing")}</div>
          )}
        </div>
        <div className="mt-3 flex flex-wrap gap-2">
          <Button
            size="sm"
            disabled={busy === `cache:${run.run_id}`}
            onClick={() => void loadRun(run)}
            title={t("accounts.act_load_cache_title")}
          >
            {t("accounts.act_load")}
          </Button>
          <Button
            size="sm"
            variant="outline"
            disabled={!account}
            onClick={() => account && load(account, "/analysis/overview/performance", run)}
          >
            {t("accounts.act_analysis")}
          </Button>
          <Button
            size="sm"
            variant="outline"
            disabled={!account}
            onClick={() => account && load(account, "/trades", run)}
          >
            {t("accounts.act_trades")}
          </Button>
          <Button
            size="sm"
            variant="outline"
            onClick={() => navigate(`/ea-library/${encodeURIComponent(String(run.ea_id ?? ""))}`)}
            title={t("accounts.act_detail_title")}
          >
            {t("accounts.act_detail")}
          </Button>
          <button
            type="button"
            className="rounded p-1.5 text-danger hover:bg-bg-hover"
            title={t("accounts.act_delete_cache_title")}
            disabled={busy === `delete-cache:${run.run_id}`}
            onClick={() => void deleteRun(run)}
          >
            <Trash2 className="h-4 w-4" />
          </button>
        </div>
      </div>
    );
  };

  const recordCard = (r: Rec) => {
    const account = lists?.all.find((a) => a.id === r.account_id);
    const summary = (r.result_summary ?? {}) as Rec;
    const isLib = r.source_type === "ea_library";
    const backtest = classify(account ? [account] : [], [r]).backtests.length > 0;
    const dup = (summary.duplicate_trade_report ?? {}) as Rec;
    const cross = Number(((dup.cross_import ?? {}) as Rec).duplicate_trade_count ?? 0);
    const internal = Number(((dup.internal ?? {}) as Rec).duplicate_trade_count ?? 0);
    const warnings = Array.isArray(r.warnings)
      ? (r.warnings as string[]).slice(0, 2).join("；")
      : "";
    return (
      <div key={String(r.id)} className="rounded-xl border border-border-subtle bg-bg-surface p-4">
        <div className="flex flex-wrap items-center gap-2">
          <span className="text-sm font-semibold break-all">{recordFileName(r.file_path)}</span>
          <span className="rounded bg-bg-hover px-1.5 py-0.5 text-[10px]">
            {String(
              summary.report_label ||
                (isLib
                  ? t("accounts.report_ea_sample")
                  : backtest
                    ? t("accounts.report_backtest")
                    : sourceLabel(r.source_type)),
            )}
          </span>
          {isLib && (
            <span className="rounded bg-bg-hover px-1.5 py-0.5 text-[10px]">
              {t("accounts.ea_readonly")}
            </span>
          )}
        </div>
        <div className="mt-1 flex flex-wrap gap-x-3 text-[11px] text-text-muted">
          <span>
            {account ? accountName(account.name) : String(r.account_id ?? "").slice(0, 10)}
          </span>
          <span>{sourceLabel(r.source_type)}</span>
          <span>{t("accounts.trades_n", { count: r.trade_count ?? 0 })}</span>
          <span>
            {t("accounts.range_to", { from: date10(r.date_from), to: date10(r.date_to) })}
          </span>
          <span>{t("accounts.imported_at", { date: date10(r.imported_at) })}</span>
          <span title={t("accounts.data_version_title2")}>
            {t("accounts.data_version", { hash: String(r.file_hash ?? "—").slice(0, 10) })}
          </span>
        </div>
        {warnings && <div className="mt-1 text-[11px] text-warning">{warnings}</div>}
        {dup.has_risk === true && cross > 0 && (
          <div className="mt-1 text-[11px] text-warning">
            {t("accounts.dup_cross", { n: cross })}
          </div>
        )}
        {dup.has_risk === true && !(cross > 0) && internal > 0 && (
          <div className="mt-1 text-[11px] text-warning">
            {t("accounts.dup_internal", { n: internal })}
          </div>
        )}
        <div className="mt-3 flex flex-wrap gap-2">
          <Button
            size="sm"
            disabled={!account}
            onClick={() => account && load(account)}
            title={t("accounts.load_record_title")}
          >
            {t("accounts.act_load")}
          </Button>
          <Button
            size="sm"
            variant="outline"
            disabled={!account}
            onClick={() => account && load(account, "/analysis/overview/performance")}
          >
            {t("accounts.act_analysis")}
          </Button>
          <Button
            size="sm"
            variant="outline"
            disabled={!account}
            onClick={() => account && load(account, "/trades")}
          >
            {t("accounts.act_trades")}
          </Button>
          {!isLib && (
            <button
              type="button"
              className="rounded p-1.5 hover:bg-bg-hover"
              title={t("accounts.undo_record_title")}
              disabled={busy === `undo:${r.id}`}
              onClick={() => void undo(r)}
            >
              <Undo2 className="h-4 w-4" />
            </button>
          )}
        </div>
      </div>
    );
  };

  const emptyKeys: Record<Tab, [string, string]> = {
    trading: archived
      ? ["accounts.empty_trading_archived_title", "accounts.empty_trading_archived_desc"]
      : ["accounts.empty_trading_title", "accounts.empty_trading_desc"],
    backtests: archived
      ? ["accounts.empty_backtests_archived_title", "accounts.empty_backtests_archived_desc"]
      : ["accounts.empty_backtests_title", "accounts.empty_backtests_desc"],
    ea: ["accounts.empty_eacache_title", "accounts.empty_eacache_desc"],
    imports: ["accounts.empty_imports_title", "accounts.empty_imports_desc"],
  };
  const counts: Record<Tab, number> = {
    trading: groups.trading.length,
    backtests: groups.backtests.length,
    ea: lists?.runs.length ?? 0,
    imports: lists?.imports.length ?? 0,
  };
  const tabLabel = TABS.find((x) => x.id === tab)!.label;

  let body;
  if (listError && !lists)
    body = (
      <ErrorState
        title={t("accounts.list_failed")}
        description={listError}
        action={
          <Button size="sm" onClick={reload}>
            {t("accounts.reload")}
          </Button>
        }
      />
    );
  else if (!lists)
    body = (
      <div className="space-y-3">
        {Array.from({ length: 4 }, (_, i) => (
          <div key={i} className="skeleton h-[118px]" />
        ))}
      </div>
    );
  else if (tabErrors[tab])
    body = (
      <ErrorState
        title={t("accounts.tab_load_failed", { tab: t(tabLabel) })}
        description={tabErrors[tab]}
        action={
          <Button size="sm" onClick={reload}>
            {t("accounts.reload")}
          </Button>
        }
      />
    );
  else if (items.length === 0)
    body = <EmptyState title={t(emptyKeys[tab][0])} description={t(emptyKeys[tab][1])} />;
  else
    body = (
      <div className="grid gap-3 lg:grid-cols-2">
        {tab === "ea"
          ? (visible as Rec[]).map(runCard)
          : tab === "imports"
            ? (visible as Rec[]).map(recordCard)
            : (visible as AccountRow[]).map(accountCard)}
      </div>
    );

  return (
    <div className="space-y-4" data-testid="accounts-page">
      <PageHeader
        title={t("accounts.page_title")}
        description={
          <>
            {t("accounts.page_subtitle")}{" "}
            <span
              className="cursor-help text-accent underline decoration-dotted"
              title={t("accounts.archive_note")}
            >
              {t("accounts.archive_help")}
            </span>
          </>
        }
        actions={
          <>
            {tab !== "imports" && (
              <label className="flex items-center gap-1 text-xs">
                <input
                  type="checkbox"
                  checked={archived}
                  onChange={(e) => setArchived(e.target.checked)}
                />
                {t("accounts.view_archived")}
              </label>
            )}
            <Button
              size="sm"
              onClick={() => setForm({ name: "", broker: "", currency: "USD" })}
              data-testid="new-account"
            >
              {t("accounts.new_account")}
            </Button>
          </>
        }
      />
      {form && (
        <div
          className="flex flex-wrap items-end gap-3 rounded-xl border border-border-subtle bg-bg-surface p-4 text-xs"
          data-testid="account-form"
        >
          <label className="flex flex-col gap-1">
            <span>{t("accounts.f_name")} *</span>
            <input
              className="h-8 w-56 rounded border border-border-default bg-bg-elevated px-2"
              placeholder={t("accounts.f_name_ph")}
              value={form.name}
              onChange={(e) => setForm({ ...form, name: e.target.value })}
              name="account-name"
            />
          </label>
          <label className="flex flex-col gap-1">
            <span>{t("accounts.f_broker")}</span>
            <input
              className="h-8 w-48 rounded border border-border-default bg-bg-elevated px-2"
              placeholder={t("accounts.f_broker_ph")}
              value={form.broker}
              onChange={(e) => setForm({ ...form, broker: e.target.value })}
            />
          </label>
          <label className="flex flex-col gap-1">
            <span>{t("accounts.f_currency")}</span>
            <select
              className="h-8 rounded border border-border-default bg-bg-elevated px-2"
              value={form.currency}
              onChange={(e) => setForm({ ...form, currency: e.target.value })}
            >
              {["USD", "EUR", "GBP", "JPY", "CNY", "AUD"].map((c) => (
                <option key={c}>{c}</option>
              ))}
            </select>
          </label>
          <Button
            size="sm"
            disabled={form.name.trim() === ""}
            onClick={() => void create()}
            data-testid="create-account"
          >
            {t("accounts.f_create")}
          </Button>
          <Button size="sm" variant="ghost" onClick={() => setForm(null)}>
            {t("accounts.f_cancel")}
          </Button>
        </div>
      )}
      <div className="flex flex-wrap gap-2">
        {TABS.map((x) => (
          <button
            type="button"
            key={x.id}
            title={t(x.desc)}
            onClick={() => setTab(x.id)}
            className={`rounded-lg border px-3 py-2 text-left text-xs ${tab === x.id ? "border-accent bg-accent/10 text-accent" : "border-border-subtle bg-bg-surface"}`}
          >
            <span className="font-semibold">{t(x.label)}</span>{" "}
            <span className="font-mono">{counts[x.id]}</span>
          </button>
        ))}
      </div>
      {body}
      {pages > 1 && (
        <div className="flex items-center justify-end gap-2 text-xs">
          <span className="text-text-muted">
            {t("accounts.page_info", { page: current, total: pages, count: items.length })}
          </span>
          <Button
            size="sm"
            variant="outline"
            disabled={current <= 1}
            onClick={() => setPage(current - 1)}
          >
            {t("accounts.prev_page")}
          </Button>
          <Button
            size="sm"
            variant="outline"
            disabled={current >= pages}
            onClick={() => setPage(current + 1)}
          >
            {t("accounts.next_page")}
          </Button>
        </div>
      )}
    </div>
  );
}
