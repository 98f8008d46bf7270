// The causal sizing replay of the selection: every trade sized only from trades already closed,
// with the full-sample fraction beside it as a diagnostic, the stop-risk coverage and the last
// decisions of the replay.
import { useState, type ReactNode } from "react";
import { Crosshair, Gauge, History, ShieldCheck } from "lucide-react";
import { KpiCard, useAnalysisResource } from "../../components/analysis";
import { commandApi } from "../../api/commandApi";
import type { Rec } from "../../api/decode/shape";
import { useMutationEpoch } from "../../api/client";
import { t } from "../../i18n";
import { useAnalysisScope } from "../../stores/analysisScope";
import { useAnalysisBasis } from "../../stores/analysisBasis";
import { pageResourceKey } from "../resourceKey";
import {
  DataQualityStrip,
  MethodNotes,
  ProfessionalSection,
  ProfessionalSelect,
  ProfessionalSwitch,
  StatusBadge,
  ValueRows,
} from "../risk-budget/ProfessionalParts";
import { ProfessionalDataState } from "../risk-budget/ProfessionalDataState";
import { ProfessionalLineChart } from "../risk-budget/ProfessionalCharts";
import {
  CAUSAL_LISTS,
  CAUSAL_MODELS,
  CAUSAL_MODES,
  causalKeyValues,
  causalKpis,
  causalParams,
  chooseModel,
  coverageTiles,
  derived,
  diagnosticRows,
  enabledLists,
  equityCurve,
  INITIAL_CONTROLS,
  qualityItems,
  traceRows,
  type CausalControls,
  type CausalList,
} from "./causalModel";

const k = "professional_analysis.causal.";

const KPI_ICONS: Record<string, ReactNode> = {
  final_equity: <Gauge className="h-4 w-4" />,
  return_pct: <History className="h-4 w-4" />,
  max_drawdown: <ShieldCheck className="h-4 w-4" />,
  avg_lots: <Crosshair className="h-4 w-4" />,
};

const COLOUR: Record<string, string> = {
  success: "text-success",
  warning: "text-warning",
  danger: "text-danger",
  info: "text-info",
};

const LIST_CONTROLS: [CausalList, string, (v: number) => string][] = [
  ["minHistory", `${k}min_history`, (v) => String(v)],
  ["window", `${k}window`, (v) => String(v)],
  ["maxRisk", `${k}max_risk`, (v) => `${v}%`],
  ["kellyMult", `${k}kelly_multiplier`, (v) => `${v.toFixed(2)}×`],
  ["fixedRisk", `${k}fixed_risk`, (v) => `${v}%`],
  ["fallback", `${k}fallback_stop`, (v) => `${v} pips`],
];

function CausalBody({ result, currency }: { result: Rec; currency: string }) {
  const tiles = coverageTiles(result, t);
  const rp = (result.replay ?? {}) as Rec;
  const sources = derived(rp).sources;
  return (
    <div className="space-y-4" data-testid="causal-body">
      <DataQualityStrip items={qualityItems(result, t)} />
      <div className="grid grid-cols-2 gap-3 xl:grid-cols-4" data-testid="causal-kpis">
        {causalKpis(result, currency, t).map((kpi) => (
          <div key={kpi.id} data-kpi={kpi.id}>
            <KpiCard
              label={kpi.label}
              value={kpi.value}
              hint={kpi.hint}
              tone={kpi.tone}
              icon={KPI_ICONS[kpi.id]}
            />
          </div>
        ))}
      </div>
      <div className="grid gap-4 xl:grid-cols-[1fr_2fr]">
        <ProfessionalSection
          testId="causal-diagnostic"
          title={t(`${k}diagnostic_title`)}
          subtitle={t(`${k}diagnostic_desc`)}
          aside={<StatusBadge state="warn">{t(`${k}diagnostic_only`)}</StatusBadge>}
        >
          <ValueRows rows={diagnosticRows(result, currency, t)} />
        </ProfessionalSection>
        <ProfessionalSection
          testId="causal-replay"
          title={t(`${k}replay_title`)}
          subtitle={t(`${k}replay_desc`)}
          aside={<StatusBadge state="good">{t(`${k}no_future_leak`)}</StatusBadge>}
        >
          <ProfessionalLineChart
            height={250}
            ariaLabel={t(`${k}equity_curve`)}
            series={[
              { label: t(`${k}equity_curve`), values: equityCurve(result), color: "#6366f1" },
            ]}
          />
        </ProfessionalSection>
      </div>
      {tiles ? (
        <ProfessionalSection
          testId="causal-coverage"
          title={t(`${k}stop_coverage_title`)}
          subtitle={t(`${k}stop_coverage_desc`)}
        >
          <div className="grid grid-cols-2 gap-2 xl:grid-cols-4">
            {tiles.map((tile) => (
              <div
                key={tile.id}
                className="rounded border border-border-subtle p-3"
                data-tile={tile.id}
              >
                <div className="text-[11px] text-text-muted">{tile.label}</div>
                <div className={`font-mono text-lg font-semibold ${COLOUR[tile.colour]}`}>
                  {tile.count}
                </div>
                <div className="text-[11px] text-text-muted">{tile.share}</div>
              </div>
            ))}
          </div>
        </ProfessionalSection>
      ) : null}
      <ProfessionalSection
        testId="causal-trace"
        title={t(`${k}trace_title`)}
        subtitle={t(`${k}trace_desc`)}
      >
        {sources.length ? (
          <div className="flex flex-wrap gap-2" data-testid="causal-sources">
            {sources.map(([source, n]) => (
              <span
                key={source}
                className="rounded-full bg-bg-hover px-2 py-0.5 font-mono text-[11px]"
              >
                {`${source}: ${n}`}
              </span>
            ))}
          </div>
        ) : null}
        <div className="overflow-x-auto">
          <table className="w-full text-xs" data-testid="causal-trace-table">
            <thead className="text-text-muted">
              <tr className="border-b border-border-subtle text-left">
                <th className="py-1.5 pr-2">#</th>
                <th className="py-1.5 pr-2">{t(`${k}history_count`)}</th>
                <th className="py-1.5 pr-2">{t(`${k}applied_fraction`)}</th>
                <th className="py-1.5 pr-2">{t(`${k}lots`)}</th>
                <th className="py-1.5 pr-2">{t(`${k}trade_profit`)}</th>
                <th className="py-1.5 pr-2">{t(`${k}equity`)}</th>
                <th className="py-1.5">{t(`${k}risk_source`)}</th>
              </tr>
            </thead>
            <tbody className="font-mono">
              {traceRows(result, currency).map((r, i) => (
                <tr key={i} className="border-b border-border-subtle last:border-0">
                  <td className="py-1 pr-2">{r.index}</td>
                  <td className="py-1 pr-2">{r.history}</td>
                  <td className="py-1 pr-2">{r.fraction}</td>
                  <td className="py-1 pr-2">{r.lots}</td>
                  <td className={`py-1 pr-2 ${r.profitGood ? "text-success" : "text-danger"}`}>
                    {r.profit}
                  </td>
                  <td className="py-1 pr-2">{r.equity}</td>
                  <td className="py-1">{r.source}</td>
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      </ProfessionalSection>
      <MethodNotes result={result} />
    </div>
  );
}

export function CausalPositioningPage() {
  const scope = useAnalysisScope();
  const basis = useAnalysisBasis();
  const epoch = useMutationEpoch();
  const [controls, setControls] = useState<CausalControls>(INITIAL_CONTROLS);
  const initialBalance = basis.initialBalance;
  const keyValues = causalKeyValues(controls, initialBalance);
  const resource = useAnalysisResource<Rec>(
    "professional-causal-positioning",
    async (at) =>
      (await commandApi.professionalCausalPositioning(
        causalParams(
          { accountId: at.accountId, projectId: at.projectId, filter: at.filter },
          controls,
          initialBalance,
        ),
      )) as Rec,
    {
      cacheKey: pageResourceKey("professional-causal-positioning", scope, keyValues, epoch),
      deps: keyValues,
    },
  );
  const enabled = enabledLists(controls);
  const modelLabel = (m: string) =>
    m === "kelly" ? "Kelly" : m === "optimal_f" ? "Optimal-f" : t(`${k}fixed_fractional`);
  return (
    <div className="space-y-4" data-testid="causal-positioning-page">
      <section className="space-y-3 rounded-lg border border-indigo-500/30 bg-indigo-500/5 p-4">
        <div>
          <h3 className="text-sm font-semibold">{t(`${k}control_title`)}</h3>
          <p className="text-xs text-text-muted">{t(`${k}control_desc`)}</p>
        </div>
        <div className="flex flex-wrap items-end gap-3">
          <label className="flex min-w-[130px] flex-col gap-1">
            <span className="text-xs text-text-muted">{t(`${k}model`)}</span>
            <ProfessionalSwitch
              value={controls.model}
              ariaLabel={t(`${k}model`)}
              onChange={(m) => setControls((c) => chooseModel(c, m))}
              options={CAUSAL_MODELS.map((m) => ({ value: m, label: modelLabel(m) }))}
            />
          </label>
          <label className="flex min-w-[130px] flex-col gap-1">
            <span className="text-xs text-text-muted">{t(`${k}replay_mode`)}</span>
            <ProfessionalSwitch
              value={controls.mode}
              ariaLabel={t(`${k}replay_mode`)}
              onChange={(mode) => setControls((c) => ({ ...c, mode }))}
              options={CAUSAL_MODES.map((m) => ({ value: m, label: t(`${k}${m}`) }))}
            />
          </label>
          {LIST_CONTROLS.map(([list, key, show]) => (
            <ProfessionalSelect
              key={list}
              id={list}
              label={t(key)}
              value={controls[list]}
              options={CAUSAL_LISTS[list].map((v) => ({ value: v, label: show(v) }))}
              disabled={!enabled[list]}
              onChange={(v) => setControls((c) => ({ ...c, [list]: v }))}
            />
          ))}
        </div>
      </section>
      <ProfessionalDataState
        resource={resource}
        loadingText={t(`${k}loading`)}
        failedTitle={t(`${k}failed`)}
        emptyTitle={t(`${k}empty_title`)}
        emptyDescription={t(`${k}empty_desc`)}
        qualityLabel={t(`${k}quality_label`)}
        qualityDetail={t(`${k}quality_detail`)}
        render={(result) => <CausalBody result={result} currency={scope.currency} />}
      />
    </div>
  );
}
