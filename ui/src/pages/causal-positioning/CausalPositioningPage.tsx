// The causal sizing replay of the selection: every trade sized only from trades already closed,
// with the full-sample fraction beside it as a diagnostic, the stop-risk coverage and the last
// decisions of the replay.
import { useState, type ReactNode } from "react";
import { Crosshair, Gauge, History, ShieldCheck } from "lucide-react";
import {
  AnalysisPageFrame,
  type DataColumn,
  DataTable,
  textColumn,
  useAnalysisResource,
} from "../../components/analysis";
import { ChoiceField } from "../../features/background-task/NumberField";
import { commandApi } from "../../api/commandApi";
import type { Rec } from "../../api/decode/shape";
import { useMutationEpoch } from "../../api/client";
import { t } from "../../i18n";
import { useAnalysisScope } from "../../stores/analysisScope";
import { useAnalysisBasis } from "../../stores/analysisBasis";
import { usePageWiring } from "../analysisPage";
import { pageResourceKey } from "../resourceKey";
import {
  DataQualityStrip,
  MethodNotes,
  ProfessionalSection,
  ProfessionalControlPanel,
  ProfessionalKpiGrid,
  ProfessionalSwitch,
  StatusBadge,
  ValueRows,
} from "../../components/professional/ProfessionalParts";
import { professionalFrame } from "../../components/professional/professionalFrame";
import { ProfessionalLineChart } from "../../components/professional/ProfessionalCharts";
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
  modelName,
  qualityItems,
  sourceLabel,
  traceRows,
  type CausalControls,
  type CausalList,
  type TraceRow,
} from "./causalModel";

import { formatFixed } from "../../lib/format";
const k = "causal_positioning.";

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
  ["kellyMult", `${k}kelly_multiplier`, (v) => `${formatFixed(v, 2)}×`],
  ["fixedRisk", `${k}fixed_risk`, (v) => `${v}%`],
  ["fallback", `${k}fallback_stop`, (v) => `${v} pips`],
];

const TRACE_COLUMNS = (): DataColumn<TraceRow>[] => [
  textColumn("index", "#", (r) => r.index),
  textColumn("history", t(`${k}history_count`), (r) => r.history),
  textColumn("fraction", t(`${k}applied_fraction`), (r) => r.fraction),
  textColumn("lots", t(`${k}lots`), (r) => r.lots),
  textColumn("profit", t(`${k}trade_profit`), (r) => r.profit, {
    cellClassName: (r) => (r.profitGood ? "text-success" : "text-danger"),
  }),
  textColumn("equity", t(`${k}equity`), (r) => r.equity),
  textColumn("source", t(`${k}risk_source`), (r) => sourceLabel(r.source, t)),
];

function CausalBody({ result, currency }: { result: Rec; currency: string }) {
  const tiles = coverageTiles(result, t);
  const rp = (result.replay ?? {}) as Rec;
  const sources = derived(rp).sources;
  return (
    <div className="space-y-4" data-testid="causal-body">
      <DataQualityStrip items={qualityItems(result, t)} />
      <ProfessionalKpiGrid
        testId="causal-kpis"
        kpis={causalKpis(result, currency, t)}
        icons={KPI_ICONS}
      />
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
                {`${sourceLabel(source, t)}: ${n}`}
              </span>
            ))}
          </div>
        ) : null}
        <div className="overflow-x-auto">
          <DataTable
            testId="causal-trace-table"
            rows={traceRows(result, currency)}
            rowKey={(_, i) => i}
            sortable={false}
            columns={TRACE_COLUMNS()}
          />
        </div>
      </ProfessionalSection>
      <MethodNotes result={result} />
    </div>
  );
}

export function CausalPositioningPage() {
  const scope = useAnalysisScope();
  const wiring = usePageWiring();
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
  const modelLabel = (m: string) => modelName(m, t);
  return (
    <div className="space-y-4" data-testid="causal-positioning-page">
      <ProfessionalControlPanel title={t(`${k}control_title`)} description={t(`${k}control_desc`)}>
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
            <ChoiceField
              key={list}
              testId={`causal-${list}`}
              label={t(key)}
              value={controls[list]}
              options={CAUSAL_LISTS[list].map((v) => ({ value: v, label: show(v) }))}
              disabled={!enabled[list]}
              onChange={(v) => setControls((c) => ({ ...c, [list]: v }))}
            />
          ))}
        </div>
      </ProfessionalControlPanel>
      <AnalysisPageFrame {...professionalFrame<Rec>(k)(wiring, resource)}>
        {(result) => <CausalBody result={result} currency={scope.currency} />}
      </AnalysisPageFrame>
    </div>
  );
}
