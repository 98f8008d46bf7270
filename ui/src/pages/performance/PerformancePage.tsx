import { lazy, Suspense, useEffect, useMemo, useState } from "react";
import { commandApi } from "../../api/commandApi";
import { useMutationEpoch } from "../../api/client";
import { writeInstantResource } from "../../lib/instant-resource";
import { decodeCorePack, type CorePack } from "../../api/decode";
import { useAnalysisResource } from "../../components/analysis";
import { useAnalysisScope } from "../../stores/analysisScope";
import { useAnalysisBasis } from "../../stores/analysisBasis";
import { EquityCurveChart } from "../../components/charts";
import { isEmptyMonth, type MonthlyCell } from "../../components/charts/heatmap";
import { ErrorState, NoAccountState } from "../../components/analysis";
import { InstantRefreshIndicator } from "../../components/analysis";
import { Button } from "../../components/analysis";
import { formatCurrency, formatPercent } from "../../lib/format";
import {
  equityCurveLabel,
  equityCurveOptions,
  performanceSummary,
  selectEquityCurve,
  type CurveBasis as DrawdownKey,
} from "../../features/metric-views";
import {
  dashboardResourceKey,
  fallbackResourceKey,
  performanceResourceKey,
  writeDashboardSnapshot,
  type DashboardData,
} from "../dashboard/snapshots";
import {
  annualizationNote,
  compactMoney,
  keyFigures,
  money,
  pctOrDash,
  ratio,
  signTone,
  type Tone,
} from "./performanceFigures";
import { t } from "../../i18n";
import { sessionLabel, weekdayLabel } from "../../i18n/engineLabels";

const PerformancePoster = lazy(() =>
  import("./PerformancePoster").then((m) => ({ default: m.PerformancePoster })),
);

type Rec = Record<string, unknown>;
type PerformanceValue = CorePack & { partialError: null };

const toneClass = (tone: Tone) =>
  tone === "positive" ? "text-success" : tone === "negative" ? "text-danger" : "text-text-primary";

function StatTable({ title, rows }: { title: string; rows: [string, string, Tone?][] }) {
  return (
    <div className="rounded-lg border border-border-subtle p-3">
      <div className="mb-2 text-xs font-semibold text-text-secondary">{title}</div>
      <table className="w-full text-xs">
        <tbody>
          {rows.map(([label, value, tone]) => (
            <tr key={label}>
              <td className="py-0.5 text-text-muted">{label}</td>
              <td className={`py-0.5 text-right font-mono ${toneClass(tone ?? "neutral")}`}>
                {value}
              </td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}

function GroupTable({
  title,
  rows,
  label,
}: {
  title: string;
  rows: Rec[];
  label: (key: unknown, fallback: unknown) => string;
}) {
  return (
    <div className="overflow-x-auto">
      <div className="mb-1 text-xs font-semibold text-text-secondary">{title}</div>
      <table className="w-full text-xs">
        <thead className="text-text-muted">
          <tr>
            <th className="py-1 text-left font-normal">{t("performance.tbl_category")}</th>
            <th className="py-1 text-right font-normal">{t("performance.tbl_count")}</th>
            <th className="py-1 text-right font-normal">{t("performance.tbl_winrate")}</th>
            <th className="py-1 text-right font-normal">{t("performance.tbl_pf")}</th>
            <th className="py-1 text-right font-normal">{t("performance.tbl_net")}</th>
          </tr>
        </thead>
        <tbody>
          {rows.slice(0, 8).map((r, i) => (
            <tr key={String(r.key ?? i)} className="border-t border-border-subtle">
              <td className="py-1">{label(r.key, r.label)}</td>
              <td className="py-1 text-right font-mono">{String(r.count ?? "")}</td>
              <td className="py-1 text-right font-mono">{formatPercent(r.win_rate, 1)}</td>
              <td className="py-1 text-right font-mono">{ratio(r.profit_factor)}</td>
              <td className={`py-1 text-right font-mono ${toneClass(signTone(r.net_profit))}`}>
                {formatCurrency(r.net_profit)}
              </td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}

export function PerformancePage() {
  const scope = useAnalysisScope();
  const basis = useAnalysisBasis();
  const epoch = useMutationEpoch();
  const [mode, setMode] = useState<"auto" | DrawdownKey>("auto");
  const [showAll, setShowAll] = useState(false);
  const [shareOpen, setShareOpen] = useState(false);
  const keyInput = {
    accountId: scope.accountId,
    projectId: scope.projectId,
    filter: scope.filter,
    initialBalance: basis.initialBalance,
    mutationEpoch: epoch,
  };
  const resource = useAnalysisResource<PerformanceValue>(
    "performance",
    async (at) => {
      const pack = decodeCorePack(
        await commandApi.getCorePack(at.accountId, at.projectId, at.filter, basis.initialBalance),
      );
      return { ...pack, partialError: null };
    },
    {
      cacheKey: performanceResourceKey(keyInput),
      deps: [basis.initialBalance],
      cache: {
        onCacheWrite: (stored, exact) => {
          const value = stored as PerformanceValue;
          const kind = scope.projectId ? "project" : "account";
          const id = scope.projectId ?? scope.accountId;
          if (!id) return;
          const data: DashboardData = {
            metrics: value.metrics,
            monthly: value.monthly,
            recentTrades: [],
            partialError: null,
          };
          writeInstantResource(dashboardResourceKey(keyInput), data);
          writeInstantResource(fallbackResourceKey(keyInput), data);
          const scopeKey = `${kind}:${id}`;
          writeDashboardSnapshot({
            scopeKey,
            scopeKind: kind,
            scopeId: id,
            scopeLabel: scope.label,
            data,
            storedAt: exact.storedAt,
          });
          commandApi
            .writeLastDashboardSnapshot({
              scope_key: scopeKey,
              scope_kind: kind,
              scope_id: id,
              scope_label: scope.label,
              data,
              stored_at: exact.storedAt,
            })
            .catch(() => undefined);
        },
      },
    },
  );
  const value = resource.data;
  const metrics = value?.metrics ?? null;
  const options = useMemo(() => equityCurveOptions(metrics), [metrics]);
  useEffect(() => {
    if (mode !== "auto" && !options.find((o) => o.key === mode)?.available) setMode("auto");
  }, [mode, options]);
  useEffect(() => {
    if (!metrics) setShareOpen(false);
  }, [metrics]);
  const curve = useMemo(() => selectEquityCurve(metrics, mode), [metrics, mode]);
  const summary = useMemo(
    () => performanceSummary(metrics, value?.distribution, curve?.points),
    [metrics, value, curve],
  );

  if (!scope.hasScope)
    return <NoAccountState description={t("performance.no_account")} height={420} />;
  if (!value && resource.error)
    return <ErrorState title={t("performance.load_failed")} description={resource.error} />;
  if (!value || !metrics || Object.keys(metrics).length === 0) {
    return (
      <div className="space-y-3" aria-busy="true">
        <div className="skeleton h-28 w-full" />
        <div className="grid grid-cols-2 gap-3 md:grid-cols-5">
          {Array.from({ length: 10 }, (_, i) => (
            <div key={i} className="skeleton h-20" />
          ))}
        </div>
      </div>
    );
  }
  const m = metrics;
  const figures = keyFigures(m, summary);
  const shown = showAll ? figures : figures.slice(0, 10);
  const net = formatCurrency(m.net_profit);
  const heroSize = Math.min(36, Math.max(18, 300 / Math.max(8, net.length)));
  const note = annualizationNote(summary);
  const returnViews = (m.return_views ?? {}) as Rec;
  const cashflowAvailable = ((returnViews.cashflow_adjusted ?? {}) as Rec).available === true;
  const reportAvailable = ((returnViews.report_initial ?? {}) as Rec).available === true;
  const sessions = value.sessions;
  const matrix = ((value.monthly?.matrix as Rec[]) ?? []) as Rec[];
  const isNum = (v: unknown): v is number => typeof v === "number" && Number.isFinite(v);

  return (
    <div className="space-y-4" data-testid="performance-page">
      <InstantRefreshIndicator
        refreshing={resource.refreshing}
        error={resource.remoteError}
        showError
      />
      <div className="flex flex-wrap items-center gap-3 rounded-xl border border-border-subtle bg-bg-surface p-4 text-xs">
        <span className="text-[13px] font-semibold">{t("performance.detail_report")}</span>
        <span>
          {t("performance.obj_prefix")}
          {scope.isProject ? t("performance.portfolio") : scope.label}
        </span>
        <span>
          {t("performance.data_range_prefix")}
          {summary.dateRange}
        </span>
        <span>
          {t("performance.template_prefix")}
          {t("performance.template_name")}
        </span>
        <span className="flex-1" />
        <Button size="sm" variant="outline" onClick={() => setShareOpen(true)}>
          {t("performance.share_long")}
        </Button>
      </div>
      <div className="grid gap-4 lg:grid-cols-[1fr_2fr]">
        <section className="rounded-xl border border-border-subtle bg-bg-surface p-4">
          <div className="text-xs text-text-muted">{t("performance.hero_net")}</div>
          <div
            className={`font-mono font-bold ${Number(m.net_profit) >= 0 ? "text-success" : "text-danger"}`}
            style={{ fontSize: heroSize }}
            data-testid="hero-net"
          >
            {net}
          </div>
          <div className="mt-3 space-y-1 text-xs">
            {cashflowAvailable && summary.cashFlowAdjustedReturnPct !== null && (
              <div
                className="flex justify-between"
                title={t("performance.hero_return_cashflow_title")}
              >
                <span className="text-text-muted">{t("performance.hero_return_cashflow")}</span>
                <span className="font-mono">{pctOrDash(summary.cashFlowAdjustedReturnPct)}</span>
              </div>
            )}
            {reportAvailable && (
              <div
                className="flex justify-between"
                title={t("performance.hero_return_report_title")}
              >
                <span className="text-text-muted">{t("performance.hero_return_report")}</span>
                <span className="font-mono">{pctOrDash(summary.reportInitialReturnPct)}</span>
              </div>
            )}
            {summary.standardizedReturnPct !== null && (
              <div
                className="flex justify-between"
                title={t("performance.hero_return_standardized_title")}
              >
                <span className="text-text-muted">{t("performance.hero_return_standardized")}</span>
                <span className="font-mono">{pctOrDash(summary.standardizedReturnPct)}</span>
              </div>
            )}
            <div className="flex justify-between">
              <span className="text-text-muted">{t("performance.hero_return_dd")}</span>
              <span className="font-mono">{ratio(summary.returnDdRatio)}</span>
            </div>
            <div className="flex justify-between" title={note}>
              <span className="text-text-muted">{t("performance.hero_yearly_avg")}</span>
              <span className="font-mono">{money(summary.yearlyAvgProfit)}</span>
            </div>
            <div className="flex justify-between" title={note}>
              <span className="text-text-muted">{t("performance.hero_cagr")}</span>
              <span className="font-mono">{pctOrDash(summary.annualizedReturnPct)}</span>
            </div>
          </div>
        </section>
        <section>
          <div
            className="grid grid-cols-2 gap-2 md:grid-cols-3 xl:grid-cols-5"
            data-testid="key-figures"
          >
            {shown.map((f) => (
              <div
                key={f.key}
                className="rounded-lg border border-border-subtle bg-bg-surface p-3"
                title={f.hint}
                data-figure={f.key}
              >
                <div className="text-[11px] text-text-muted">{f.label}</div>
                <div className={`mt-1 font-mono text-base font-semibold ${toneClass(f.tone)}`}>
                  {f.value}
                </div>
                {f.hint && (
                  <div className="mt-0.5 line-clamp-2 text-[10px] text-text-muted">{f.hint}</div>
                )}
              </div>
            ))}
          </div>
          <button
            type="button"
            className="mt-2 text-xs text-accent"
            onClick={() => setShowAll((v) => !v)}
          >
            {showAll ? t("performance.collapse_kpi") : t("performance.expand_kpi")}
          </button>
        </section>
      </div>
      <section className="rounded-xl border border-border-subtle bg-bg-surface p-4">
        <div className="mb-3 flex items-baseline gap-2">
          <h3 className="text-[13px] font-semibold">{t("performance.panel_strategy")}</h3>
          <span className="text-xs text-text-muted">{t("performance.panel_strategy_sub")}</span>
        </div>
        <div className="grid gap-3 md:grid-cols-2 xl:grid-cols-3">
          <StatTable
            title={t("performance.groups.overview")}
            rows={[
              [t("performance.tq_winloss"), ratio(summary.winLossRatio)],
              [t("performance.tq_ahpr"), pctOrDash(summary.ahpr, 4)],
              [t("performance.tq_expectancy"), money(m.expectancy), signTone(m.expectancy)],
              [t("performance.tq_avg_trade_pct"), pctOrDash(summary.avgTradePct, 4)],
            ]}
          />
          <StatTable
            title={t("performance.groups.risk")}
            rows={[
              [t("performance.rq_payout"), ratio(summary.payoutRatio)],
              [t("performance.rq_sqn"), ratio(summary.sqn)],
              [t("performance.rq_recovery"), ratio(summary.recoveryFactor)],
              [t("performance.rq_return_dd"), ratio(summary.returnDdRatio)],
            ]}
          />
          <StatTable
            title={t("performance.groups.time")}
            rows={[
              [
                t("performance.du_avg_hold"),
                isNum(m.avg_duration_hours)
                  ? t("performance.du_hours", { n: m.avg_duration_hours.toFixed(1) })
                  : "—",
              ],
              [
                t("performance.du_span"),
                summary.days !== null ? t("performance.du_days", { n: summary.days }) : "—",
              ],
              [
                t("performance.du_months"),
                summary.months !== null ? summary.months.toFixed(1) : "—",
              ],
              [t("performance.du_cagr"), pctOrDash(summary.annualizedReturnPct)],
            ]}
          />
          <StatTable
            title={t("performance.groups.pnl")}
            rows={[
              [t("performance.win_count"), isNum(m.wins) ? String(m.wins) : "—"],
              [t("performance.win_gross"), money(m.gross_profit), "positive"],
              [t("performance.win_largest"), money(m.largest_win), "positive"],
              [
                t("performance.win_streak"),
                isNum(m.max_win_streak) ? t("performance.trades_n", { n: m.max_win_streak }) : "—",
              ],
              [t("performance.win_avg"), money(m.avg_win), "positive"],
            ]}
          />
          <StatTable
            title={t("performance.groups.streak")}
            rows={[
              [t("performance.loss_count"), isNum(m.losses) ? String(m.losses) : "—"],
              [
                t("performance.loss_gross"),
                isNum(m.gross_loss) ? money(-Math.abs(m.gross_loss)) : "—",
                "negative",
              ],
              [t("performance.loss_largest"), money(m.largest_loss), "negative"],
              [
                t("performance.loss_streak"),
                isNum(m.max_loss_streak)
                  ? t("performance.trades_n", { n: m.max_loss_streak })
                  : "—",
                isNum(m.max_loss_streak) && m.max_loss_streak >= 5 ? "negative" : "neutral",
              ],
              [t("performance.loss_avg"), money(m.avg_loss), "negative"],
            ]}
          />
          <StatTable
            title={t("performance.sessions")}
            rows={[
              [t("performance.di_median"), money(summary.medianTrade)],
              [t("performance.di_std"), ratio(summary.distributionStd)],
              [t("performance.di_p25"), money((value.distribution?.stats as Rec | undefined)?.p25)],
              [t("performance.di_p75"), money((value.distribution?.stats as Rec | undefined)?.p75)],
              [
                t("performance.di_skew"),
                ratio((value.distribution?.stats as Rec | undefined)?.skew),
              ],
            ]}
          />
        </div>
      </section>
      <section className="rounded-xl border border-border-subtle bg-bg-surface p-4">
        <div className="mb-3 flex items-baseline gap-2">
          <h3 className="text-[13px] font-semibold">{t("performance.panel_groups")}</h3>
          <span className="text-xs text-text-muted">{t("performance.panel_groups_sub")}</span>
        </div>
        {sessions ? (
          <div className="grid gap-4 lg:grid-cols-2">
            <GroupTable
              title={t("performance.by_session")}
              rows={(sessions.by_session as Rec[]) ?? []}
              label={sessionLabel}
            />
            <GroupTable
              title={t("performance.by_weekday")}
              rows={(sessions.by_weekday as Rec[]) ?? []}
              label={weekdayLabel}
            />
          </div>
        ) : (
          <p className="text-xs text-text-muted">{t("performance.no_session_data")}</p>
        )}
      </section>
      {curve && curve.points.length > 0 && (
        <section className="rounded-xl border border-border-subtle bg-bg-surface p-4">
          <div className="mb-2 flex flex-wrap items-center gap-2">
            <h3 className="text-[13px] font-semibold">{t("performance.panel_equity")}</h3>
            <span className="text-xs text-text-muted">
              {t("performance.equity_points", {
                basis: equityCurveLabel(curve),
                n: curve.points.length.toLocaleString(),
              })}
            </span>
            <span className="flex-1" />
            <select
              className="h-7 rounded-md border border-border-default bg-bg-elevated px-2 text-xs"
              title={t("performance.equity_mode_title")}
              value={mode}
              onChange={(e) => setMode(e.target.value as "auto" | DrawdownKey)}
            >
              {options.map((o) => (
                <option key={o.key} value={o.key} disabled={!o.available}>
                  {o.label}
                  {o.available ? "" : t("performance.equity_unavailable")}
                </option>
              ))}
            </select>
          </div>
          <p className="mb-2 text-[11px] text-text-muted">{t("performance.equity_notice")}</p>
          <EquityCurveChart data={curve.points} height={260} />
        </section>
      )}
      <section className="rounded-xl border border-border-subtle bg-bg-surface p-4">
        <div className="mb-3 flex items-baseline gap-2">
          <h3 className="text-[13px] font-semibold">{t("performance.panel_monthly")}</h3>
          <span className="text-xs text-text-muted">{t("performance.panel_monthly_sub")}</span>
        </div>
        {matrix.length === 0 ? (
          <p className="text-xs text-text-muted">{t("performance.no_monthly")}</p>
        ) : (
          <div className="overflow-x-auto">
            <table className="w-full min-w-[760px] text-xs">
              <thead className="text-text-muted">
                <tr>
                  <th className="py-1 text-left font-normal">{t("performance.tbl_year")}</th>
                  {Array.from({ length: 12 }, (_, i) => (
                    <th key={i} className="py-1 text-right font-normal">
                      {t("performance.month_n", { n: i + 1 })}
                    </th>
                  ))}
                  <th className="py-1 text-right font-normal">{t("performance.tbl_year_total")}</th>
                  <th className="py-1 text-right font-normal">{t("performance.tbl_return")}</th>
                </tr>
              </thead>
              <tbody>
                {matrix.map((row) => (
                  <tr key={String(row.year)} className="border-t border-border-subtle">
                    <td className="py-1 font-mono">{String(row.year)}</td>
                    {Array.from({ length: 12 }, (_, i) => {
                      const cell = ((row.cells as MonthlyCell[]) ?? []).find(
                        (c) => Number(c.month) === i + 1,
                      );
                      if (isEmptyMonth(cell)) return <td key={i} className="py-1" />;
                      return (
                        <td
                          key={i}
                          className={`py-1 text-right font-mono ${toneClass(signTone(cell!.pnl))}`}
                          title={`${formatCurrency(cell!.pnl)} ${formatPercent(cell!.return_pct, 1)}`}
                        >
                          {compactMoney(cell!.pnl)}
                        </td>
                      );
                    })}
                    <td
                      className={`py-1 text-right font-mono ${toneClass(signTone(row.year_pnl))}`}
                    >
                      {compactMoney(row.year_pnl)}
                    </td>
                    <td className="py-1 text-right font-mono">
                      {formatPercent(row.year_return_pct, 1)}
                    </td>
                  </tr>
                ))}
              </tbody>
            </table>
          </div>
        )}
      </section>
      {shareOpen && (
        <Suspense fallback={null}>
          <PerformancePoster
            onClose={() => setShareOpen(false)}
            metrics={m}
            summary={summary}
            figures={figures}
            curve={curve}
            label={scope.label}
            isProject={scope.isProject}
            matrix={matrix}
            sessions={sessions}
          />
        </Suspense>
      )}
    </div>
  );
}
