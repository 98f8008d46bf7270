// The daily risk budget: how often a daily loss limit, in per cent of the initial capital, was
// broken, with the last 30 trading days. Each accepted edit of a field loads at once and keys the
// cache; a value the engine cannot take is refused on the page without a call.
import { useEffect, useState } from "react";
import { AlertOctagon, CalendarDays } from "lucide-react";
import { commandApi } from "../../api/commandApi";
import { AnalysisPageFrame, useAnalysisResource } from "../../components/analysis";
import { cx } from "../../components/analysis/cx";
import { NumberField, plainEdit } from "../../features/background-task";
import { t } from "../../i18n";
import { useAnalysisBasis } from "../../stores/analysisBasis";
import { useAnalysisScope } from "../../stores/analysisScope";
import { qualityBasis } from "../qualityBasis";
import { IconPanel, KpiRow, ParamRow } from "../../components/retail/RetailParts";
import { objOf, TONE_TEXT, type Obj } from "../retailView";
import {
  dayRows,
  fieldsProblem,
  frequentBreaches,
  limitFormula,
  ratePct,
  riskKpis,
  startFields,
  statusTone,
  type DayStatus,
  type RiskFields,
} from "./dailyRiskModel";

import { formatFixed } from "../../lib/format";
const HEIGHTS = { noScope: 400, loading: 400, empty: 400 };

const PILL: Record<DayStatus, string> = {
  breach: "bg-danger/10 text-danger",
  loss: "bg-warning/10 text-warning",
  profit: "bg-success/10 text-success",
};

function DayTable({ result }: { result: Obj }) {
  const rows = dayRows(result, t);
  const th = "px-2 py-1.5 font-medium";
  return (
    <IconPanel
      icon={CalendarDays}
      iconClass="text-warning"
      title={
        <span className="flex flex-1 flex-wrap items-baseline justify-between gap-2">
          {t("daily_risk_budget.table_title")}
          <span className="text-xs font-normal text-text-muted">
            {t("daily_risk_budget.budget_usage_note")}
          </span>
        </span>
      }
      testId="daily-risk-table"
    >
      <div className="overflow-x-auto">
        <table className="w-full min-w-[820px] text-sm">
          <thead className="text-left text-xs text-text-muted">
            <tr>
              <th className={th}>{t("daily_risk_budget.th_date")}</th>
              <th className={th}>{t("daily_risk_budget.th_weekday")}</th>
              <th className={cx(th, "text-right")}>{t("daily_risk_budget.th_pnl")}</th>
              <th className={cx(th, "text-right")}>{t("daily_risk_budget.th_pct_initial")}</th>
              <th className={th}>{t("daily_risk_budget.th_budget_usage")}</th>
              <th className={th}>{t("daily_risk_budget.th_status")}</th>
            </tr>
          </thead>
          <tbody>
            {rows.map((r, i) => (
              <tr
                key={`${i}-${r.date}`}
                className="border-t border-border-subtle"
                data-day={r.date}
                data-status={r.status}
              >
                <td className="px-2 py-1.5 font-mono">{r.date}</td>
                <td className="px-2 py-1.5">{r.weekday}</td>
                <td className={cx("px-2 py-1.5 text-right font-mono", TONE_TEXT[r.pnlTone])}>
                  {r.pnl}
                </td>
                <td className={cx("px-2 py-1.5 text-right font-mono", TONE_TEXT[r.pctTone])}>
                  {r.pct}
                </td>
                <td className="px-2 py-1.5">
                  <div className="flex items-center gap-2">
                    <div className="h-2 w-32 rounded bg-bg-elevated">
                      <div
                        className={cx("h-2 rounded", r.barClass)}
                        style={{ width: `${r.bar}%` }}
                      />
                    </div>
                    <span className={cx("font-mono text-xs", TONE_TEXT[r.usageTone])} data-usage>
                      {r.usage}
                    </span>
                  </div>
                </td>
                <td className="px-2 py-1.5">
                  <span
                    className={cx("rounded-full px-2 py-0.5 text-xs font-medium", PILL[r.status])}
                    data-tone={statusTone(r.status)}
                  >
                    {t(`daily_risk_budget.status_${r.status}`)}
                  </span>
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
    </IconPanel>
  );
}

export function DailyRiskBudgetPage() {
  const scope = useAnalysisScope();
  const basis = useAnalysisBasis();
  const [fields, setFields] = useState<RiskFields>(() => startFields(basis.initialBalance));
  // The values last accepted: they key the cache and are what loads.
  const [sent, setSent] = useState<RiskFields>(fields);
  const [counter, setCounter] = useState(0);
  const problem = fieldsProblem(fields, t);
  useEffect(() => {
    if (!problem) setSent(fields);
  }, [fields, problem]);
  useEffect(() => {
    setFields((f) => ({ ...f, initialBalance: basis.initialBalance }));
  }, [basis.scopeKey, basis.initialBalance]);

  const resource = useAnalysisResource<Obj>(
    "retail-daily-risk",
    async (s) =>
      objOf(
        await commandApi.getDailyRiskBudget(
          s.accountId,
          s.projectId,
          s.filter,
          sent.dailyLossLimitPct,
          sent.initialBalance,
        ),
      ),
    { deps: [sent.dailyLossLimitPct, sent.initialBalance], reloadDeps: [counter] },
  );

  const form = (
    <ParamRow
      id="daily-risk"
      submitLabel={t("daily_risk_budget.refresh")}
      submitTestId="daily-risk-refresh"
      onSubmit={() => setCounter((c) => c + 1)}
      problem={problem}
      aside={
        resource.data?.available === true ? (
          <span className="font-mono text-xs text-text-muted" data-testid="daily-risk-formula">
            {limitFormula(resource.data, sent.initialBalance, t)}
          </span>
        ) : null
      }
    >
      <NumberField
        label={t("daily_risk_budget.field_initial")}
        value={fields.initialBalance}
        onEdit={(text) => setFields((f) => ({ ...f, initialBalance: plainEdit(text) }))}
        testId="daily-risk-initial"
      />
      <NumberField
        label={t("daily_risk_budget.field_limit")}
        value={fields.dailyLossLimitPct}
        step={0.5}
        onEdit={(text) => setFields((f) => ({ ...f, dailyLossLimitPct: plainEdit(text) }))}
        testId="daily-risk-limit"
      />
    </ParamRow>
  );

  return (
    <AnalysisPageFrame
      scope={scope}
      resource={resource}
      chrome="always"
      noScope={{ title: t("daily_risk_budget.empty_no_scope") }}
      loadingText={t("daily_risk_budget.loading")}
      errorTitle={t("daily_risk_budget.fail_title")}
      isEmpty={(r) => r.available !== true}
      emptyTitle={t("daily_risk_budget.insufficient")}
      emptyDescription={t("daily_risk_budget.insufficient_hint")}
      heights={HEIGHTS}
      quality={{
        basis: qualityBasis(basis),
        items: [
          {
            label: t("daily_risk_budget.quality_label"),
            level: "ok",
            detail: t("daily_risk_budget.quality_detail", {
              pct: Number.isFinite(fields.dailyLossLimitPct)
                ? formatFixed(fields.dailyLossLimitPct, 1)
                : "—",
            }),
          },
        ],
      }}
      before={form}
      testId="daily-risk-page"
    >
      {(result) => {
        const rate = objOf(result.stats).breach_rate;
        return (
          <>
            <KpiRow kpis={riskKpis(result, t)} testId="daily-risk-kpis" />
            {frequentBreaches(rate) ? (
              <div
                className="flex items-start gap-2 rounded border border-danger/30 bg-danger/5 p-3 text-sm text-danger"
                role="alert"
                data-testid="daily-risk-warning"
              >
                <AlertOctagon className="mt-0.5 h-4 w-4 shrink-0" />
                <p>
                  <strong>{t("daily_risk_budget.warning_title")}</strong>
                  {t("daily_risk_budget.warning_body", { pct: ratePct(rate) })}
                </p>
              </div>
            ) : null}
            <DayTable result={result} />
          </>
        );
      }}
    </AnalysisPageFrame>
  );
}
