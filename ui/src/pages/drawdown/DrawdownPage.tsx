// The drawdown page: how deep and how long the selection fell from its peaks, in each of the
// calibers the basis offers.
import { useMemo } from "react";
import { decodeDrawdown, type DrawdownResult } from "../../api/decode/drawdown";
import {
  AnalysisLadder,
  AnalysisQualityBar,
  ChartCard,
  DataTable,
  EmptyState,
  figureColumn,
  InstantRefreshIndicator,
  KpiCard,
  NoAccountState,
  textColumn,
  type DataColumn,
} from "../../components/analysis";
import { MultiLineChart } from "../../components/charts";
import { PATH_DRAWDOWN_BASIS, drawdownBasisText } from "../../features/metric-views";
import { t } from "../../i18n";
import { formatMoneyOrDash, formatNumberOrDash, formatPercentOrDash } from "../../lib/format";
import { useAnalysisBasis } from "../../stores/analysisBasis";
import { useAnalysisScope } from "../../stores/analysisScope";
import { qualityBasis } from "../qualityBasis";
import { usePackResource } from "../usePackResource";
import {
  basisColumns,
  drawdownQualityItem,
  periodRows,
  type PeriodRow,
  periodsSubtitle,
  underwaterSeries,
} from "./drawdownModel";

interface DrawdownValue {
  dd: DrawdownResult | null;
}

function BasesPanel({ dd }: { dd: DrawdownResult }) {
  const columns = basisColumns(dd, t);
  return (
    <section className="kv-card p-4" data-testid="drawdown-bases">
      <p className="mb-3 text-xs text-text-muted">{t("dashboard.dd.calibers_note")}</p>
      <div className="grid gap-3 md:grid-cols-3">
        {columns.map((c) => (
          <div
            key={c.key}
            data-basis={c.key}
            className="rounded-lg border border-border-subtle p-3"
          >
            <div className="flex items-center justify-between gap-2">
              <span className="text-sm font-semibold">{c.name}</span>
              <span
                className={`rounded-full px-2 py-0.5 text-[11px] ${c.available ? "bg-success/10 text-success" : "bg-bg-elevated text-text-muted"}`}
              >
                {c.available ? t("dashboard.dd.available") : t("dashboard.dd.missing")}
              </span>
            </div>
            <div className="mt-1 text-xs text-text-muted">{c.basisText}</div>
            <div className="mt-2 font-mono text-xl font-semibold" data-value>
              {c.pct}
            </div>
            <div className="mt-1 text-xs text-text-secondary">{c.detail}</div>
          </div>
        ))}
      </div>
    </section>
  );
}

type PeriodLine = PeriodRow & { raw: DrawdownResult["periods"][number] };

const periodColumns = (): DataColumn<PeriodLine>[] => [
  textColumn("index", "#", (r) => r.index, { cellClassName: "font-mono" }),
  textColumn("peak", t("drawdown.peak"), (r) => r.peak, { cellClassName: "font-mono" }),
  textColumn("trough", t("drawdown.trough"), (r) => r.trough, { cellClassName: "font-mono" }),
  textColumn("recovery", t("drawdown.recovery"), (r) => r.recovery, { cellClassName: "font-mono" }),
  figureColumn(
    "depth_abs",
    t("drawdown.col_depth_abs"),
    (r) => r.raw.depthAbs,
    () => "",
    {
      render: (r) => r.depthAbs,
      cellClassName: "text-danger",
    },
  ),
  figureColumn(
    "depth_pct",
    t("drawdown.col_depth_pct"),
    (r) => r.raw.depthPct,
    () => "",
    {
      render: (r) => r.depthPct,
      cellClassName: "text-danger",
    },
  ),
  figureColumn(
    "duration",
    t("drawdown.col_duration_days"),
    (r) => r.raw.durationDays,
    () => "",
    {
      render: (r) => r.duration,
    },
  ),
  {
    key: "recovered",
    label: t("drawdown.recovered"),
    align: "center",
    value: (r) => r.recovered,
    render: (r) => (r.recovered ? "✓" : "✗"),
    cellClassName: (r) => (r.recovered ? "text-success" : "text-danger"),
  },
];

function PeriodsTable({ dd }: { dd: DrawdownResult }) {
  const rows = periodRows(dd.periods);
  if (rows.length === 0)
    return (
      <EmptyState
        title={t("drawdown.no_segments_title")}
        description={t("drawdown.no_segments_desc")}
      />
    );
  const periods = dd.periods;
  return (
    <div className="overflow-x-auto">
      <DataTable
        testId="drawdown-periods"
        rows={rows.map((r, i) => ({ ...r, raw: periods[i] }))}
        rowKey={(r) => r.index}
        columns={periodColumns()}
      />
    </div>
  );
}

export function DrawdownPage() {
  const scope = useAnalysisScope();
  const basis = useAnalysisBasis();
  const resource = usePackResource<DrawdownValue>("drawdown", "core", (pack) => ({
    dd: decodeDrawdown(pack.drawdown),
  }));
  const dd = resource.data?.dd ?? null;
  // The headline figures are those of the core pack's own path; the card says which basis that is,
  // since the dashboard may lead with another one.
  const pathBasis = drawdownBasisText(PATH_DRAWDOWN_BASIS, t);
  const series = useMemo(
    () =>
      dd
        ? [
            {
              label: t("drawdown.underwater"),
              color: "var(--danger)",
              data: underwaterSeries(dd),
              sameTime: "min" as const,
            },
          ]
        : [],
    [dd],
  );

  if (!scope.hasScope) {
    return (
      <div className="space-y-4" data-testid="drawdown-page">
        <ChartCard title={t("drawdown.underwater")}>
          <NoAccountState description={t("drawdown.no_account_curve")} height={300} />
        </ChartCard>
        <ChartCard title={t("drawdown.segments")}>
          <NoAccountState description={t("drawdown.no_account_segments")} />
        </ChartCard>
      </div>
    );
  }
  return (
    <div className="space-y-4" data-testid="drawdown-page">
      <AnalysisQualityBar
        scope={scope}
        basis={qualityBasis(basis)}
        items={[drawdownQualityItem(basis.isEstimatedBalance, t)]}
      />
      <InstantRefreshIndicator
        refreshing={resource.refreshing}
        error={resource.remoteError}
        showError
      />
      {dd ? (
        <>
          <div className="grid grid-cols-2 gap-3 md:grid-cols-4" data-testid="drawdown-kpis">
            <div data-figure="max_drawdown_abs">
              <KpiCard
                label={t("drawdown.max_dd_abs")}
                hint={pathBasis}
                value={formatMoneyOrDash(dd.maxDrawdownAbs)}
                variant="negative"
              />
            </div>
            <div data-figure="max_drawdown_pct">
              <KpiCard
                label={t("drawdown.max_dd_pct")}
                hint={pathBasis}
                value={formatPercentOrDash(dd.maxDrawdownPct, 2)}
                variant="negative"
              />
            </div>
            <div data-figure="avg_drawdown_pct">
              <KpiCard
                label={t("drawdown.avg_dd_pct")}
                hint={pathBasis}
                value={formatPercentOrDash(dd.avgDrawdownPct, 2)}
                variant="warning"
              />
            </div>
            <div data-figure="longest_drawdown_days">
              <KpiCard
                label={t("drawdown.longest_dd")}
                hint={pathBasis}
                value={formatNumberOrDash(dd.longestDrawdownDays, 0)}
              />
            </div>
          </div>
          <BasesPanel dd={dd} />
        </>
      ) : null}
      <ChartCard title={t("drawdown.underwater")}>
        <AnalysisLadder
          resource={resource}
          loadingView={<div className="skeleton w-full" style={{ height: 300 }} aria-busy="true" />}
          errorTitle={t("drawdown.analysis_failed")}
          heights={{ error: 300, empty: 300 }}
          isEmpty={() => series.length === 0 || series[0].data.length === 0}
          emptyTitle={t("drawdown.no_curve_title")}
          emptyDescription={t("drawdown.no_curve_desc")}
        >
          {() => (
            <div data-testid="underwater-chart">
              <MultiLineChart series={series} height={300} valueKind="percent" />
            </div>
          )}
        </AnalysisLadder>
      </ChartCard>
      <ChartCard
        title={t("drawdown.segments")}
        subtitle={dd && dd.periods.length > 0 ? periodsSubtitle(dd.periodCount, t) : undefined}
      >
        <AnalysisLadder
          resource={resource}
          loadingView={
            <div className="space-y-2" aria-busy="true">
              {Array.from({ length: 4 }, (_, i) => (
                <div key={i} className="skeleton h-6 w-full" />
              ))}
            </div>
          }
          errorTitle={t("drawdown.segments_failed")}
          isEmpty={(v) => !v.dd}
          emptyTitle={t("drawdown.no_segments_title")}
          emptyDescription={t("drawdown.no_segments_desc")}
        >
          {(v) => <PeriodsTable dd={v.dd!} />}
        </AnalysisLadder>
      </ChartCard>
    </div>
  );
}
