// The accounts page: the four tabs (trading accounts, backtests, cached EA runs, import records),
// the archive switch, paging and the new-account form.
import { useEffect, useMemo, useState } from "react";
import { useAppStore } from "../../stores/appStore";
import { AnalysisLadder, Button, PageHeader } from "../../components/analysis";
import { classify, PAGE_SIZE, pageCount } from "./accountModel";
import { t } from "../../i18n";
import { useAccountLists, type Rec, type Tab } from "./useAccountData";
import { useAccountFigures } from "./useAccountFigures";
import { useAccountActions } from "./useAccountActions";
import { AccountCard } from "./AccountCard";
import { RunCard } from "./RunCard";
import { ImportRecordCard } from "./ImportRecordCard";
import { NewAccountForm } from "./NewAccountForm";
import type { CardView } from "./cardView";
import type { AccountRow } from "../../stores/types";

const TABS: { id: Tab; label: string; desc: string }[] = [
  { id: "trading", label: "accounts.tab_trading", desc: "accounts.tab_trading_desc" },
  { id: "backtests", label: "accounts.tab_backtests", desc: "accounts.tab_backtests_desc" },
  { id: "ea", label: "accounts.tab_ea_cache", desc: "accounts.tab_ea_cache_desc" },
  { id: "imports", label: "accounts.tab_imports", desc: "accounts.tab_imports_desc" },
];

export function AccountsPage() {
  const activeId = useAppStore((s) => s.activeAccountId);
  const status = useAppStore((s) => s.sidecarStatus);
  const [tab, setTab] = useState<Tab>("trading");
  const [archived, setArchived] = useState(false);
  const [page, setPage] = useState(1);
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
  const actions = useAccountActions({
    lists,
    change,
    forget,
    archived,
    setArchived,
    setTab,
    reload,
  });
  const { setForm } = actions;

  const importCount = (id: string) =>
    (lists?.imports ?? []).filter((r) => r.account_id === id).length;

  const view: CardView = { ...actions, tab, activeId, lists, figures, importCount, reload };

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

  const reloadButton = (
    <Button size="sm" onClick={reload}>
      {t("accounts.reload")}
    </Button>
  );
  // The lists first (a failed refresh keeps those shown), then the open tab's own load.
  const body = (
    <AnalysisLadder
      resource={{ data: lists, error: listError }}
      loadingView={
        <div className="space-y-3">
          {Array.from({ length: 4 }, (_, i) => (
            <div key={i} className="skeleton h-[118px]" />
          ))}
        </div>
      }
      errorTitle={t("accounts.list_failed")}
      errorAction={reloadButton}
    >
      {() => (
        <AnalysisLadder
          resource={{ data: items, error: tabErrors[tab] }}
          pending={false}
          errorTitle={t("accounts.tab_load_failed", { tab: t(tabLabel) })}
          errorAction={reloadButton}
          isEmpty={(rows) => rows.length === 0}
          emptyTitle={t(emptyKeys[tab][0])}
          emptyDescription={t(emptyKeys[tab][1])}
        >
          {() => (
            <div className="grid gap-3 lg:grid-cols-2">
              {tab === "ea"
                ? (visible as Rec[]).map((run) => (
                    <RunCard key={String(run.run_id)} run={run} view={view} />
                  ))
                : tab === "imports"
                  ? (visible as Rec[]).map((r) => (
                      <ImportRecordCard key={String(r.id)} r={r} view={view} />
                    ))
                  : (visible as AccountRow[]).map((a) => (
                      <AccountCard key={a.id} a={a} view={view} />
                    ))}
            </div>
          )}
        </AnalysisLadder>
      )}
    </AnalysisLadder>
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
      <NewAccountForm view={actions} />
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
