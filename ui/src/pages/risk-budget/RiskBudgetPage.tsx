// The risk-budget page: a background scan for the risk per trade that meets the trader's
// constraints on drawdown and ruin, with every candidate it tried.
import { useState } from "react";
import {
  AnalysisNotice,
  AnalysisPageFrame,
  Button,
  DataTable,
  EmptyState,
  ErrorState,
  figureColumn,
  NoAccountState,
  textColumn,
  type DataColumn,
} from "../../components/analysis";
import { useMutationEpoch } from "../../api/client";
import { NumberField, TaskProgressPanel, useBackgroundTask } from "../../features/background-task";
import { t } from "../../i18n";
import { isFiniteNumber, signClass } from "../../lib/format";
import { useAnalysisBasis } from "../../stores/analysisBasis";
import { useAnalysisScope } from "../../stores/analysisScope";
import { qualityBasis } from "../qualityBasis";
import {
  DataQualityStrip,
  MethodNotes,
  ProfessionalSection,
  StatusBadge,
} from "../../components/professional/ProfessionalParts";
import {
  moneyText,
  pctText,
  probabilityText,
  unavailableReasonText,
} from "../../components/professional/professionalFormat";
import {
  adaptiveNotice,
  candidates,
  editRbField,
  feasibleIntervals,
  RB_DEFAULTS,
  RB_FIELDS,
  riskBudgetInputProblem,
  riskBudgetKey,
  riskBudgetParams,
  statusBadge,
  violationText,
  type RbInputs,
} from "./riskBudgetModel";

type Obj = Record<string, unknown>;

function Figure({ label, value }: { label: string; value: string }) {
  return (
    <div className="rounded border border-border-subtle p-2">
      <div className="text-[11px] text-text-muted">{label}</div>
      <div className="font-mono text-sm">{value}</div>
    </div>
  );
}

function Recommendation({ result, currency }: { result: Obj; currency: string }) {
  if (result.recommendation_status === "feasible_range") {
    return (
      <div className="space-y-3" data-testid="rb-feasible">
        <div className="rounded border border-success/40 bg-success/5 p-3">
          <div className="text-xs text-text-muted">{t("risk_budget.neutral_recommendation")}</div>
          <div
            className="font-mono text-xl font-semibold text-success"
            data-testid="rb-recommended"
          >
            {pctText(result.recommended_risk_pct, 2)}
          </div>
          <p className="text-[11px] text-text-muted">{t("risk_budget.recommendation_explain")}</p>
        </div>
        <div className="grid gap-2 md:grid-cols-3">
          {feasibleIntervals(result, t).map((iv) => (
            <div
              key={iv.n}
              className="rounded border border-border-subtle p-2"
              data-interval={iv.n}
            >
              <div className="text-[11px] text-text-muted">
                {t("risk_budget.feasible_interval", { n: iv.n })}
              </div>
              <div className="font-mono text-sm">{iv.range}</div>
              <div className="text-[11px] text-text-muted">{iv.count}</div>
            </div>
          ))}
        </div>
      </div>
    );
  }
  const closest = (result.closest_candidate ?? null) as Obj | null;
  const violations = Array.isArray(closest?.violations) ? closest.violations : [];
  return (
    <div className="space-y-3" data-testid="rb-infeasible">
      <div>
        <div className="text-sm font-semibold">{t("risk_budget.no_feasible_title")}</div>
        <p className="text-xs text-text-muted">{t("risk_budget.no_feasible_desc")}</p>
      </div>
      {closest ? (
        <>
          <div className="grid grid-cols-2 gap-2 md:grid-cols-5">
            <Figure label={t("risk_budget.closest_risk")} value={pctText(closest.risk_pct, 2)} />
            <Figure label="P95 DD" value={pctText(closest.drawdown_p95, 1)} />
            <Figure
              label={t("risk_budget.ruin_probability")}
              value={probabilityText(closest.ruin_probability)}
            />
            <Figure
              label={t("risk_budget.oos_return")}
              value={pctText(closest.oos_return_pct, 1)}
            />
            <Figure
              label={t("risk_budget.median_final")}
              value={moneyText(closest.median_final, currency)}
            />
          </div>
          <div className="flex flex-wrap gap-2">
            {violations.map((v, i) => (
              <span
                key={i}
                className="rounded-full bg-danger/10 px-2 py-0.5 text-[11px] text-danger"
              >
                {violationText(v, result.constraints, t)}
              </span>
            ))}
          </div>
        </>
      ) : null}
    </div>
  );
}

type Candidate = ReturnType<typeof candidates>[number];

const candidateColumns = (currency: string): DataColumn<Candidate>[] => {
  const rb = (k: string) => t(`risk_budget.${k}`);
  const pct = (digits: number) => (v: unknown) => pctText(v, digits);
  const money = (v: unknown) => moneyText(v, currency);
  return [
    figureColumn("risk", rb("risk_pct"), (c) => c.risk_pct, pct(2)),
    figureColumn("p5", "P5", (c) => c.p5_final, money),
    figureColumn("p50", "P50", (c) => c.median_final, money),
    figureColumn("p95", "P95", (c) => c.p95_final, money),
    figureColumn("dd95", "P95 DD", (c) => c.drawdown_p95, pct(1)),
    figureColumn("ruin", rb("ruin_probability"), (c) => c.ruin_probability, probabilityText),
    figureColumn("oos_return", rb("oos_return"), (c) => c.oos_return_pct, pct(1), {
      cellClassName: (c) => signClass(c.oos_return_pct),
    }),
    figureColumn("oos_dd", rb("oos_dd"), (c) => c.oos_max_drawdown_pct, pct(1)),
    textColumn("status", rb("status"), (c) => rb(c.feasible === true ? "feasible" : "violated"), {
      cellClassName: (c) => (c.feasible === true ? "text-success" : "text-danger"),
    }),
  ];
};

function ResultView({
  result,
  running,
  currency,
}: {
  result: Obj;
  running: boolean;
  currency: string;
}) {
  if (result.available === false) {
    return (
      <EmptyState
        title={t("risk_budget.unavailable")}
        description={unavailableReasonText(
          result.unavailable_reason,
          t("risk_budget.empty_desc"),
          t,
        )}
      />
    );
  }
  const badge = statusBadge(result.recommendation_status, t);
  const notice = adaptiveNotice(result, t);
  const rows = candidates(result);
  return (
    <div className="space-y-4" data-testid="rb-result">
      <DataQualityStrip quality={result.data_quality} />
      {notice ? <AnalysisNotice tone="info">{notice}</AnalysisNotice> : null}
      <ProfessionalSection
        title={t("risk_budget.result_title")}
        subtitle={running ? t("risk_budget.previous_visible") : t("risk_budget.result_desc")}
        aside={<StatusBadge state={badge.state}>{badge.text}</StatusBadge>}
        testId="rb-result-section"
      >
        <Recommendation result={result} currency={currency} />
      </ProfessionalSection>
      <ProfessionalSection
        title={t("risk_budget.candidates_title")}
        subtitle={t("risk_budget.candidates_desc")}
      >
        <div className="overflow-x-auto">
          <DataTable
            testId="rb-candidates"
            rows={rows}
            rowKey={(_, i) => i}
            cellClassName="py-1 px-1"
            headCellClassName="py-1 px-1 font-normal"
            columns={candidateColumns(currency)}
          />
        </div>
      </ProfessionalSection>
      <MethodNotes result={result} />
    </div>
  );
}

export function RiskBudgetPage() {
  const scope = useAnalysisScope();
  const basis = useAnalysisBasis();
  const epoch = useMutationEpoch();
  const [inputs, setInputs] = useState<RbInputs>(RB_DEFAULTS);
  const task = useBackgroundTask({
    kind: "risk_budget",
    resultKey: riskBudgetKey(scope, basis.initialBalance, epoch),
    firstPollMs: 0,
    pollMs: 450,
    useSummary: false,
    cancelOnLeave: true,
    failureText: t("risk_budget.failed"),
    missingResultText: t("risk_budget.no_result"),
    startingMessage: t("risk_budget.starting"),
    cancelRequestedMessage: t("risk_budget.cancel_requested"),
  });

  const problem = riskBudgetInputProblem(inputs, t);
  const run = () => {
    if (!scope.hasScope || problem) return;
    void task.start(riskBudgetParams(inputs, scope, basis.initialBalance));
  };
  const minOf = (id: string, min?: number) => (id === "maxRiskPct" ? inputs.minRiskPct : min);
  const failed = task.error ? (
    <ErrorState title={t("risk_budget.failed")} description={task.error} />
  ) : null;
  // A result already shown stays while the next run works, and a failed run leaves it on screen
  // below its error.
  const none = !task.result;
  return (
    <AnalysisPageFrame
      scope={scope}
      resource={{ data: task.result, error: none ? task.error : null }}
      pending={none && task.running && !task.error}
      chrome="always"
      testId="risk-budget-page"
      noScope={{
        view: (
          <div data-testid="risk-budget-page">
            <NoAccountState description={t("risk_budget.shared.no_scope")} />
          </div>
        ),
      }}
      quality={{
        basis: qualityBasis(basis),
        items: [
          {
            label: t("risk_budget.quality_label"),
            level: "estimated",
            detail: t("risk_budget.quality_detail"),
          },
        ],
      }}
      before={
        <>
          <ProfessionalSection
            title={t("risk_budget.control_title")}
            subtitle={t("risk_budget.control_desc")}
            aside={
              <div className="flex gap-2">
                <Button onClick={run} disabled={task.running || !!problem} data-testid="rb-run">
                  {task.running ? t("risk_budget.running") : t("risk_budget.run")}
                </Button>
              </div>
            }
            testId="rb-controls"
          >
            <div className="flex flex-wrap gap-3">
              {RB_FIELDS.map((f) => (
                <NumberField
                  key={f.id}
                  label={t(f.labelKey)}
                  value={inputs[f.id]}
                  step={f.step}
                  min={minOf(f.id, f.min)}
                  max={f.max}
                  suffix={f.percent ? "%" : undefined}
                  onEdit={(text) => setInputs((s) => ({ ...s, [f.id]: editRbField(text) }))}
                  testId={`rb-${f.id}`}
                />
              ))}
            </div>
            {problem ? (
              <p className="mt-3 text-xs text-danger" role="alert" data-testid="rb-input-problem">
                {problem}
              </p>
            ) : null}
          </ProfessionalSection>
          {task.running || task.record ? (
            <TaskProgressPanel
              task={task}
              title={t("risk_budget.progress_title")}
              fallbackMessage={t("risk_budget.starting")}
              cancelLabel={t("risk_budget.cancel")}
            />
          ) : null}
          {task.phase === "cancelled" ? (
            <AnalysisNotice tone="neutral" title={t("risk_budget.cancelled_title")}>
              {t("risk_budget.cancelled_desc")}
            </AnalysisNotice>
          ) : null}
        </>
      }
      loadingView={null}
      errorTitle={t("risk_budget.failed")}
      emptyTitle={t("risk_budget.empty_title")}
      emptyDescription={t("risk_budget.empty_desc")}
    >
      {(result) => (
        <>
          {failed}
          <ResultView result={result} running={task.running} currency={scope.currency} />
        </>
      )}
    </AnalysisPageFrame>
  );
}
