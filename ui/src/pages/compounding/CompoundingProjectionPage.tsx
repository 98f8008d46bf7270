// The compounding projection: balances resampled from the historical R-multiples and compounded at
// the historical trade frequency, as percentile bands by month with the terminal statistics.
// Typing changes nothing until "Recalculate"; a new basis balance resets the capital and loads.
import { TrendingUp } from "lucide-react";
import { commandApi } from "../../api/commandApi";
import { AnalysisNotice, AnalysisPageFrame, useAnalysisResource } from "../../components/analysis";
import { cx } from "../../components/analysis/cx";
import { NumberField, plainEdit } from "../../features/background-task";
import { t } from "../../i18n";
import { useAnalysisScope } from "../../stores/analysisScope";
import { qualityBasis } from "../qualityBasis";
import { IconPanel, KpiRow, ParamRow } from "../../components/retail/RetailParts";
import { useBasisForm } from "../useBasisForm";
import { objOf, TONE_BAR, TONE_TEXT, type Obj } from "../retailView";
import {
  assumptionsText,
  bandChart,
  frequencyTiles,
  insufficientHintKey,
  money,
  projectionKpis,
  startFields,
  fieldsProblem,
  type ProjectionFields,
} from "./compoundingModel";

const HEIGHTS = { noScope: 400, loading: 400, empty: 400 };
const ACCENT = "var(--accent, rgb(36 88 216))";

function Chart({ result }: { result: Obj }) {
  const chart = bandChart(result);
  if (!chart) return null;
  return (
    <IconPanel
      icon={TrendingUp}
      iconClass="text-accent"
      title={t("compounding.chart_title")}
      testId="compounding-chart"
    >
      <div className="overflow-x-auto">
        <svg
          viewBox="0 0 600 240"
          preserveAspectRatio="none"
          className="h-60 w-full min-w-[480px]"
          role="img"
          aria-label={t("compounding.chart_title")}
        >
          <polygon points={chart.band90} fill={ACCENT} fillOpacity={0.08} />
          <polygon points={chart.band50} fill={ACCENT} fillOpacity={0.18} />
          <polyline points={chart.p50} fill="none" stroke={ACCENT} strokeWidth={2} />
          <polyline
            points={chart.p5}
            fill="none"
            stroke="var(--danger)"
            strokeOpacity={0.4}
            strokeWidth={1}
            strokeDasharray="3 3"
          />
          <polyline
            points={chart.p95}
            fill="none"
            stroke="var(--success)"
            strokeOpacity={0.4}
            strokeWidth={1}
            strokeDasharray="3 3"
          />
          {Number.isFinite(chart.initialY) ? (
            <>
              <line
                x1={40}
                x2={560}
                y1={chart.initialY}
                y2={chart.initialY}
                stroke="var(--text-muted)"
                strokeDasharray="2 4"
              />
              <text x={4} y={chart.initialY - 2} fontSize={9} fill="var(--text-muted)">
                {t("compounding.axis_initial")}
              </text>
            </>
          ) : null}
          <text x={4} y={chart.hiY + 4} fontSize={10} fill="var(--text-muted)">
            {money(chart.hi)}
          </text>
          <text x={4} y={chart.loY + 4} fontSize={10} fill="var(--text-muted)">
            {money(chart.lo)}
          </text>
        </svg>
      </div>
      <div className="flex flex-wrap gap-4 text-xs text-text-muted">
        <span className="flex items-center gap-1.5">
          <span className="inline-block h-0.5 w-4 bg-accent" />
          {t("compounding.legend_median")}
        </span>
        <span className="flex items-center gap-1.5">
          <span className="inline-block h-3 w-4 bg-accent/30" />
          {t("compounding.legend_common")}
        </span>
        <span className="flex items-center gap-1.5">
          <span className="inline-block h-3 w-4 bg-accent/10" />
          {t("compounding.legend_range")}
        </span>
      </div>
    </IconPanel>
  );
}

function Tiles({ result }: { result: Obj }) {
  return (
    <div className="grid grid-cols-1 gap-3 md:grid-cols-2" data-testid="compounding-tiles">
      {frequencyTiles(result, t).map((tile) => {
        const colour = tile.id === "double" ? "success" : "danger";
        const text = TONE_TEXT[colour];
        return (
          <div key={tile.id} className="kv-card space-y-2 p-4" data-tile={tile.id}>
            <div className="text-xs text-text-muted">{tile.label}</div>
            <div className={cx("font-mono text-3xl font-bold", text)} data-value>
              {tile.value}
            </div>
            <div className="h-1.5 rounded bg-bg-elevated">
              <div
                className={cx("h-1.5 rounded", TONE_BAR[colour])}
                style={{ width: `${tile.width}%` }}
              />
            </div>
            <div className={cx("text-xs", text)}>{tile.hint}</div>
          </div>
        );
      })}
    </div>
  );
}

export function CompoundingProjectionPage() {
  const scope = useAnalysisScope();
  const { basis, fields, setFields, counter, problem, submit } = useBasisForm(startFields, (f) =>
    fieldsProblem(f, t),
  );

  const resource = useAnalysisResource<Obj>(
    "retail-compounding",
    async (s) =>
      objOf(
        await commandApi.getCompoundingProjection(
          s.accountId,
          s.projectId,
          s.filter,
          fields.initialBalance,
          fields.horizonMonths,
          fields.nSimulations,
          fields.riskPct,
        ),
      ),
    { reloadDeps: [counter] },
  );

  const set = (k: keyof ProjectionFields) => (text: string) =>
    setFields((f) => ({ ...f, [k]: plainEdit(text) }));

  const before = (
    <>
      <AnalysisNotice tone="warn" title={t("compounding.notice_title")}>
        {t("compounding.notice_body")}
      </AnalysisNotice>
      <ParamRow
        id="compounding"
        submitLabel={t("compounding.recalculate")}
        submitTestId="compounding-recalculate"
        onSubmit={submit}
        problem={problem}
      >
        <NumberField
          label={t("compounding.field_initial")}
          value={fields.initialBalance}
          onEdit={set("initialBalance")}
          testId="compounding-initial"
        />
        <NumberField
          label={t("compounding.field_horizon")}
          value={fields.horizonMonths}
          min={1}
          max={60}
          onEdit={set("horizonMonths")}
          testId="compounding-horizon"
        />
        <NumberField
          label={t("compounding.field_risk")}
          value={fields.riskPct}
          step={0.25}
          onEdit={set("riskPct")}
          testId="compounding-risk"
        />
        <NumberField
          label={t("compounding.field_simulations")}
          value={fields.nSimulations}
          step={100}
          min={100}
          max={10000}
          onEdit={set("nSimulations")}
          testId="compounding-simulations"
        />
      </ParamRow>
    </>
  );

  return (
    <AnalysisPageFrame
      scope={scope}
      resource={resource}
      chrome="always"
      noScope={{ title: t("compounding.empty_no_scope") }}
      loadingText={t("compounding.loading")}
      errorTitle={t("compounding.fail_title")}
      isEmpty={(r) => r.available !== true}
      emptyTitle={t("compounding.insufficient")}
      emptyDescription={t(insufficientHintKey(resource.data ?? null))}
      heights={HEIGHTS}
      quality={{
        basis: qualityBasis(basis),
        items: [
          {
            label: t("compounding.quality_label"),
            level: "estimated",
            detail: t("compounding.quality_detail"),
          },
        ],
      }}
      before={before}
      testId="compounding-page"
    >
      {(result) => {
        const assumptions = assumptionsText(result, t);
        return (
          <>
            <KpiRow kpis={projectionKpis(result, t)} testId="compounding-kpis" />
            <Tiles result={result} />
            <Chart result={result} />
            {assumptions ? (
              <p className="text-xs text-text-muted" data-testid="compounding-assumptions">
                <strong>{t("compounding.assumptions_label")}</strong> {assumptions}
              </p>
            ) : null}
          </>
        );
      }}
    </AnalysisPageFrame>
  );
}
