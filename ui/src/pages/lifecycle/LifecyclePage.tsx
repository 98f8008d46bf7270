// The lifecycle tab: the stage the recent window of trades shows against the strategy's own
// history, the recent figures, the alerts and the rolling curves behind them.
import { useState, type ComponentType } from "react";
import {
  Activity,
  CircleCheck,
  CircleHelp,
  Egg,
  Leaf,
  RefreshCw,
  Skull,
  Sprout,
} from "lucide-react";
import { commandApi } from "../../api/commandApi";
import { AnalysisPageFrame, KpiCard, useAnalysisResource } from "../../components/analysis";
import { cx } from "../../components/analysis/cx";
import { t } from "../../i18n";
import { formatFixed, formatPercentRaw, formatWholeCurrency } from "../../lib/format";
import { usePageWiring } from "../analysisPage";
import { InsightBadge, InsightEmpty, insightFrame, InsightSection } from "../insights-kit";
import {
  CHART_W,
  equityCurve,
  knownStage,
  lifecycleQualityItem,
  readLifecycleResult,
  rollingChart,
  rollingDomain,
  sharpeText,
  stageBadge,
  stageBoxClass,
  stageName,
  stageTone,
  winRateText,
  zTone,
  type LifecycleView,
  type RollingSeries,
  type Stage,
} from "./lifecycleModel";
import { plotDomain, type AxisKind } from "../../components/charts/axisFormat";
import { ValueAxis } from "../../components/charts/ValueAxis";

const STAGE_ICON: Record<Stage, [ComponentType<{ className?: string }>, string]> = {
  incubating: [Egg, "text-accent"],
  growing: [Sprout, "text-success"],
  stable: [CircleCheck, "text-success"],
  decaying: [Leaf, "text-warning"],
  dying: [Skull, "text-danger"],
  unknown: [CircleHelp, "text-text-muted"],
};

export function LifecyclePage() {
  const wiring = usePageWiring();
  const { basis } = wiring;
  const [counter, setCounter] = useState(0);
  const resource = useAnalysisResource<LifecycleView>(
    "insights-lifecycle",
    async (s) =>
      readLifecycleResult(
        await commandApi.lifecycleCompute(
          basis.initialBalance,
          undefined,
          s.accountId,
          s.projectId,
          s.filter,
        ),
      ),
    { deps: [basis.initialBalance], reloadDeps: [counter] },
  );
  const frame = insightFrame<LifecycleView>({
    testId: "lifecycle-page",
    noScope: t("lifecycle.empty_no_scope"),
    insufficient: t("lifecycle.empty_insufficient"),
    quality: (view) => lifecycleQualityItem(view.nTrades),
  });
  return (
    <AnalysisPageFrame {...frame(wiring, resource)}>
      {(view) => <LifecycleResult view={view} onRefresh={() => setCounter((c) => c + 1)} />}
    </AnalysisPageFrame>
  );
}

function StageBox({ view, onRefresh }: { view: LifecycleView; onRefresh: () => void }) {
  const tone = stageTone(view.stage);
  const [Icon, color] = STAGE_ICON[knownStage(view.stage)];
  return (
    <div
      className={cx("flex items-start gap-3 rounded border p-4", stageBoxClass(tone))}
      data-testid="lifecycle-stage"
      data-tone={tone}
    >
      <Icon className={cx("h-8 w-8 shrink-0", color)} />
      <div className="min-w-0 flex-1">
        <div className="text-sm text-text-muted">{t("lifecycle.current_stage")}</div>
        <div className="flex flex-wrap items-center gap-2">
          <span className="text-2xl font-bold" data-testid="lifecycle-stage-name">
            {stageName(view.stage)}
          </span>
          <InsightBadge tone={tone}>{stageBadge(view.stage)}</InsightBadge>
        </div>
        {view.stageReason ? (
          <div className="mt-1 text-sm text-text-secondary" data-testid="lifecycle-stage-reason">
            {view.stageReason}
          </div>
        ) : null}
      </div>
      <button
        type="button"
        className="flex items-center gap-1 rounded border border-border-subtle px-2 py-1 text-xs hover:bg-bg-hover"
        onClick={onRefresh}
      >
        <RefreshCw className="h-3.5 w-3.5" />
        {t("lifecycle.refresh")}
      </button>
    </div>
  );
}

function LifecycleResult({ view, onRefresh }: { view: LifecycleView; onRefresh: () => void }) {
  return (
    <>
      <StageBox view={view} onRefresh={onRefresh} />
      <div className="grid grid-cols-1 gap-3 md:grid-cols-4" data-testid="lifecycle-kpis">
        <div data-kpi="sharpe">
          <KpiCard
            label={t("lifecycle.kpi_recent_sharpe")}
            value={formatFixed(view.sharpeRecent, 2)}
            hint={t("lifecycle.kpi_recent_sharpe_hint", {
              n: view.nRecent ?? "—",
            })}
          />
        </div>
        <div data-kpi="winrate">
          <KpiCard
            label={t("lifecycle.kpi_recent_winrate")}
            value={formatPercentRaw(
              view.winRateRecent === null ? null : view.winRateRecent * 100,
              1,
            )}
          />
        </div>
        <div data-kpi="pf">
          <KpiCard label={t("lifecycle.kpi_recent_pf")} value={formatFixed(view.pfRecent, 2)} />
        </div>
        <div data-kpi="z">
          <KpiCard
            label={t("lifecycle.kpi_sharpe_z")}
            value={formatFixed(view.zScore, 2)}
            hint={t("lifecycle.kpi_sharpe_z_hint")}
            tone={zTone(view.zScore)}
          />
        </div>
      </div>
      {view.alerts.length > 0 ? (
        <div className="space-y-2" data-testid="lifecycle-alerts">
          {view.alerts.map((a, i) => (
            <div
              key={i}
              className={cx(
                "rounded border p-3 text-sm",
                a.high
                  ? "border-danger/30 bg-danger/5 text-danger"
                  : "border-warning/30 bg-warning/5 text-warning",
              )}
              data-level={a.high ? "high" : "other"}
            >
              {a.text}
            </div>
          ))}
        </div>
      ) : null}
      <InsightSection
        title={t("lifecycle.rolling_sharpe")}
        hint={t("lifecycle.rolling_sharpe_hint")}
      >
        <RollingChartView
          testId="lifecycle-sharpe"
          series={view.sharpe}
          dates={view.dates}
          format={sharpeText}
          kind="number"
        />
      </InsightSection>
      <InsightSection
        title={t("lifecycle.rolling_winrate")}
        hint={t("lifecycle.rolling_winrate_hint")}
      >
        <RollingChartView
          testId="lifecycle-winrate"
          series={view.winRate}
          dates={view.dates}
          format={winRateText}
          kind="fraction"
          reference={0.5}
        />
      </InsightSection>
      <InsightSection title={t("lifecycle.cumulative_pnl")}>
        <EquityCurveView values={view.cumulative} dates={view.dates} />
      </InsightSection>
    </>
  );
}

const CHART_H = 200;

function DateEnds({ dates }: { dates: string[] }) {
  return (
    <div className="mt-1 flex justify-between font-mono text-xs text-text-muted">
      <span>{dates[0] ?? ""}</span>
      <span>{dates[dates.length - 1] ?? ""}</span>
    </div>
  );
}

function RollingChartView({
  testId,
  series,
  dates,
  format,
  kind,
  reference,
}: {
  testId: string;
  series: RollingSeries[];
  dates: string[];
  format: (v: number) => string;
  kind: AxisKind;
  reference?: number;
}) {
  const chart = rollingChart(series, format, CHART_H, reference);
  const domain = rollingDomain(series);
  if (!chart || !domain)
    return <InsightEmpty text={t("lifecycle.chart_insufficient")} height={200} />;
  return (
    <div data-testid={testId}>
      <div className="mb-2 flex flex-wrap gap-4 text-xs">
        {chart.lines.map((l) => (
          <span key={l.window} className="flex items-center gap-1.5" data-window={l.window}>
            <span className="inline-block h-2 w-2 rounded-full" style={{ background: l.color }} />
            <span className="text-text-muted">{t("lifecycle.window_legend", { n: l.window })}</span>
            <span className="font-mono tabular-nums" data-latest>
              {l.latest}
            </span>
          </span>
        ))}
      </div>
      <ValueAxis
        domain={domain}
        kind={kind}
        heightClass="h-[200px]"
        viewBox={[CHART_W, CHART_H]}
        testId={`${testId}-axis`}
        drawingClassName="text-text-muted"
      >
        {chart.refY !== null ? (
          <line
            x1={0}
            x2={CHART_W}
            y1={chart.refY}
            y2={chart.refY}
            stroke="currentColor"
            strokeOpacity={0.5}
            strokeDasharray="3 3"
            vectorEffect="non-scaling-stroke"
          />
        ) : null}
        {chart.lines.map((l) =>
          l.points ? (
            <polyline
              key={l.window}
              points={l.points}
              fill="none"
              stroke={l.color}
              strokeWidth={1.5}
              strokeOpacity={0.85}
              vectorEffect="non-scaling-stroke"
            />
          ) : null,
        )}
      </ValueAxis>
      <DateEnds dates={dates} />
    </div>
  );
}

const CURVE_H = 180;

function EquityCurveView({ values, dates }: { values: (number | null)[]; dates: string[] }) {
  const curve = equityCurve(values, CURVE_H);
  const domain = curve && plotDomain([curve.low, curve.high]);
  if (!curve || !domain) return <InsightEmpty text={t("lifecycle.curve_empty")} height={180} />;
  return (
    <div data-testid="lifecycle-curve">
      <ValueAxis
        domain={domain}
        kind="money"
        heightClass="h-[180px]"
        viewBox={[CHART_W, CURVE_H]}
        testId="lifecycle-curve-axis"
      >
        <polyline
          points={curve.points}
          fill="none"
          stroke="#3b82f6"
          strokeWidth={1.5}
          vectorEffect="non-scaling-stroke"
        />
      </ValueAxis>
      <div className="mt-1 flex justify-between font-mono text-xs text-text-muted">
        <span className="flex items-center gap-1" data-testid="lifecycle-curve-first">
          <Activity className="h-3 w-3" />
          {dates[0] ?? ""}: {formatWholeCurrency(curve.first)}
        </span>
        <span data-testid="lifecycle-curve-last">
          {dates[dates.length - 1] ?? ""}: {formatWholeCurrency(curve.last)}
        </span>
      </div>
    </div>
  );
}
