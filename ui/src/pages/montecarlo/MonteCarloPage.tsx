// The Monte Carlo page: the selection's trades reshuffled or resampled into thousands of paths,
// run in the background when the trader asks, with the spread of outcomes they give.
import { useMemo, useState } from "react";
import {
  AnalysisNotice,
  AnalysisPageFrame,
  Button,
  ChartCard,
  DataTable,
  EmptyState,
  figureColumn,
  GlossaryTerm,
  KpiCard,
  textColumn,
  type DataColumn,
} from "../../components/analysis";
import {
  ChoiceField,
  NumberField,
  TaskRunState,
  useBackgroundTask,
} from "../../features/background-task";
import { diagnoseMonteCarlo, StrategyDiagnosisPanel } from "../../features/strategy-diagnosis";
import { t } from "../../i18n";
import { formatPercent, isFiniteNumber } from "../../lib/format";
import { useAnalysisBasis } from "../../stores/analysisBasis";
import { usePageWiring } from "../analysisPage";
import {
  editMcField,
  hasCurves,
  MC_DEFAULTS,
  MC_FIELDS,
  MC_MODES,
  MC_PATH_COUNTS,
  MC_SIZINGS,
  monteCarloKey,
  monteCarloParams,
  moneyText,
  durationText,
  outcomeFigures,
  packForCache,
  unpackFromCache,
  percentileRows,
  qualityItems,
  representativeRows,
  runFigures,
  type FigureTone,
  type McInputs,
  type McNumberField,
} from "./monteCarloModel";
import { computeBands, drawable, usablePaths } from "./pathBands";
import { PathCloudChart } from "./PathCloudChart";
import { monteCarloText } from "../../i18n/engineLabels";

type Obj = Record<string, unknown>;
const HEIGHT = 400;

const TONE_CLASS: Record<FigureTone, string> = {
  danger: "text-danger",
  success: "text-success",
  accent: "text-accent",
  neutral: "",
};

function PercentileTable({
  title,
  table,
  format,
  valueClass = "",
  testId,
}: {
  title: string;
  table: unknown;
  format: (v: unknown) => string;
  valueClass?: string;
  testId: string;
}) {
  const rows = percentileRows(table, format, t);
  return (
    <ChartCard title={title}>
      <table className="w-full text-xs" data-testid={testId}>
        <tbody>
          {rows.map((r) => (
            <tr key={r.label} className="border-t border-border-subtle first:border-t-0">
              <td className="py-1 text-text-muted">{r.label}</td>
              <td className={`py-1 text-right font-mono ${valueClass}`}>{r.value}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </ChartCard>
  );
}

function PathChartPanel({ result, coloring }: { result: Obj; coloring: McInputs["coloring"] }) {
  const paths = useMemo(() => usablePaths(result.curves), [result]);
  const bands = useMemo(() => computeBands(paths), [paths]);
  const vis = (result.visualization ?? {}) as Obj;
  const rendered = isFiniteNumber(vis.paths_rendered) ? vis.paths_rendered : paths.length;
  const requested = isFiniteNumber(vis.paths_requested) ? vis.paths_requested : rendered;
  const status =
    vis.paths_sampled === true
      ? t("montecarlo.chart_status_sampled", { rendered, requested })
      : t("montecarlo.chart_status_all", { rendered });
  const target = isFiniteNumber(result.target_balance) ? result.target_balance : null;
  const ruin = isFiniteNumber(result.ruin_floor) ? result.ruin_floor : null;
  return (
    <ChartCard
      title={t("montecarlo.chart_title")}
      subtitle={t("montecarlo.chart_subtitle")}
      action={
        <div className="text-right text-[11px] text-text-muted">
          <div>{status}</div>
          <div>
            {coloring === "risk" ? t("montecarlo.chart_mode_risk") : t("montecarlo.chart_mode_seq")}
          </div>
        </div>
      }
    >
      {paths.length === 0 ? (
        <EmptyState
          title={t("montecarlo.chart_empty_title")}
          description={t("montecarlo.chart_empty_desc")}
          height={HEIGHT}
        />
      ) : (
        <div data-testid="mc-path-chart">
          {drawable(bands) ? (
            <PathCloudChart
              paths={paths}
              bands={bands}
              coloring={coloring}
              targetBalance={target}
              ruinFloor={ruin}
            />
          ) : (
            <div style={{ height: HEIGHT }} />
          )}
          <div
            className="mt-2 flex flex-wrap gap-3 text-[11px] text-text-muted"
            data-testid="mc-legend"
          >
            <span className="text-accent">{t("montecarlo.legend_p50")}</span>
            <span>{t("montecarlo.legend_p25_75")}</span>
            <span className="text-success">{t("montecarlo.legend_p95")}</span>
            <span className="text-danger">{t("montecarlo.legend_p5")}</span>
            <span className="text-success">{t("montecarlo.legend_target")}</span>
            <span className="text-danger">{t("montecarlo.legend_ruin")}</span>
            <span>{t("montecarlo.valid_curves_n", { n: paths.length })}</span>
          </div>
        </div>
      )}
    </ChartCard>
  );
}

type RepresentativeRow = NonNullable<ReturnType<typeof representativeRows>>[number];

// The meaning column keeps a gap after the right-aligned drawdown, so the two never run together.
const representativeColumns = (): DataColumn<RepresentativeRow>[] => [
  textColumn("scenario", t("montecarlo.rp_col_scenario"), (r) => r.scenario),
  figureColumn("final", t("montecarlo.rp_col_final"), (r) => r.final),
  figureColumn("dd", t("montecarlo.rp_col_dd"), (r) => r.drawdown, undefined, {
    cellClassName: "text-danger",
  }),
  textColumn("meaning", t("montecarlo.rp_col_meaning"), (r) => r.meaning, {
    className: "pl-4",
    cellClassName: "pl-4 text-text-muted",
  }),
];

function ResultDetails({ result, initialBalance }: { result: Obj; initialBalance: number }) {
  const diagnosis = useMemo(
    () => diagnoseMonteCarlo(result, initialBalance),
    [result, initialBalance],
  );
  const rows = representativeRows(result, t);
  const note = monteCarloText(result.distribution_note);
  const warning = monteCarloText(result.sample_warning);
  return (
    <>
      <StrategyDiagnosisPanel items={diagnosis} />
      {result.final_equity_degenerate === true ? (
        <AnalysisNotice tone="warn" title={t("montecarlo.degenerate_title")}>
          {note || t("montecarlo.degenerate_hint")}
        </AnalysisNotice>
      ) : null}
      <div
        className="grid grid-cols-2 gap-3 md:grid-cols-4 xl:grid-cols-7"
        data-testid="mc-outcomes"
      >
        {outcomeFigures(result, t).map((f) => (
          <div key={f.id} data-figure={f.id} className={TONE_CLASS[f.tone]}>
            <KpiCard label={f.label} value={f.value} size="sm" />
          </div>
        ))}
      </div>
      {warning ? (
        <AnalysisNotice tone="warn" title={t("montecarlo.sample_confidence")}>
          {warning}
        </AnalysisNotice>
      ) : null}
      {rows ? (
        <ChartCard title={t("montecarlo.rp_title")}>
          <DataTable
            testId="mc-representative"
            rows={rows}
            rowKey={(r) => r.id}
            sortable={false}
            columns={representativeColumns()}
          />
        </ChartCard>
      ) : null}
      <div className="grid gap-3 md:grid-cols-2 xl:grid-cols-4">
        <PercentileTable
          title={t("montecarlo.equity_pctiles")}
          table={result.percentiles_equity}
          format={moneyText}
          testId="mc-pct-equity"
        />
        <PercentileTable
          title={t("montecarlo.drawdown_pctiles")}
          table={result.percentiles_drawdown}
          format={(v) => (isFiniteNumber(v) ? formatPercent(v, 2) : "—")}
          valueClass="text-danger"
          testId="mc-pct-drawdown"
        />
        <PercentileTable
          title={t("montecarlo.dd_duration_pctiles")}
          table={result.percentiles_drawdown_duration}
          format={(v) => durationText(v, t)}
          testId="mc-pct-dd-duration"
        />
        <PercentileTable
          title={t("montecarlo.recovery_pctiles")}
          table={result.percentiles_recovery_duration}
          format={(v) => durationText(v, t)}
          testId="mc-pct-recovery"
        />
      </div>
    </>
  );
}

export function MonteCarloPage() {
  const wiring = usePageWiring();
  const { scope } = wiring;
  const basis = useAnalysisBasis();
  const [inputs, setInputs] = useState<McInputs>(MC_DEFAULTS);
  const key = monteCarloKey(inputs, scope, basis);
  const task = useBackgroundTask({
    kind: "montecarlo",
    resultKey: key,
    firstPollMs: 500,
    pollMs: 500,
    useSummary: true,
    cancelOnLeave: false,
    failureText: t("montecarlo.sim_failed"),
    missingResultText: t("montecarlo.no_result"),
    startingMessage: t("montecarlo.starting"),
    cancelRequestedMessage: t("montecarlo.cancel_requested"),
    toStored: packForCache,
    fromStored: unpackFromCache,
  });
  const result = task.result;
  const set = (patch: Partial<McInputs>) => setInputs((s) => ({ ...s, ...patch }));
  const edit = (field: McNumberField) => (text: string) =>
    set({ [field]: editMcField(field, text) });
  const run = () => {
    if (!scope.hasScope) return;
    void task.start(monteCarloParams(inputs, scope, basis));
  };
  const runLabel = task.running ? t("montecarlo.running") : t("montecarlo.run");
  const figures = result && hasCurves(result) ? runFigures(result, inputs) : null;

  // The fields, the run's progress and the figures below the chart stand in every state; without
  // a selection the fields stay, idle.
  return (
    <AnalysisPageFrame<{ result: Obj; figures: NonNullable<typeof figures> }>
      scope={scope}
      resource={{ data: result && figures ? { result, figures } : null, error: task.error }}
      pending={task.running && !(result && figures) && !task.error}
      testId="montecarlo-page"
      chrome="always"
      noScope={{ within: "chrome", description: t("montecarlo.no_account") }}
      quality={{ basis: wiring.basis, items: qualityItems(result, inputs.sizing, t) }}
      before={
        <>
          <AnalysisNotice tone="warn" title={t("montecarlo.notice_title")}>
            <GlossaryTerm slug="monte-carlo">{t("montecarlo.term_mc")}</GlossaryTerm>
            {t("montecarlo.notice_body_prefix")}
            {basis.balanceLabel}
            {t("montecarlo.notice_body_suffix")}
          </AnalysisNotice>
          <section className="kv-card flex flex-wrap items-end gap-3 p-4" data-testid="mc-inputs">
            <NumberField
              label={t("montecarlo.iterations")}
              value={inputs.simulations}
              onEdit={edit("simulations")}
              {...MC_FIELDS.simulations}
              testId="mc-simulations"
            />
            <ChoiceField
              label={t("montecarlo.mode")}
              value={inputs.mode}
              options={MC_MODES.map((m) => ({ value: m, label: t(`montecarlo.modes.${m}`) }))}
              onChange={(mode) => set({ mode })}
              testId="mc-mode"
            />
            <ChoiceField
              label={t("montecarlo.sizing_mode")}
              value={inputs.sizing}
              options={MC_SIZINGS.map((s) => ({
                value: s,
                label: t(`montecarlo.sizing_label_${s}`),
              }))}
              onChange={(sizing) => set({ sizing })}
              testId="mc-sizing"
            />
            {inputs.mode === "skip" ? (
              <NumberField
                label={t("montecarlo.skip_pct")}
                value={inputs.skipPct}
                onEdit={edit("skipPct")}
                {...MC_FIELDS.skipPct}
                suffix="%"
                testId="mc-skip"
              />
            ) : null}
            <ChoiceField
              label={t("montecarlo.draw_paths")}
              value={inputs.maxCurves}
              options={MC_PATH_COUNTS.map((n) => ({
                value: n,
                label: t("montecarlo.paths_n", { n }),
              }))}
              onChange={(maxCurves) => set({ maxCurves })}
              testId="mc-paths"
            />
            <NumberField
              label={t("montecarlo.ruin_floor")}
              value={inputs.ruinLinePct}
              onEdit={edit("ruinLinePct")}
              {...MC_FIELDS.ruinLinePct}
              suffix="%"
              testId="mc-ruin"
            />
            <NumberField
              label={t("montecarlo.target_line")}
              value={inputs.targetMultiple}
              onEdit={edit("targetMultiple")}
              {...MC_FIELDS.targetMultiple}
              suffix={t("montecarlo.multiple")}
              testId="mc-target"
            />
            <ChoiceField
              label={t("montecarlo.path_color")}
              value={inputs.coloring}
              options={[
                { value: "spectrum" as const, label: t("montecarlo.color_spectrum") },
                { value: "risk" as const, label: t("montecarlo.color_risk") },
              ]}
              onChange={(coloring) => set({ coloring })}
              testId="mc-coloring"
            />
            <Button onClick={run} disabled={!scope.hasScope || task.running} data-testid="mc-run">
              {runLabel}
            </Button>
          </section>
          <TaskRunState
            task={task}
            texts={{
              progressTitle: t("montecarlo.progress_title"),
              starting: t("montecarlo.starting"),
              cancel: t("montecarlo.cancel"),
              cancelledTitle: t("montecarlo.cancelled_title"),
              cancelledDesc: t("montecarlo.cancelled_desc"),
            }}
          />
        </>
      }
      placeStep={(view) => (
        <>
          {view}
          {result ? <ResultDetails result={result} initialBalance={basis.initialBalance} /> : null}
        </>
      )}
      loadingText={t("montecarlo.loading")}
      errorTitle={t("montecarlo.failed")}
      errorAction={
        <Button onClick={run} disabled={!scope.hasScope || task.running}>
          {t("montecarlo.rerun")}
        </Button>
      }
      emptyTitle={t("montecarlo.empty_title")}
      emptyDescription={t("montecarlo.empty_desc")}
      heights={{ noScope: HEIGHT, loading: HEIGHT, error: HEIGHT, empty: HEIGHT }}
    >
      {({ result, figures }) => (
        <>
          <div className="grid grid-cols-2 gap-3 md:grid-cols-4" data-testid="mc-run-figures">
            <KpiCard
              label={t("montecarlo.stat_actual")}
              value={t("montecarlo.times_n", { n: figures.simulated })}
            />
            <KpiCard
              label={t("montecarlo.stat_rendered")}
              value={t("montecarlo.paths_n", { n: figures.rendered })}
              hint={figures.sampled ? t("montecarlo.hint_sampled") : t("montecarlo.hint_all_drawn")}
            />
            <KpiCard label={t("montecarlo.stat_max_points")} value={figures.maxPoints} />
            <KpiCard
              label={t("montecarlo.stat_pctile_basis")}
              value={t("montecarlo.all_sims")}
              hint={t("montecarlo.all_sims_hint")}
            />
          </div>
          {figures.denseNotice ? (
            <AnalysisNotice tone="info" title={t("montecarlo.visual_notice_title")}>
              {t("montecarlo.visual_notice_body")}
            </AnalysisNotice>
          ) : null}
          <PathChartPanel result={result} coloring={inputs.coloring} />
        </>
      )}
    </AnalysisPageFrame>
  );
}
