// The equity-control tab: rules that skip or shrink trades after losses, simulated on the
// selection's own trades beside the unchanged result, with presets kept by the engine.
import { ArrowRight, FlaskConical, RefreshCw, Save, ShieldCheck, Trash2 } from "lucide-react";
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router-dom";
import { commandApi } from "../../api/commandApi";
import {
  AnalysisNotice,
  AnalysisPageFrame,
  KpiCard,
  useAnalysisResource,
} from "../../components/analysis";
import { cx } from "../../components/analysis/cx";
import { ValueAxis } from "../../components/charts/ValueAxis";
import { useAnalysisBasis } from "../../stores/analysisBasis";
import { usePageWiring } from "../analysisPage";
import {
  InsightBadge,
  InsightField,
  standingInsightFrame,
  InsightSection,
  insightButtonClass,
  insightInputClass,
} from "../insights-kit";
import { ErrorBanner, obj, useRecordList, type Obj } from "../insight-figures";
import {
  CURVE_H,
  CURVE_W,
  MA_MULTIPLIERS,
  RULES,
  alertText,
  baselineKpis,
  canSaveName,
  combinedKpis,
  curveDomain,
  curvePaths,
  enabledRules,
  initialStates,
  presetNameTaken,
  presetsOf,
  ruleRows,
  simulationKey,
  statesFromPreset,
  toggled,
  withParam,
  type Kpi,
  type Preset,
  type Rule,
  type RuleState,
} from "./equityControlModel";

function Kpis({ items, cols, testId }: { items: Kpi[]; cols: string; testId: string }) {
  return (
    <div className={`grid gap-3 ${cols}`} data-testid={testId}>
      {items.map((k) => (
        <div key={k.id} data-kpi={k.id}>
          <KpiCard size="sm" label={k.label} value={k.value} tone={k.tone} hint={k.hint} />
        </div>
      ))}
    </div>
  );
}

function Curves({ r }: { r: Obj }) {
  const { t } = useTranslation();
  const paths = curvePaths(r.baseline_curve, obj(r.combined).equity_curve);
  const domain = curveDomain(r.baseline_curve, obj(r.combined).equity_curve);
  if (!paths || !domain) return null;
  return (
    <div className="mt-3" data-testid="equity-curves">
      <div className="mb-1 flex gap-4 text-xs text-text-muted">
        <span className="flex items-center gap-1">
          <span className="inline-block h-2 w-2 rounded-full bg-text-muted" />
          {t("insights_plus.equity.curve_baseline")}
        </span>
        <span className="flex items-center gap-1">
          <span className="inline-block h-2 w-2 rounded-full bg-accent" />
          {t("insights_plus.equity.curve_applied")}
        </span>
      </div>
      <ValueAxis
        domain={domain}
        kind="money"
        heightClass="h-48"
        viewBox={[CURVE_W, CURVE_H]}
        testId="equity-curves-axis"
        drawingClassName="text-text-muted"
      >
        <polyline
          points={paths.baseline}
          fill="none"
          stroke="currentColor"
          strokeWidth={1}
          opacity={0.4}
          vectorEffect="non-scaling-stroke"
        />
        <polyline
          points={paths.applied}
          fill="none"
          stroke="#3b82f6"
          strokeWidth={1.5}
          vectorEffect="non-scaling-stroke"
        />
      </ValueAxis>
    </div>
  );
}

function Result({ r }: { r: Obj }) {
  const { t } = useTranslation();
  const combined = r.combined && typeof r.combined === "object" ? obj(r.combined) : null;
  const rows = ruleRows(r, t);
  const k = (id: string) => t(`insights_plus.equity.${id}`);
  return (
    <div className="space-y-4" data-testid="equity-result">
      {(Array.isArray(r.alerts) ? r.alerts : []).map((a, i) => (
        <div key={i} className="rounded border border-accent/30 bg-accent/10 px-3 py-2 text-sm">
          💡 {alertText(a, t)}
        </div>
      ))}
      <Kpis items={baselineKpis(r, t)} cols="grid-cols-2 md:grid-cols-4" testId="equity-baseline" />
      <p className="text-xs text-text-muted">{k("metric_basis_note")}</p>
      {combined ? (
        <InsightSection title={k("combined_title")} hint={k("combined_hint")}>
          <Kpis
            items={combinedKpis(combined, t)}
            cols="grid-cols-2 md:grid-cols-3 xl:grid-cols-6"
            testId="equity-combined"
          />
          <Curves r={r} />
        </InsightSection>
      ) : null}
      <InsightSection title={k("single_title")}>
        <div className="overflow-x-auto">
          <table className="w-full text-xs" data-testid="equity-rules-table">
            <thead className="text-text-muted">
              <tr>
                {["col_rule", "col_skipped", "col_reduced", "col_avg_multiplier", "col_net_change"]
                  .concat(["col_dd_change", "col_sharpe_change", "col_calmar_change"])
                  .map((c, i) => (
                    <th key={c} className={cx("py-1 font-normal", i ? "text-right" : "text-left")}>
                      {k(c)}
                    </th>
                  ))}
              </tr>
            </thead>
            <tbody>
              {rows.map((row, i) => (
                <tr key={i} className="border-t border-border-subtle" data-rule={row.id}>
                  <td className="py-1">{row.label}</td>
                  <td className="py-1 text-right font-mono">{row.skipped}</td>
                  <td className="py-1 text-right font-mono">{row.reduced}</td>
                  <td className="py-1 text-right font-mono">{row.avgMultiplier}</td>
                  <td className={cx("py-1 text-right font-mono", row.netClass)}>{row.net}</td>
                  <td className={cx("py-1 text-right font-mono", row.ddClass)}>{row.dd}</td>
                  <td className={cx("py-1 text-right font-mono", row.sharpeClass)}>{row.sharpe}</td>
                  <td className={cx("py-1 text-right font-mono", row.calmarClass)}>{row.calmar}</td>
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      </InsightSection>
    </div>
  );
}

function RuleCard({
  state,
  onToggle,
  onParam,
}: {
  state: RuleState;
  onToggle: () => void;
  onParam: (key: string, text: string) => void;
}) {
  const { t } = useTranslation();
  const rule = RULES.find((r) => r.id === state.id)!;
  const base = `insights_plus.equity.rules.${rule.id}`;
  return (
    <div
      className={cx(
        "rounded border p-3",
        state.enabled ? "border-accent/40 bg-accent/5" : "border-border-subtle opacity-60",
      )}
      data-rule-card={rule.id}
    >
      <label className="flex items-center gap-2 text-sm font-medium">
        <input type="checkbox" checked={state.enabled} onChange={onToggle} />
        {t(`${base}.label`)}
      </label>
      <p className="mb-2 mt-1 text-xs text-text-muted">{t(`${base}.desc`)}</p>
      <div className="grid grid-cols-2 gap-2">
        {rule.params.map((p) => (
          <InsightField key={p.key} label={t(`${base}.params.${p.key}`)}>
            {p.key === "risk_multiplier" ? (
              <select
                className={insightInputClass}
                value={String(state.params[p.key] ?? p.value)}
                onChange={(e) => onParam(p.key, e.target.value)}
              >
                {MA_MULTIPLIERS.map(([m, key]) => (
                  <option key={key} value={String(m)}>
                    {t(`insights_plus.equity.ma_multiplier.${key}`)}
                  </option>
                ))}
              </select>
            ) : (
              <input
                type="number"
                step={p.step}
                className={insightInputClass}
                value={String(state.params[p.key] ?? p.value)}
                onChange={(e) => onParam(p.key, e.target.value)}
                data-param={`${rule.id}.${p.key}`}
              />
            )}
          </InsightField>
        ))}
      </div>
    </div>
  );
}

export function EquityControlPage() {
  const { t } = useTranslation();
  const wiring = usePageWiring();
  const ready = wiring.engineReady;
  const basis = useAnalysisBasis();
  const navigate = useNavigate();
  const [states, setStates] = useState<RuleState[]>(initialStates);
  const [applied, setApplied] = useState<Rule[]>(() => enabledRules(initialStates()));
  const [modified, setModified] = useState(false);
  const [name, setName] = useState("");
  const [attempt, setAttempt] = useState(0);

  const sim = useAnalysisResource<Obj>(
    "insights-equity-control",
    (s) =>
      commandApi.equityControlSimulate(
        basis.initialBalance,
        applied,
        s.accountId,
        s.projectId,
        s.filter,
      ) as Promise<Obj>,
    { deps: simulationKey(basis.initialBalance, applied), reloadDeps: [attempt] },
  );

  const presetList = useRecordList<Preset>(
    ready,
    () => commandApi.equityControlListPresets(),
    presetsOf,
  );
  const presets = presetList.items;

  const k = (id: string) => t(`insights_plus.equity.${id}`);
  const edit = (next: RuleState[]) => {
    setStates(next);
    setModified(true);
  };
  const simulate = () => {
    setModified(false);
    setApplied(enabledRules(states));
    setAttempt((n) => n + 1);
  };
  const nameTaken = presetNameTaken(name, presets);
  const save = () => {
    if (!canSaveName(name) || nameTaken) return;
    commandApi.equityControlSavePreset(name, enabledRules(states)).then(() => {
      setName("");
      presetList.reload();
    }, presetList.fail);
  };
  const loadPreset = (p: Preset) => edit(statesFromPreset(p));
  const deletePreset = (id: string) =>
    commandApi.equityControlDeletePreset(id).then(presetList.reload, presetList.fail);

  const quality = {
    label: k("quality_label"),
    level: "estimated" as const,
    detail: k("quality_detail"),
  };
  // The rules, presets and their notices stand while a simulation runs or fails.
  const before = (
    <>
      <div className="flex flex-wrap items-center justify-between gap-3 rounded border border-border-subtle bg-bg-surface p-4">
        <div className="flex items-center gap-3">
          <ShieldCheck className="text-success" size={22} />
          <div>
            <h2 className="text-base font-semibold">{k("header_title")}</h2>
            <p className="text-xs text-text-muted">{k("header_sub")}</p>
          </div>
        </div>
        <div className="flex flex-wrap items-center gap-2">
          <input
            className={cx(insightInputClass, "w-40 font-sans")}
            placeholder={k("preset_name_ph")}
            value={name}
            onChange={(e) => setName(e.target.value)}
            data-testid="equity-preset-name"
          />
          <button
            type="button"
            className={cx(insightButtonClass, "disabled:opacity-50")}
            disabled={!canSaveName(name) || nameTaken}
            onClick={save}
            data-testid="equity-save"
          >
            <Save size={14} />
            {k("save")}
          </button>
          {presets.length > 0 ? (
            <select
              className={cx(insightInputClass, "w-40 font-sans")}
              value=""
              onChange={(e) => {
                const p = presets.find((x) => x.id === e.target.value);
                if (p) loadPreset(p);
              }}
              data-testid="equity-preset-select"
            >
              <option value="">{k("load_preset")}</option>
              {presets.map((p) => (
                <option key={p.id} value={p.id}>
                  {p.name}
                </option>
              ))}
            </select>
          ) : null}
          <button
            type="button"
            className={insightButtonClass}
            onClick={simulate}
            data-testid="equity-simulate"
          >
            <RefreshCw size={14} className={sim.loading ? "animate-spin" : undefined} />
            {k("simulate")}
          </button>
        </div>
      </div>
      <div className="flex flex-wrap items-center justify-between gap-3 rounded border border-violet-500/30 bg-violet-500/10 p-3">
        <div className="flex items-start gap-2">
          <FlaskConical size={18} className="mt-0.5 text-violet-500" />
          <div>
            <div className="text-sm font-medium">{k("parameter_lab_open")}</div>
            <div className="text-xs text-text-muted">{k("parameter_lab_desc")}</div>
          </div>
        </div>
        <button
          type="button"
          className="flex items-center gap-1 rounded border border-violet-500/40 px-3 py-1.5 text-sm"
          onClick={() => navigate("/analysis/professional/parameter-lab")}
        >
          {k("parameter_lab_open")}
          <ArrowRight size={14} />
        </button>
      </div>
      {nameTaken ? (
        <p className="text-xs text-danger" role="alert" data-testid="equity-preset-taken">
          {t("insights_plus.equity.preset_name_taken", { name: name.trim() })}
        </p>
      ) : null}
      <ErrorBanner
        text={
          presetList.error && t("insights_plus.equity.preset_failed", { err: presetList.error })
        }
      />
      {modified ? (
        <AnalysisNotice tone="info" title={k("dirty_title")}>
          {k("dirty_body")}
        </AnalysisNotice>
      ) : null}
      {presets.length > 0 ? (
        <div className="flex flex-wrap gap-2" data-testid="equity-presets">
          {presets.map((p) => (
            <InsightBadge key={p.id} tone="info">
              <button type="button" onClick={() => loadPreset(p)}>
                {p.name}
              </button>
              <button
                type="button"
                className="opacity-50 hover:opacity-100"
                onClick={() => deletePreset(p.id)}
                aria-label={t("common.delete")}
                data-preset-delete={p.id}
              >
                <Trash2 size={11} />
              </button>
            </InsightBadge>
          ))}
        </div>
      ) : null}
      <InsightSection title={k("rules_title")} hint={k("rules_hint")}>
        <div className="grid gap-3 lg:grid-cols-2">
          {states.map((s) => (
            <RuleCard
              key={s.id}
              state={s}
              onToggle={() => edit(toggled(states, s.id))}
              onParam={(key, text) => edit(withParam(states, s.id, key, text))}
            />
          ))}
        </div>
      </InsightSection>
    </>
  );
  return (
    <AnalysisPageFrame<Obj>
      {...standingInsightFrame<Obj>({
        testId: "equity-control-page",
        noScope: t("insights_plus.equity.empty_no_scope"),
        insufficient: k("empty_start"),
        quality,
      })(wiring, sim)}
      loadingText={k("simulating")}
      before={before}
    >
      {(r) => <Result r={r} />}
    </AnalysisPageFrame>
  );
}
