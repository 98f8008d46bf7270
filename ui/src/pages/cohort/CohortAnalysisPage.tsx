// The entry-cohort tab: trades grouped by symbol, magic number or account, dated by the month of
// each group's first trade, with the chosen metric by the group's age in months.
import { useState } from "react";
import { RefreshCw } from "lucide-react";
import { commandApi } from "../../api/commandApi";
import {
  AnalysisPageFrame,
  DataTable,
  figureColumn,
  KpiCard,
  textColumn,
  useAnalysisResource,
  type DataColumn,
} from "../../components/analysis";
import { displayLocale, t } from "../../i18n";
import { formatFixed, signClass } from "../../lib/format";
import { usePageWiring } from "../analysisPage";
import {
  InsightField,
  insightFrame,
  InsightSection,
  insightButtonClass,
  insightInputClass,
} from "../insights-kit";
import {
  ageLabel,
  decayState,
  GROUPINGS,
  groupingLabel,
  heatCell,
  heatScale,
  heatText,
  isGrouping,
  isMetric,
  lifetimeText,
  metricLabel,
  METRICS,
  readCohortResult,
  type Cohort,
  type CohortView,
  type Grouping,
  type Metric,
} from "./cohortModel";

const MAX_MONTHS = 24;

export function CohortAnalysisPage() {
  const wiring = usePageWiring();
  const [grouping, setGrouping] = useState<Grouping>("symbol");
  const [metric, setMetric] = useState<Metric>("cumulative_pnl");
  const [counter, setCounter] = useState(0);
  const resource = useAnalysisResource<CohortView>(
    "insights-cohort",
    async (s) =>
      readCohortResult(
        await commandApi.cohortCompute(
          grouping,
          metric,
          MAX_MONTHS,
          s.accountId,
          s.projectId,
          s.filter,
        ),
      ),
    { deps: [grouping, metric], reloadDeps: [counter] },
  );
  const busy = resource.loading || resource.refreshing;
  const quality = {
    label: t("cohort.quality_label"),
    level: "info" as const,
    detail: t("cohort.quality_detail", {
      by: groupingLabel(grouping),
      metric: metricLabel(metric),
    }),
  };
  // The choices and the quality of the chosen grouping stand while a new grouping loads.
  const params = (
    <InsightSection title={t("cohort.params_title")} hint={t("cohort.params_hint")}>
      <div className="grid grid-cols-1 gap-3 md:grid-cols-2 lg:grid-cols-3">
        <InsightField label={t("cohort.field_group")}>
          <select
            className={`${insightInputClass} font-sans`}
            value={grouping}
            onChange={(e) => isGrouping(e.target.value) && setGrouping(e.target.value)}
            data-testid="cohort-grouping"
          >
            {GROUPINGS.map((g) => (
              <option key={g} value={g}>
                {t(`cohort.opt_${g}`)}
              </option>
            ))}
          </select>
        </InsightField>
        <InsightField label={t("cohort.field_metric")}>
          <select
            className={`${insightInputClass} font-sans`}
            value={metric}
            onChange={(e) => isMetric(e.target.value) && setMetric(e.target.value)}
            data-testid="cohort-metric"
          >
            {METRICS.map((m) => (
              <option key={m} value={m}>
                {t(`cohort.opt_${m}`)}
              </option>
            ))}
          </select>
        </InsightField>
        <div className="flex items-end">
          <button
            type="button"
            className={`${insightButtonClass} w-full disabled:opacity-50`}
            disabled={busy}
            onClick={() => setCounter((c) => c + 1)}
            data-testid="cohort-recompute"
          >
            <RefreshCw className={`h-4 w-4 ${busy ? "kv-spin" : ""}`} />
            {t(busy ? "cohort.computing" : "cohort.recompute")}
          </button>
        </div>
      </div>
    </InsightSection>
  );
  return (
    <AnalysisPageFrame<CohortView>
      {...insightFrame<CohortView>({
        testId: "cohort-page",
        noScope: t("cohort.empty_no_scope"),
        insufficient: t("cohort.empty_insufficient"),
        quality: () => quality,
      })(wiring, resource)}
      chrome="always"
      quality={{ basis: wiring.basis, items: [quality] }}
      before={params}
    >
      {(view) => <CohortResult view={view} grouping={grouping} metric={metric} />}
    </AnalysisPageFrame>
  );
}

const detailColumns = (locale: string): DataColumn<Cohort>[] => [
  textColumn("key", t("cohort.col_cohort"), (c) => c.key, {
    cellClassName: "font-mono",
  }),
  textColumn("birth", t("cohort.col_birth_month"), (c) => c.birthMonth, {
    cellClassName: "font-mono",
  }),
  figureColumn("trades", t("cohort.col_total_trades"), (c) => c.trades, String),
  figureColumn("months", t("cohort.col_active_months"), (c) => c.activeMonths, String),
  {
    key: "pnl",
    label: t("cohort.col_cumulative_pnl"),
    align: "right",
    render: (c) => lifetimeText(c.lifetimePnl, locale),
    cellClassName: (c) => `font-mono ${signClass(c.lifetimePnl)}`,
  },
];

function CohortResult({
  view,
  grouping,
  metric,
}: {
  view: CohortView;
  grouping: Grouping;
  metric: Metric;
}) {
  const decay = decayState(view.health);
  const scale = heatScale(view.heatmap);
  const locale = displayLocale();
  return (
    <>
      <div className="grid grid-cols-1 gap-3 md:grid-cols-3" data-testid="cohort-kpis">
        <div data-kpi="cohorts">
          <KpiCard
            label={t("cohort.kpi_cohorts")}
            value={view.cohorts.length}
            hint={t("cohort.kpi_cohorts_hint", { by: groupingLabel(grouping) })}
          />
        </div>
        <div data-kpi="decay">
          <KpiCard
            label={t("cohort.kpi_decay")}
            value={formatFixed(view.decaySlope, 3)}
            hint={t(decay.key)}
            tone={decay.tone}
          />
        </div>
        <div data-kpi="max-age">
          <KpiCard
            label={t("cohort.kpi_max_age")}
            value={view.ages[view.ages.length - 1] ?? 0}
            hint={t("cohort.kpi_max_age_hint")}
          />
        </div>
      </div>
      <InsightSection title={t("cohort.heatmap_title")} hint={t("cohort.heatmap_hint")}>
        <div className="overflow-x-auto">
          <table className="font-mono text-xs tabular-nums" data-testid="cohort-heatmap">
            <thead className="text-text-muted">
              <tr>
                <th className="sticky left-0 bg-bg-surface px-2 py-1 text-left font-sans">
                  {t("cohort.col_cohort")}
                </th>
                <th className="px-2 py-1 text-left font-sans">{t("cohort.col_birth")}</th>
                <th className="px-2 py-1 text-right font-sans">{t("cohort.col_total_trades")}</th>
                {view.ages.map((a) => (
                  <th key={a} className="px-2 py-1 text-right">
                    {ageLabel(a)}
                  </th>
                ))}
              </tr>
            </thead>
            <tbody>
              {view.cohorts.map((c, i) => (
                <tr
                  key={`${c.key}-${i}`}
                  className="border-t border-border-subtle"
                  data-cohort={c.key}
                >
                  <td className="sticky left-0 bg-bg-surface px-2 py-1 text-left">{c.key}</td>
                  <td className="px-2 py-1 text-left text-text-muted">{c.birthMonth}</td>
                  <td className="px-2 py-1 text-right">{c.trades}</td>
                  {(view.heatmap[i] ?? []).map((v, j) => {
                    if (v === null)
                      return (
                        <td key={j} className="px-2 py-1 text-center text-text-muted">
                          —
                        </td>
                      );
                    const cell = heatCell(v, scale);
                    return (
                      <td
                        key={j}
                        className={`px-2 py-1 text-right ${cell.light ? "text-white" : ""}`}
                        style={{ background: cell.background }}
                      >
                        {heatText(v, metric, locale)}
                      </td>
                    );
                  })}
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      </InsightSection>
      <InsightSection title={t("cohort.detail_title")}>
        <div className="overflow-x-auto">
          <DataTable
            testId="cohort-detail"
            className="w-full text-sm"
            columns={detailColumns(locale)}
            rows={view.cohorts}
            rowKey={(c, i) => `${c.key}-${i}`}
            cellClassName="py-1.5"
            sortable={false}
          />
        </div>
      </InsightSection>
    </>
  );
}
