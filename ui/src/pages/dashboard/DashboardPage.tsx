import { lazy, Suspense, useEffect, useMemo, useRef, useState } from "react";
import { useNavigate } from "react-router-dom";
import { toast } from "sonner";
import { ArrowDownRight, ArrowUpRight, FolderOpen } from "lucide-react";
import { commandApi } from "../../api/commandApi";
import { useMutationEpoch } from "../../api/client";
import { readInstantResource } from "../../lib/instant-resource";
import { decodeCorePack, decodeTradePage } from "../../api/decode";
import { errorText } from "../../errors/errorText";
import { useAnalysisScope } from "../../stores/analysisScope";
import { storeImportedBasis, useAnalysisBasis } from "../../stores/analysisBasis";
import { useAppStore } from "../../stores/appStore";
import { useAccountsStore } from "../../stores/accountsStore";
import { EquityCurveChart } from "../../components/charts";
import { MonthlyHeatmap } from "../../components/charts";
import {
  EmptyState,
  ErrorState,
  LoadingState,
  useAnalysisResource,
} from "../../components/analysis";
import { InstantRefreshIndicator } from "../../components/analysis";
import { Button } from "../../components/analysis";
import { Modal } from "../../components/analysis";
import { formatCurrency } from "../../lib/format";
import { equityCurveLabel, selectEquityCurve } from "../../features/metric-views";
import { dashboardCards, drawdownStripItems } from "./cards";
import {
  dashboardResourceKey,
  fallbackResourceKey,
  isDashboardView,
  performanceResourceKey,
  performanceToDashboard,
  readDashboardSnapshot,
  stripDashboard,
  writeDashboardSnapshot,
  type DashboardData,
} from "./snapshots";
import { t } from "../../i18n";
import type { AccountRow } from "../../stores/types";

const SharePoster = lazy(() =>
  import("../../components/share-poster").then((m) => ({ default: m.SharePoster })),
);

const PREFIX = "[KOVRA startup] dashboard";
function logLine(level: "info" | "warn", msg: string, ctx: unknown) {
  if (level === "info") console.info(msg);
  commandApi.log(level, msg, ctx).catch(() => undefined);
}

interface Shown {
  data: DashboardData;
  storedAt: number;
  source: "localStorage" | "file";
  scopeKey: string;
}

function useScopeDescriptor() {
  const scope = useAnalysisScope();
  return useMemo(() => {
    if (scope.projectId)
      return {
        scopeKey: `project:${scope.projectId}`,
        scopeKind: "project",
        scopeId: scope.projectId,
        label: scope.label,
        accountIds: scope.accountIds,
      };
    if (scope.accountId)
      return {
        scopeKey: `account:${scope.accountId}`,
        scopeKind: "account",
        scopeId: scope.accountId,
        label: scope.label,
        accountIds: scope.accountIds,
      };
    return null;
  }, [scope.projectId, scope.accountId, scope.label, scope.accountIds]);
}

function lookupKeys(d: { scopeKey: string; accountIds: string[] }): string[] {
  return [...new Set([d.scopeKey, ...d.accountIds.map((id) => `account:${id}`)])];
}

function copyToFile(
  d: { scopeKey: string; scopeKind: string; scopeId: string; label: string },
  data: DashboardData,
  storedAt: number,
) {
  commandApi
    .writeLastDashboardSnapshot({
      scope_key: d.scopeKey,
      scope_kind: d.scopeKind,
      scope_id: d.scopeId,
      scope_label: d.label,
      data,
      stored_at: storedAt,
    })
    .catch((err: unknown) =>
      logLine("warn", `${PREFIX} file-snapshot write failed`, { error: errorText(err) }),
    );
}

export function DashboardPage() {
  const navigate = useNavigate();
  const scope = useAnalysisScope();
  const basis = useAnalysisBasis();
  const epoch = useMutationEpoch();
  const status = useAppStore((s) => s.sidecarStatus);
  const descriptor = useScopeDescriptor();
  const [shown, setShown] = useState<Shown | null>(() => {
    if (!descriptor) return null;
    const hit = readDashboardSnapshot(lookupKeys(descriptor));
    return hit
      ? {
          data: hit.data,
          storedAt: hit.storedAt,
          source: "localStorage",
          scopeKey: descriptor.scopeKey,
        }
      : null;
  });
  const [caliberOpen, setCaliberOpen] = useState(false);
  const [posterOpen, setPosterOpen] = useState(false);
  const [sampleBusy, setSampleBusy] = useState(false);
  const accountSetKey = descriptor ? descriptor.accountIds.join(",") : "";

  useEffect(() => {
    if (!descriptor) {
      setShown(null);
      return;
    }
    let cancelled = false;
    const keys = lookupKeys(descriptor);
    const hit = readDashboardSnapshot(keys);
    let current: Shown | null = null;
    if (hit) {
      current = {
        data: hit.data,
        storedAt: hit.storedAt,
        source: "localStorage",
        scopeKey: descriptor.scopeKey,
      };
      logLine("info", `${PREFIX} visible-snapshot hit`, {
        source: "localStorage",
        scopeKey: descriptor.scopeKey,
        storedAt: hit.storedAt,
      });
      commandApi
        .writeLastDashboardSnapshot({
          scope_key: descriptor.scopeKey,
          scope_kind: descriptor.scopeKind,
          scope_id: descriptor.scopeId,
          scope_label: descriptor.label,
          data: hit.data,
          stored_at: hit.storedAt,
        })
        .catch(() => undefined);
    }
    setShown(current);
    commandApi.readLastDashboardSnapshot().then(
      (rec: Record<string, unknown> | null) => {
        if (
          cancelled ||
          !rec ||
          !keys.includes(String(rec.scope_key)) ||
          !isDashboardView(rec.data)
        )
          return;
        const storedAt = Number(rec.stored_at);
        setShown((prev) =>
          prev && prev.storedAt > storedAt
            ? prev
            : {
                data: rec.data as DashboardData,
                storedAt,
                source: "file",
                scopeKey: descriptor.scopeKey,
              },
        );
        logLine("info", `${PREFIX} visible-snapshot hit`, {
          source: "file",
          scopeKey: descriptor.scopeKey,
          storedAt,
        });
      },
      (err: unknown) =>
        !cancelled &&
        logLine("warn", `${PREFIX} visible-snapshot miss`, {
          source: "file",
          error: errorText(err),
        }),
    );
    return () => {
      cancelled = true;
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [descriptor?.scopeKey, accountSetKey, epoch]);

  const keyInput = {
    accountId: scope.accountId,
    projectId: scope.projectId,
    filter: scope.filter,
    initialBalance: basis.initialBalance,
    mutationEpoch: epoch,
  };
  const descriptorRef = useRef(descriptor);
  descriptorRef.current = descriptor;
  const resource = useAnalysisResource<DashboardData>(
    "dashboard",
    async (at) => {
      const started = performance.now();
      const ctx = { accountId: at.accountId ?? null, projectId: at.projectId ?? null };
      const timed = <T,>(name: string, p: Promise<T>) =>
        p.finally(() =>
          logLine("info", `${PREFIX} ${name} ${Math.round(performance.now() - started)}ms`, ctx),
        );
      const [pack, trades] = await Promise.allSettled([
        timed(
          "getCorePack",
          commandApi.getCorePack(at.accountId, at.projectId, at.filter, basis.initialBalance),
        ),
        timed(
          "listTrades",
          commandApi.listTrades({
            accountId: at.accountId,
            projectId: at.projectId,
            filter: at.filter,
            page: 1,
            pageSize: 20,
            sort: { column: "close_time_utc", direction: "desc" },
          }),
        ),
      ]);
      logLine("info", `${PREFIX} load ${Math.round(performance.now() - started)}ms`, ctx);
      if (pack.status === "rejected") throw pack.reason;
      const core = decodeCorePack(pack.value);
      const errors: string[] = [];
      let rows: Record<string, unknown>[] = [];
      if (trades.status === "fulfilled") rows = decodeTradePage(trades.value).rows;
      else errors.push(`${t("dashboard.recent_load_failed")}${errorText(trades.reason)}`);
      return {
        metrics: core.metrics,
        monthly: core.monthly,
        recentTrades: rows,
        partialError: errors.length > 0 ? errors.join("；") : null,
      };
    },
    {
      cacheKey: dashboardResourceKey(keyInput),
      cache: {
        fallbackKey: fallbackResourceKey(keyInput),
        readFallback: () => {
          const perf = readInstantResource(performanceResourceKey(keyInput));
          const mapped = perf ? performanceToDashboard(perf.data) : null;
          if (perf && mapped) return { storedAt: perf.storedAt, data: mapped };
          if (!descriptor) return null;
          const own = readDashboardSnapshot([descriptor.scopeKey]);
          return own ? { storedAt: own.storedAt, data: own.data } : null;
        },
        writeExactCache: stripDashboard,
        writeFallback: stripDashboard,
        onCacheWrite: (fallbackValue, exact) => {
          const value = fallbackValue as DashboardData;
          const d = descriptorRef.current;
          if (!d) return;
          writeDashboardSnapshot({
            scopeKey: d.scopeKey,
            scopeKind: d.scopeKind,
            scopeId: d.scopeId,
            scopeLabel: d.label,
            data: value,
            storedAt: exact.storedAt,
          });
          setShown({
            data: value,
            storedAt: exact.storedAt,
            source: "localStorage",
            scopeKey: d.scopeKey,
          });
          copyToFile(d, value, exact.storedAt);
        },
        refreshEnabled: status === "ready",
      },
      reloadDeps: [basis.initialBalance, scope.label, descriptor?.scopeKey, status],
    },
  );

  const data = resource.data ?? shown?.data ?? null;
  const metrics = data?.metrics ?? null;
  const loadingEmpty = resource.loading && !data;
  const error = !data ? resource.error : null;
  const preparing = status !== "ready" && loadingEmpty;
  const snapshotOnly = !resource.data && !!shown;
  const fallbackShown = resource.fallback || snapshotOnly;

  const loadSample = async () => {
    setSampleBusy(true);
    try {
      const result = await commandApi.createSampleData();
      const accountId = result?.account_id as string;
      useAppStore.getState().setActiveAccountId(accountId);
      useAppStore.getState().setActiveProject(null);
      if (result?.analysis_basis) storeImportedBasis(accountId, result.analysis_basis);
      const list = (await commandApi.listAccountsLocal(false, false)) as AccountRow[];
      useAccountsStore.getState().setAccounts(Array.isArray(list) ? list : []);
      toast.success(t("dashboard.sample_loaded", { count: result?.trade_count }));
    } catch (err) {
      toast.error(`${t("dashboard.sample_failed")}${errorText(err)}`);
    } finally {
      setSampleBusy(false);
    }
  };

  if (!scope.hasScope && !data) {
    return (
      <div
        className="flex min-h-[420px] flex-col items-center justify-center gap-3 rounded-xl border border-dashed border-border-default p-8 text-center"
        data-testid="dashboard-empty"
      >
        <FolderOpen className="h-10 w-10 text-accent" />
        <h2 className="text-base font-semibold">{t("dashboard.no_account_title")}</h2>
        <p className="max-w-md text-xs text-text-muted">{t("dashboard.no_account_desc")}</p>
        <div className="flex flex-wrap justify-center gap-2">
          <Button onClick={() => navigate("/import")}>{t("dashboard.import_report")}</Button>
          <Button variant="outline" disabled={sampleBusy} onClick={loadSample}>
            {sampleBusy ? t("common.loading") : t("dashboard.load_sample")}
          </Button>
          <Button variant="ghost" onClick={() => navigate("/accounts")}>
            {t("dashboard.manage_accounts")}
          </Button>
        </div>
      </div>
    );
  }
  if (error) return <ErrorState title={t("dashboard.load_failed")} description={error} />;

  const cards = dashboardCards(metrics);
  const curve = selectEquityCurve(metrics, "auto");
  const rows = data?.recentTrades ?? [];
  return (
    <div className="space-y-4" data-testid="dashboard">
      {fallbackShown && (
        <span className="sr-only" aria-live="polite">
          {t("dashboard.last_snapshot_refreshing")}
        </span>
      )}
      <InstantRefreshIndicator refreshing={resource.refreshing} error={resource.remoteError} />
      {data?.partialError && (
        <div className="rounded-lg border border-warning/40 bg-warning/10 px-3 py-2 text-xs text-warning">
          {data.partialError}
        </div>
      )}
      <div className="flex justify-end gap-2">
        <Button size="sm" variant="outline" onClick={() => setCaliberOpen(true)}>
          {t("dashboard.caliber_help")}
        </Button>
        <Button
          size="sm"
          variant="outline"
          onClick={() =>
            metrics ? setPosterOpen(true) : toast.warning(t("dashboard.poster_unavailable"))
          }
        >
          {t("dashboard.generate_poster")}
        </Button>
      </div>
      <div className="grid grid-cols-2 gap-3 md:grid-cols-3 lg:grid-cols-4 xl:grid-cols-5">
        {cards.map((c, i) => (
          <div
            key={c.key}
            className="rounded-lg border border-border-subtle bg-bg-surface p-3"
            data-card={c.key}
          >
            <div className="text-[11px] tracking-wide text-text-muted uppercase">
              {t(c.labelKey)}
            </div>
            {loadingEmpty ? (
              <div className="skeleton mt-2 h-6 w-3/4" />
            ) : (
              <div
                className={`mt-1 font-mono font-semibold tabular-nums ${i < 5 ? "text-xl" : "text-base"} ${c.tone === "positive" ? "text-success" : c.tone === "negative" ? "text-danger" : "text-text-primary"}`}
                data-value
              >
                {c.value}
              </div>
            )}
            {c.sub && <div className="mt-0.5 text-[10px] text-text-muted">{c.sub}</div>}
          </div>
        ))}
      </div>
      <div className="flex flex-wrap items-center gap-2 text-xs" data-testid="dd-strip">
        <span className="text-text-muted">{t("dashboard.dd.summary_prefix")}</span>
        {drawdownStripItems(metrics).map((item, i) => {
          const value = preparing
            ? t("dashboard.dd.preparing_badge")
            : item.available
              ? `${item.pct.toFixed(2)}%`
              : t("dashboard.dd.missing");
          return (
            <span
              key={item.key}
              className="flex items-center gap-1"
              title={`${t(item.shortKey)} ${value}`}
            >
              {i > 0 && <span className="text-text-muted">·</span>}
              <span>{t(item.shortKey)}</span>
              <span
                className={
                  preparing
                    ? "text-accent"
                    : item.available
                      ? "font-mono text-danger"
                      : "text-text-muted"
                }
              >
                {value}
              </span>
            </span>
          );
        })}
      </div>
      <section className="rounded-lg border border-border-subtle bg-bg-surface p-4">
        {curve && curve.points.length > 0 ? (
          <>
            <div className="mb-3 flex flex-wrap items-center gap-2 text-xs">
              <h3 className="text-[13px] font-semibold">{t("dashboard.equity_curve")}</h3>
              <span className="rounded bg-accent/10 px-1.5 py-0.5 text-accent">
                {equityCurveLabel(curve)}
              </span>
              {Number.isFinite(Number(curve.initial_balance)) && curve.initial_balance !== null && (
                <span className="text-text-muted">
                  {t("dashboard.equity_start", { value: formatCurrency(curve.initial_balance) })}
                  {Number.isFinite(Number(curve.final_balance)) &&
                    curve.final_balance !== null &&
                    ` · ${t("dashboard.equity_end", { value: formatCurrency(curve.final_balance) })}`}
                </span>
              )}
            </div>
            <EquityCurveChart data={curve.points} height={370} />
          </>
        ) : loadingEmpty ? (
          <LoadingState
            text={preparing ? t("dashboard.preparing_data") : t("dashboard.loading_equity")}
            height={400}
          />
        ) : (
          <EmptyState
            title={t("dashboard.no_equity_title")}
            description={t("dashboard.no_equity_desc")}
            height={400}
          />
        )}
      </section>
      <div className="grid gap-4 xl:grid-cols-2">
        <section className="min-h-[260px] rounded-lg border border-border-subtle bg-bg-surface p-4">
          <MonthlyHeatmap data={data?.monthly as { matrix?: never[] } | null} />
        </section>
        <section className="max-h-[320px] overflow-auto rounded-lg border border-border-subtle bg-bg-surface p-4">
          <h3 className="mb-2 text-[13px] font-semibold">{t("dashboard.recent_trades")}</h3>
          {rows.length === 0 ? (
            <p className="py-8 text-center text-xs text-text-muted">
              {preparing
                ? t("dashboard.preparing_recent")
                : fallbackShown
                  ? t("dashboard.recent_after_refresh")
                  : t("dashboard.no_recent")}
            </p>
          ) : (
            <table className="w-full min-w-[420px] text-xs">
              <thead className="text-text-muted">
                <tr>
                  <th className="py-1 text-left font-normal">{t("trades.symbol")}</th>
                  <th className="py-1 text-left font-normal">{t("trades.side")}</th>
                  <th className="py-1 text-right font-normal">{t("trades.profit")}</th>
                  <th className="py-1 text-right font-normal">{t("dashboard.time")}</th>
                </tr>
              </thead>
              <tbody>
                {rows.map((r, i) => {
                  const buy = r.side === "buy";
                  const profit = Number(r.profit_net);
                  return (
                    <tr key={String(r.id ?? i)} className="border-t border-border-subtle">
                      <td className="py-1 font-mono">{String(r.symbol ?? "")}</td>
                      <td className={`py-1 ${buy ? "text-success" : "text-danger"}`}>
                        <span className="inline-flex items-center gap-0.5">
                          {buy ? (
                            <ArrowUpRight className="h-3 w-3" />
                          ) : (
                            <ArrowDownRight className="h-3 w-3" />
                          )}
                          {buy ? t("trades.buy") : t("trades.sell")}
                        </span>
                      </td>
                      <td
                        className={`py-1 text-right font-mono ${profit >= 0 ? "text-success" : "text-danger"}`}
                      >
                        {formatCurrency(profit)}
                      </td>
                      <td className="py-1 text-right font-mono text-text-muted">
                        {String(r.close_time_utc ?? "").slice(5, 16)}
                      </td>
                    </tr>
                  );
                })}
              </tbody>
            </table>
          )}
        </section>
      </div>
      <Modal
        open={caliberOpen}
        onOpenChange={setCaliberOpen}
        title={t("dashboard.caliber_dialog.title")}
        description={t("dashboard.caliber_dialog.description")}
        size="md"
      >
        <div className="space-y-3 text-xs">
          {["standardized", "report", "account"].map((k) => (
            <div key={k} className="rounded-lg border border-border-subtle p-3">
              <div className="font-semibold">{t(`dashboard.caliber_dialog.${k}_title`)}</div>
              <p className="mt-1 text-text-secondary">{t(`dashboard.caliber_dialog.${k}_desc`)}</p>
            </div>
          ))}
          <div className="rounded-lg border border-warning/40 bg-warning/10 p-3 text-warning">
            {t("dashboard.caliber_dialog.note")}
          </div>
        </div>
      </Modal>
      {posterOpen && (
        <Suspense fallback={null}>
          <SharePoster
            open={posterOpen}
            onClose={() => setPosterOpen(false)}
            metrics={metrics ?? undefined}
            accountName={scope.label}
          />
        </Suspense>
      )}
    </div>
  );
}
