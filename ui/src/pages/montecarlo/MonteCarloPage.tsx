import { useMemo, useState } from "react";
import {
  AnalysisNotice,
  AnalysisQualityBar,
  Button,
  ChartCard,
  EmptyState,
  ErrorState,
  GlossaryTerm,
  KpiCard,
  LoadingState,
  NoAccountState,
} from "../../components/analysis";
import {
  ChoiceField,
  NumberField,
  TaskProgressPanel,
  useBackgroundTask,
} from "../../features/background-task";
import { diagnoseMonteCarlo, StrategyDiagnosisPanel } from "../../features/strategy-diagnosis";
import { t } from "../../i18n";
import { formatPercent, isFiniteNumber } from "../../lib/format";
import { useAnalysisBasis } from "../../stores/analysisBasis";
import { useAnalysisScope } from "../../stores/analysisScope";
import { qualityBasis } from "../qualityBasis";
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

function ResultDetails({ result, initialBalance }: { result: Obj; initialBalance: number }) {
  const diagnosis = useMemo(
    () => diagnoseMonteCarlo(result, initialBalance),
    [result, initialBalance],
  );
  const rows = representativeRows(result, t);
  const note = typeof result.distribution_note === "string" ? result.distribution_note : "";
  const warning = typeof result.sample_warning === "string" ? result.sample_warning : "";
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
          <table className="w-full text-xs" data-testid="mc-representative">
            <thead className="text-text-muted">
              <tr>
                <th className="py-1 text-left font-normal">{t("montecarlo.rp_col_scenario")}</th>
                <th className="py-1 pl-4 text-right font-normal">{t("montecarlo.rp_col_final")}</th>
                <th className="py-1 pl-4 text-right font-normal">{t("montecarlo.rp_col_dd")}</th>
                <th className="py-1 pl-4 text-left font-normal">
                  {t("montecarlo.rp_col_meaning")}
                </th>
              </tr>
            </thead>
            <tbody>
              {rows.map((r) => (
                <tr key={r.id} className="border-t border-border-subtle">
                  <td className="py-1">{r.scenario}</td>
                  <td className="py-1 pl-4 text-right font-mono">{r.final}</td>
                  <td className="py-1 pl-4 text-right font-mono text-danger">{r.drawdown}</td>
                  <td className="py-1 pl-4 text-text-muted">{r.meaning}</td>
                </tr>
              ))}
            </tbody>
          </table>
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
  const scope = useAnalysisScope();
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

  return (
    <div className="space-y-4" data-testid="montecarlo-page">
      <AnalysisQualityBar
        scope={scope}
        basis={qualityBasis(basis)}
        items={qualityItems(result, inputs.sizing, t)}
      />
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
          options={MC_SIZINGS.map((s) => ({ value: s, label: t(`montecarlo.sizing_label_${s}`) }))}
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
          options={MC_PATH_COUNTS.map((n) => ({ value: n, label: t("montecarlo.paths_n", { n }) }))}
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
      {task.running || task.phase === "cancelled" ? (
        <TaskProgressPanel
          task={task}
          title={t("montecarlo.progress_title")}
          fallbackMessage={t("montecarlo.starting")}
          cancelLabel={t("montecarlo.cancel")}
        />
      ) : null}
      {task.phase === "cancelled" ? (
        <AnalysisNotice tone="neutral" title={t("montecarlo.cancelled_title")}>
          {t("montecarlo.cancelled_desc")}
        </AnalysisNotice>
      ) : null}
      {task.error ? (
        <ErrorState
          title={t("montecarlo.failed")}
          description={task.error}
          height={HEIGHT}
          action={
            <Button onClick={run} disabled={!scope.hasScope || task.running}>
              {t("montecarlo.rerun")}
            </Button>
          }
        />
      ) : result && figures ? (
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
      ) : !scope.hasScope ? (
        <NoAccountState description={t("montecarlo.no_account")} height={HEIGHT} />
      ) : task.running ? (
        <LoadingState text={t("montecarlo.loading")} height={HEIGHT} />
      ) : (
        <EmptyState
          title={t("montecarlo.empty_title")}
          description={t("montecarlo.empty_desc")}
          height={HEIGHT}
        />
      )}
      {result ? <ResultDetails result={result} initialBalance={basis.initialBalance} /> : null}
    </div>
  );
}
