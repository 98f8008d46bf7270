// The position-sizing page: the selection's trades replayed under one sizing model at a time, or
// every model side by side, run when the trader asks.
import { useEffect, useState } from "react";
import { useNavigate } from "react-router-dom";
import { commandApi } from "../../api/commandApi";
import {
  AnalysisNotice,
  AnalysisPageFrame,
  Button,
  ChartCard,
  KpiCard,
} from "../../components/analysis";
import { EquityCurveChart } from "../../components/charts";
import { ChoiceField, NumberField } from "../../features/background-task";
import { errorText } from "../../errors/errorText";
import { t } from "../../i18n";
import { useAnalysisBasis } from "../../stores/analysisBasis";
import { usePageWiring } from "../analysisPage";
import { useActionRuns, useKeyedAnswer } from "../useActionRuns";
import {
  compareKey,
  compareRows,
  editBalance,
  editParam,
  equityPoints,
  modelDefaults,
  modelDesc,
  modelName,
  MODELS,
  paramLabel,
  simulationKey,
  simulationKpis,
  START_MODEL,
  stopCoverage,
  warningText,
  type SizingParams,
} from "./positionSizingModel";

type Obj = Record<string, unknown>;
export const CAUSAL_ROUTE = "/analysis/professional/causal-positioning";

function StopCoverageSection({ result }: { result: Obj }) {
  const c = stopCoverage(result, t);
  if (!c) return null;
  return (
    <section className="kv-card space-y-3 p-4" data-testid="ps-stop-coverage">
      <div>
        <h3 className="text-sm font-semibold">{t("position_sizing.stop_coverage_title")}</h3>
        <p className="text-xs text-text-muted">{t("position_sizing.stop_coverage_desc")}</p>
      </div>
      <div className="grid grid-cols-2 gap-2 md:grid-cols-4">
        {c.tiles.map((tile) => (
          <div
            key={tile.id}
            className="rounded border border-border-subtle p-2"
            data-tile={tile.id}
          >
            <div className="text-[11px] text-text-muted">{tile.label}</div>
            <div className={`font-mono text-lg ${tile.tone}`}>{tile.value}</div>
          </div>
        ))}
      </div>
      <p className="text-xs text-text-muted" data-testid="ps-stop-total">
        {c.total}
      </p>
    </section>
  );
}

function SimulationResult({ result }: { result: Obj }) {
  const warning = warningText(result);
  return (
    <div className="space-y-4" data-testid="ps-result">
      {/* Two a row until there is room for four: a replayed balance can run to many digits. */}
      <div className="grid grid-cols-2 gap-3 2xl:grid-cols-4">
        {simulationKpis(result, t).map((k) => (
          <div key={k.id} data-kpi={k.id}>
            <KpiCard label={k.label} value={k.value} variant={k.variant} hint={k.hint} />
          </div>
        ))}
      </div>
      {result.ruined === true ? (
        <div
          className="rounded border border-danger/40 bg-danger/10 px-3 py-2 text-sm text-danger"
          role="alert"
          data-testid="ps-ruined"
        >
          {t("position_sizing.ruined_msg")}
        </div>
      ) : null}
      {warning ? (
        <div
          className="rounded border border-warning/40 bg-warning/10 px-3 py-2 text-sm text-warning"
          data-testid="ps-warning"
        >
          {warning}
        </div>
      ) : null}
      <StopCoverageSection result={result} />
      <ChartCard
        title={t("position_sizing.equity_curve")}
        subtitle={t("position_sizing.equity_curve_hint")}
      >
        <div data-testid="ps-equity-chart">
          <EquityCurveChart data={equityPoints(result)} height={400} sequenceMode />
        </div>
      </ChartCard>
    </div>
  );
}

function CompareTable({ answer }: { answer: unknown }) {
  const rows = compareRows(answer, t);
  return (
    <section className="kv-card space-y-2 p-4" data-testid="ps-compare">
      <h3 className="text-sm font-semibold">{t("position_sizing.compare_title")}</h3>
      <div className="overflow-x-auto">
        <table className="w-full text-xs">
          <thead className="text-text-muted">
            <tr>
              <th className="py-1 text-left font-normal">{t("position_sizing.col_model")}</th>
              <th className="py-1 text-right font-normal">{t("position_sizing.col_final")}</th>
              <th className="py-1 text-right font-normal">{t("position_sizing.col_return")}</th>
              <th className="py-1 text-right font-normal">{t("position_sizing.col_max_dd")}</th>
              <th className="py-1 text-center font-normal">{t("position_sizing.col_ruined")}</th>
            </tr>
          </thead>
          <tbody>
            {rows.map((r, i) => (
              <tr key={i} className="border-t border-border-subtle" data-row={i}>
                <td className="py-1">{r.model}</td>
                <td className="py-1 text-right font-mono">{r.final}</td>
                <td className={`py-1 text-right font-mono ${r.retTone}`}>{r.ret}</td>
                <td className="py-1 text-right font-mono">{r.maxDd}</td>
                <td className="py-1 text-center">
                  {r.ruined ? (
                    <span className="text-danger" aria-label={t("position_sizing.col_ruined")}>
                      ⚠
                    </span>
                  ) : (
                    "—"
                  )}
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
    </section>
  );
}

export function PositionSizingPage() {
  const wiring = usePageWiring();
  const { scope } = wiring;
  const basis = useAnalysisBasis();
  const navigate = useNavigate();
  const [model, setModel] = useState(START_MODEL);
  const [params, setParams] = useState<SizingParams>(() => modelDefaults(START_MODEL));
  const [balance, setBalance] = useState(basis.initialBalance);
  useEffect(() => setBalance(basis.initialBalance), [basis.scopeKey, basis.initialBalance]);

  const runs = useActionRuns();
  const simKey = simulationKey(basis.scopeKey, scope, model, params, balance);
  const cmpKey = compareKey(basis.scopeKey, scope, balance);
  const [result, setResult] = useKeyedAnswer<Obj>(simKey, () => {
    runs.drop();
    runs.setError(null);
  });
  const [comparison, setComparison] = useKeyedAnswer<unknown>(cmpKey);

  const simulate = () => {
    if (!scope.hasScope) return;
    runs.run(
      simKey,
      () =>
        commandApi.simulatePositionSizing(
          model,
          scope.accountId,
          scope.projectId,
          scope.filter,
          balance,
          params,
        ),
      (answer: Obj) => setResult(answer),
      (e) => {
        setResult(null);
        runs.setError(errorText(e));
      },
    );
  };
  const compareAll = () => {
    if (!scope.hasScope) return;
    runs.run(
      cmpKey,
      () =>
        commandApi.comparePositionSizingModels(
          scope.accountId,
          scope.projectId,
          scope.filter,
          balance,
        ),
      (answer: unknown) => setComparison(answer),
      (e) => {
        setComparison(null);
        runs.setError(errorText(e));
      },
    );
  };

  // The result (or its failure) stands in a column beside the controls, the comparison under it.
  return (
    <AnalysisPageFrame<Obj>
      scope={scope}
      resource={{ data: result, error: runs.error }}
      pending={false}
      testId="position-sizing-page"
      chrome="always"
      noScope={{ within: "box", description: t("position_sizing.no_account") }}
      quality={{
        basis: wiring.basis,
        items: [
          {
            label: t("position_sizing.quality_label"),
            level: "estimated",
            detail: t("position_sizing.quality_detail"),
          },
        ],
      }}
      before={
        <AnalysisNotice tone="warn" title={t("position_sizing.notice_title")}>
          {t("position_sizing.notice_body")}
        </AnalysisNotice>
      }
      placeStep={(view) => (
        <>
          <div className="kv-card flex flex-wrap items-center justify-between gap-3 p-4">
            <div>
              <div className="text-sm font-semibold">{t("position_sizing.causal_entry_title")}</div>
              <p className="text-xs text-text-muted">{t("position_sizing.causal_entry_desc")}</p>
            </div>
            <Button size="sm" variant="outline" onClick={() => navigate(CAUSAL_ROUTE)}>
              {t("position_sizing.causal_open")}
            </Button>
          </div>
          <div className="grid gap-4 lg:grid-cols-3">
            <section className="kv-card space-y-3 p-4" data-testid="ps-controls">
              <h3 className="text-sm font-semibold">{t("position_sizing.params_config")}</h3>
              <ChoiceField
                label={t("position_sizing.model_label")}
                value={model}
                options={MODELS.map((m) => ({ value: m.id, label: modelName(m.id, t) }))}
                onChange={(id) => {
                  setModel(id);
                  setParams(modelDefaults(id));
                }}
                testId="ps-model"
              />
              <p className="text-xs text-text-muted">{modelDesc(model, t)}</p>
              <NumberField
                label={t("position_sizing.initial_balance")}
                value={balance}
                onEdit={(text) => setBalance(editBalance(text, basis.initialBalance))}
                testId="ps-balance"
              />
              {Object.keys(params).map((k) => (
                <NumberField
                  key={`${model}:${k}`}
                  label={paramLabel(k, t)}
                  value={params[k]}
                  step={0.01}
                  onEdit={(text) => setParams((p) => ({ ...p, [k]: editParam(text) }))}
                  testId={`ps-param-${k}`}
                />
              ))}
              <div className="flex flex-col gap-2 pt-1">
                <Button onClick={simulate} disabled={runs.running} data-testid="ps-run">
                  {runs.running ? t("position_sizing.running") : t("position_sizing.run")}
                </Button>
                <Button
                  variant="outline"
                  onClick={compareAll}
                  disabled={runs.running}
                  data-testid="ps-compare-all"
                >
                  {t("position_sizing.compare_all_btn")}
                </Button>
              </div>
            </section>
            <div className="space-y-4 lg:col-span-2">
              {view}
              {comparison ? <CompareTable answer={comparison} /> : null}
            </div>
          </div>
        </>
      )}
      errorTitle={t("position_sizing.fail_title")}
      emptyTitle={t("position_sizing.empty_title")}
      emptyDescription={t("position_sizing.empty_desc")}
    >
      {(answer) => <SimulationResult result={answer} />}
    </AnalysisPageFrame>
  );
}
