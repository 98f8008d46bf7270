// The drawdown page: how deep and how long the selection fell from its peaks, in each of the
// calibers the basis offers.
import { useMemo } from "react";
import { decodeDrawdown, type DrawdownResult } from "../../api/decode/drawdown";
import {
  AnalysisLadder,
  AnalysisPageFrame,
  ChartCard,
  DataTable,
  EmptyState,
  figureColumn,
  KpiCard,
  NoAccountState,
  type KpiVariant,
  textColumn,
  type DataColumn,
} from "../../components/analysis";
import { MultiLineChart } from "../../components/charts";
import { PATH_DRAWDOWN_BASIS, drawdownBasisText } from "../../features/metric-views";
import { t } from "../../i18n";
import { formatMoneyOrDash, formatNumberOrDash, formatPercentOrDash } from "../../lib/format";
import { usePageWiring } from "../analysisPage";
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

function DrawdownKpis({ dd }: { dd: DrawdownResult }) {
  // The headline figures are those of the core pack's own path; the card says which basis that is,
  // since the dashboard may lead with another one.
  const pathBasis = drawdownBasisText(PATH_DRAWDOWN_BASIS, t);
  const kpis: [string, string, string, KpiVariant | undefined][] = [
    [
      "max_drawdown_abs",
      t("drawdown.max_dd_abs"),
      formatMoneyOrDash(dd.maxDrawdownAbs),
      "negative",
    ],
    [
      "max_drawdown_pct",
      t("drawdown.max_dd_pct"),
      formatPercentOrDash(dd.maxDrawdownPct, 2),
      "negative",
    ],
    [
      "avg_drawdown_pct",
      t("drawdown.avg_dd_pct"),
      formatPercentOrDash(dd.avgDrawdownPct, 2),
      "warning",
    ],
    [
      "longest_drawdown_days",
      t("drawdown.longest_dd"),
      formatNumberOrDash(dd.longestDrawdownDays, 0),
      undefined,
    ],
  ];
  return (
    <>
      <div className="grid grid-cols-2 gap-3 md:grid-cols-4" data-testid="drawdown-kpis">
        {kpis.map(([figure, label, value, variant]) => (
          <div key={figure} data-figure={figure}>
            <KpiCard label={label} hint={pathBasis} value={value} variant={variant} />
          </div>
        ))}
      </div>
      <BasesPanel dd={dd} />
    </>
  );
}

export function DrawdownPage() {
  const wiring = usePageWiring();
  const { scope } = wiring;
  const resource = usePackResource<DrawdownValue>("drawdown", "core", (pack) => ({
    dd: decodeDrawdown(pack.drawdown),
  }));
  const dd = resource.data?.dd ?? null;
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
  // The frame's step is the underwater curve's; the periods card reads the same resource through
  // a ladder of its own, with its own texts.
  return (
    <AnalysisPageFrame<DrawdownValue>
      scope={scope}
      resource={resource}
      testId="drawdown-page"
      chrome="always"
      noScope={{
        within: "box",
        view: (
          <>
            <ChartCard title={t("drawdown.underwater")}>
              <NoAccountState description={t("drawdown.no_account_curve")} height={300} />
            </ChartCard>
            <ChartCard title={t("drawdown.segments")}>
              <NoAccountState description={t("drawdown.no_account_segments")} />
            </ChartCard>
          </>
        ),
      }}
      quality={{
        basis: wiring.basis,
        items: [drawdownQualityItem(wiring.basis.isEstimatedBalance, t)],
      }}
      refresh
      before={dd ? <DrawdownKpis dd={dd} /> : null}
      placeStep={(view) => (
        <>
          <ChartCard title={t("drawdown.underwater")}>{view}</ChartCard>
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
        </>
      )}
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
    </AnalysisPageFrame>
  );
}
