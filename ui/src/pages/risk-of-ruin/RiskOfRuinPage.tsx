// The risk-of-ruin page: the chance that the selection's trades, at a chosen risk per trade, reach
// the ruin floor before the target, computed when the trader asks.
import { useEffect, useMemo, useState } from "react";
import { commandApi } from "../../api/commandApi";
import type { RiskOfRuinReply } from "../../api/decode";
import {
  AnalysisNotice,
  AnalysisPageFrame,
  Button,
  ErrorState,
  GlossaryTerm,
  KpiCard,
} from "../../components/analysis";
import { NumberField } from "../../features/background-task";
import { diagnoseRiskOfRuin, StrategyDiagnosisPanel } from "../../features/strategy-diagnosis";
import { errorText } from "../../errors/errorText";
import { t } from "../../i18n";
import { useAnalysisBasis } from "../../stores/analysisBasis";
import { usePageWiring } from "../analysisPage";
import { ActionTimeout, useActionRuns, useKeyedAnswer, withTimeout } from "../useActionRuns";
import {
  editField,
  fieldsProblem,
  finalStats,
  headlineKpis,
  heatmap,
  minStats,
  N_SIMULATIONS,
  qualityItems,
  rorKey,
  sampleKpis,
  startFields,
  sweepRows,
  TIMEOUT_MS,
  unavailableText,
  zeroExplanation,
  type ChipTone,
  type Kpi,
  type RorFields,
} from "./riskOfRuinModel";

type Obj = Record<string, unknown>;

const CHIP: Record<ChipTone, string> = {
  danger: "bg-danger/15 text-danger",
  warning: "bg-warning/15 text-warning",
  accent: "bg-accent/15 text-accent",
  success: "bg-success/15 text-success",
  none: "text-text-muted",
};

const FIELDS: { id: keyof RorFields; key: string; step?: number }[] = [
  { id: "initialBalance", key: "risk_of_ruin.f_initial" },
  { id: "targetBalance", key: "risk_of_ruin.f_target" },
  { id: "riskPct", key: "risk_of_ruin.f_risk", step: 0.1 },
  { id: "ruinFloorPct", key: "risk_of_ruin.f_ruin", step: 1 },
  { id: "horizon", key: "risk_of_ruin.f_horizon" },
];

function Cards({ items, cols, testId }: { items: Kpi[]; cols: string; testId: string }) {
  return (
    <div className={`grid gap-3 ${cols}`} data-testid={testId}>
      {items.map((k) => (
        <div key={k.id} data-kpi={k.id}>
          <KpiCard size="sm" label={k.label} value={k.value} variant={k.variant} hint={k.hint} />
        </div>
      ))}
    </div>
  );
}

function Section({
  title,
  note,
  children,
}: {
  title: string;
  note?: string;
  children: React.ReactNode;
}) {
  return (
    <section className="kv-card space-y-3 p-4">
      <div>
        <h3 className="text-sm font-semibold">{title}</h3>
        {note ? <p className="text-xs text-text-muted">{note}</p> : null}
      </div>
      {children}
    </section>
  );
}

function Result({ result, fields }: { result: Obj; fields: RorFields }) {
  const diagnosis = useMemo(() => diagnoseRiskOfRuin(result), [result]);
  const zero = zeroExplanation(result);
  const heat = heatmap(result);
  const sweep = sweepRows(result, fields.riskPct, t);
  const finals = finalStats(result, t);
  const mins = minStats(result, t);
  return (
    <div className="space-y-4" data-testid="ror-result">
      <StrategyDiagnosisPanel items={diagnosis} />
      <Cards
        items={headlineKpis(result, fields.targetBalance, t)}
        cols="md:grid-cols-3"
        testId="ror-headline"
      />
      {zero ? (
        <AnalysisNotice tone="info" title={t("risk_of_ruin.zero_title")}>
          {zero}
        </AnalysisNotice>
      ) : null}
      <Section title={t("risk_of_ruin.hist_title")}>
        <Cards
          items={sampleKpis(result, t)}
          cols="grid-cols-2 md:grid-cols-4"
          testId="ror-sample"
        />
      </Section>
      {heat ? (
        <Section title={t("risk_of_ruin.heatmap_title")}>
          <div className="overflow-x-auto">
            <table className="w-full text-xs" data-testid="ror-heatmap">
              <thead className="text-text-muted">
                <tr>
                  <th className="py-1 text-left font-normal">
                    {t("risk_of_ruin.heatmap_horizon")}
                  </th>
                  {heat.risks.map((r, i) => (
                    <th key={i} className="py-1 text-center font-normal">
                      {r}
                    </th>
                  ))}
                </tr>
              </thead>
              <tbody>
                {heat.rows.map((row, i) => (
                  <tr key={i} className="border-t border-border-subtle">
                    <td className="py-1 font-mono">{row.horizon}</td>
                    {row.cells.map((c, j) => (
                      <td key={j} className="py-1 text-center">
                        <span className={`rounded px-1.5 py-0.5 font-mono ${CHIP[c.tone]}`}>
                          {c.text}
                        </span>
                      </td>
                    ))}
                  </tr>
                ))}
              </tbody>
            </table>
          </div>
        </Section>
      ) : null}
      <Section title={t("risk_of_ruin.sweep_title")} note={t("risk_of_ruin.sweep_note")}>
        <div className="overflow-x-auto">
          <table className="w-full text-xs" data-testid="ror-sweep">
            <thead className="text-text-muted">
              <tr>
                <th className="py-1 text-left font-normal">{t("risk_of_ruin.sweep_risk")}</th>
                <th className="py-1 text-right font-normal">{t("risk_of_ruin.sweep_mc")}</th>
                <th className="py-1 text-right font-normal">{t("risk_of_ruin.sweep_analytic")}</th>
                <th className="py-1 text-right font-normal">{t("risk_of_ruin.sweep_double")}</th>
                <th className="py-1 pl-4 text-left font-normal">{t("risk_of_ruin.sweep_read")}</th>
              </tr>
            </thead>
            <tbody>
              {sweep.map((row, i) => (
                <tr
                  key={i}
                  className={`border-t border-border-subtle ${row.current ? "bg-accent/10 font-semibold" : ""}`}
                  data-row={i}
                  data-current={row.current ? "true" : undefined}
                >
                  <td className="py-1 font-mono">
                    {row.risk}
                    {row.current ? <span className="ml-1 text-accent">◀</span> : null}
                  </td>
                  <td className={`py-1 text-right font-mono ${row.mcTone}`}>{row.mc}</td>
                  <td className="py-1 text-right font-mono">{row.analytic}</td>
                  <td className="py-1 text-right font-mono">{row.double}</td>
                  <td className="py-1 pl-4">{row.reading}</td>
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      </Section>
      {finals ? (
        <Section title={t("risk_of_ruin.final_dist_title")}>
          <Cards items={finals} cols="grid-cols-2 md:grid-cols-4" testId="ror-final-stats" />
        </Section>
      ) : null}
      {mins ? (
        <Section title={t("risk_of_ruin.min_dist_title")} note={t("risk_of_ruin.min_dist_note")}>
          <Cards items={mins} cols="md:grid-cols-3" testId="ror-min-stats" />
        </Section>
      ) : null}
    </div>
  );
}

export function RiskOfRuinPage() {
  const wiring = usePageWiring();
  const { scope, engineReady } = wiring;
  const basis = useAnalysisBasis();
  const [fields, setFields] = useState<RorFields>(() =>
    startFields(basis.initialBalance, basis.riskPct),
  );
  useEffect(() => {
    setFields((f) => ({
      ...startFields(basis.initialBalance, basis.riskPct),
      ruinFloorPct: f.ruinFloorPct,
      horizon: f.horizon,
    }));
  }, [basis.scopeKey, basis.initialBalance, basis.riskPct]);

  const runs = useActionRuns();
  const key = rorKey(basis.scopeKey, scope, fields);
  const [result, setResult] = useKeyedAnswer<RiskOfRuinReply>(key, () => {
    runs.drop();
    runs.setError(null);
  });

  const compute = () => {
    if (!scope.hasScope) return;
    const problem = fieldsProblem(fields, t);
    if (problem) {
      runs.drop();
      setResult(null);
      runs.setError(problem);
      return;
    }
    setResult(null);
    runs.run(
      key,
      () =>
        withTimeout(
          commandApi.computeRiskOfRuin(
            scope.accountId,
            scope.projectId,
            scope.filter,
            fields.initialBalance,
            fields.targetBalance,
            fields.riskPct,
            N_SIMULATIONS,
            fields.horizon,
            fields.ruinFloorPct,
          ),
          TIMEOUT_MS,
        ),
      (answer) => setResult(answer),
      (e) => {
        setResult(null);
        runs.setError(e instanceof ActionTimeout ? t("risk_of_ruin.timeout") : errorText(e));
      },
    );
  };

  // The answer (or its failure) stands in a column beside the fields.
  return (
    <AnalysisPageFrame<RiskOfRuinReply>
      scope={scope}
      resource={{ data: result, error: runs.error }}
      pending={runs.running}
      testId="risk-of-ruin-page"
      chrome="always"
      noScope={{ within: "box", description: t("risk_of_ruin.no_account") }}
      quality={{ basis: wiring.basis, items: qualityItems(result, fields.ruinFloorPct, t) }}
      before={
        <AnalysisNotice tone="warn" title={t("risk_of_ruin.notice_title")}>
          <GlossaryTerm slug="risk-of-ruin">{t("risk_of_ruin.term_ror")}</GlossaryTerm>
          {t("risk_of_ruin.notice_body", { balance: basis.balanceLabel })}
        </AnalysisNotice>
      }
      placeStep={(view, step) => (
        <div className="grid gap-4 lg:grid-cols-4">
          <section className="kv-card space-y-3 p-4" data-testid="ror-controls">
            <h3 className="text-sm font-semibold">{t("risk_of_ruin.params")}</h3>
            {FIELDS.map((f) => (
              <NumberField
                key={f.id}
                label={t(f.key)}
                value={fields[f.id]}
                step={f.step}
                onEdit={(text) => setFields((s) => ({ ...s, [f.id]: editField(text) }))}
                testId={`ror-${f.id}`}
              />
            ))}
            <Button
              className="w-full"
              onClick={compute}
              disabled={runs.running || !engineReady}
              data-testid="ror-compute"
            >
              {runs.running ? t("risk_of_ruin.computing") : t("risk_of_ruin.compute")}
            </Button>
          </section>
          <div className="lg:col-span-3">
            {step === "error" ? <div data-testid="ror-error">{view}</div> : view}
          </div>
        </div>
      )}
      loadingText={t("risk_of_ruin.loading")}
      errorTitle={t("risk_of_ruin.failed")}
      emptyTitle={t("risk_of_ruin.empty_title")}
      emptyDescription={t("risk_of_ruin.empty_desc")}
    >
      {(answer) =>
        answer.available !== true ? (
          <ErrorState
            title={t("risk_of_ruin.unavailable")}
            description={unavailableText(answer) || t("risk_of_ruin.unavailable_default")}
          />
        ) : (
          <Result result={answer} fields={fields} />
        )
      }
    </AnalysisPageFrame>
  );
}
