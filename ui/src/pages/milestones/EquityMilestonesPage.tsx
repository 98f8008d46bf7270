// The equity milestones: progress from the initial capital toward a target amount, the pace of a
// recent window and the date a straight line at that pace reaches the target. Typing changes
// nothing until "Refresh"; a new basis balance resets capital and target and loads again.
import { CalendarCheck, CheckCircle2, Circle, Flag, Target } from "lucide-react";
import { commandApi } from "../../api/commandApi";
import { AnalysisNotice, AnalysisPageFrame, useAnalysisResource } from "../../components/analysis";
import { cx } from "../../components/analysis/cx";
import { ChoiceField, NumberField, plainEdit } from "../../features/background-task";
import { t } from "../../i18n";
import { useAnalysisScope } from "../../stores/analysisScope";
import { qualityBasis } from "../qualityBasis";
import { IconPanel, KpiRow, ParamRow } from "../../components/retail/RetailParts";
import { useBasisForm } from "../useBasisForm";
import { objOf, type Obj } from "../retailView";
import {
  fieldsProblem,
  milestoneRows,
  paceKpis,
  progressView,
  qualityItems,
  startFields,
  WINDOWS,
  type MilestoneFields,
} from "./milestonesModel";

const HEIGHTS = { noScope: 400, loading: 400, empty: 400 };

function Progress({ result }: { result: Obj }) {
  const p = progressView(result);
  return (
    <section className="kv-card space-y-3 p-4" data-testid="milestones-progress">
      <div className="flex items-start justify-between gap-4">
        <div className="flex items-start gap-3">
          <Target className="mt-1 h-6 w-6 text-accent" />
          <div>
            <div className="text-xs text-text-muted">{t("milestones.current_to_goal")}</div>
            <div className="font-mono text-xl font-bold">
              <span data-testid="milestones-current">{p.current}</span>
              <span className="mx-1 text-text-muted">/</span>
              <span data-testid="milestones-goal">{p.goal}</span>
            </div>
          </div>
        </div>
        <div className="text-right">
          <div className="text-xs text-text-muted">{t("milestones.to_go")}</div>
          <div
            className={cx("font-mono text-xl font-bold", p.reached && "text-success")}
            data-testid="milestones-to-go"
          >
            {p.reached ? t("milestones.reached") : p.toGo}
          </div>
        </div>
      </div>
      <div>
        <div className="mb-1 flex justify-between text-xs text-text-muted">
          <span>{t("milestones.progress")}</span>
          <span className="font-mono" data-testid="milestones-pct">
            {p.pct}
          </span>
        </div>
        <div className="h-2.5 rounded bg-bg-elevated">
          <div className="h-2.5 rounded bg-accent" style={{ width: `${p.bar}%` }} />
        </div>
      </div>
    </section>
  );
}

function Milestones({ result }: { result: Obj }) {
  const rows = milestoneRows(result);
  return (
    <IconPanel
      icon={Flag}
      iconClass="text-accent"
      title={t("milestones.milestones_title")}
      testId="milestones-list"
      className="space-y-2"
    >
      {rows.map((m, i) => (
        <div
          key={`${i}-${m.amount}`}
          className={cx(
            "flex items-center gap-3 rounded px-3 py-2 text-sm",
            m.reached ? "bg-success/10" : "bg-bg-elevated",
          )}
          data-milestone={i}
          data-reached={m.reached}
        >
          {m.reached ? (
            <CheckCircle2 className="h-4 w-4 text-success" />
          ) : (
            <Circle className="h-4 w-4 text-text-muted" />
          )}
          <span className="font-mono font-medium" data-amount>
            {m.amount}
          </span>
          {m.reachedAt ? (
            <span className="flex items-center gap-1 text-xs text-text-muted">
              <CalendarCheck className="h-3.5 w-3.5" />
              {t("milestones.reached_at", { date: m.reachedAt })}
            </span>
          ) : null}
          {m.reached ? (
            <span className="ml-auto rounded-full bg-success/10 px-2 py-0.5 text-xs font-medium text-success">
              {t("milestones.reached_badge")}
            </span>
          ) : null}
        </div>
      ))}
    </IconPanel>
  );
}

// A new basis balance opens the form again at it and twice it; the pace window stays.
const withBalance = (f: MilestoneFields, balance: number) => ({
  ...startFields(balance),
  period: f.period,
});

export function EquityMilestonesPage() {
  const scope = useAnalysisScope();
  const { basis, fields, setFields, counter, problem, submit } = useBasisForm(
    startFields,
    (f) => fieldsProblem(f, t),
    withBalance,
  );

  const resource = useAnalysisResource<Obj>(
    "retail-milestones",
    async (s) =>
      objOf(
        await commandApi.getEquityMilestones(
          s.accountId,
          s.projectId,
          s.filter,
          fields.initialBalance,
          fields.goalAmount,
          fields.period,
        ),
      ),
    { reloadDeps: [counter] },
  );

  const before = (
    <>
      <AnalysisNotice tone="warn" title={t("milestones.notice_title")}>
        {t("milestones.notice_body")}
      </AnalysisNotice>
      <ParamRow
        id="milestones"
        submitLabel={t("milestones.refresh")}
        submitTestId="milestones-refresh"
        onSubmit={submit}
        problem={problem}
      >
        <NumberField
          label={t("milestones.field_initial")}
          value={fields.initialBalance}
          onEdit={(text) => setFields((f) => ({ ...f, initialBalance: plainEdit(text) }))}
          testId="milestones-initial"
        />
        <NumberField
          label={t("milestones.field_goal")}
          value={fields.goalAmount}
          onEdit={(text) => setFields((f) => ({ ...f, goalAmount: plainEdit(text) }))}
          testId="milestones-goal-field"
        />
        <ChoiceField
          label={t("milestones.field_window")}
          value={fields.period}
          options={WINDOWS.map((w) => ({ value: w, label: t(`milestones.opt_${w}`) }))}
          onChange={(period) => setFields((f) => ({ ...f, period }))}
          testId="milestones-window"
        />
      </ParamRow>
    </>
  );

  return (
    <AnalysisPageFrame
      scope={scope}
      resource={resource}
      chrome="always"
      noScope={{ title: t("milestones.empty_no_scope") }}
      loadingText={t("milestones.loading")}
      errorTitle={t("milestones.fail_title")}
      isEmpty={(r) => r.available !== true}
      emptyTitle={t("milestones.no_data_title")}
      emptyDescription={t("milestones.no_data_hint")}
      heights={HEIGHTS}
      quality={{ basis: qualityBasis(basis), items: qualityItems(fields, t) }}
      before={before}
      testId="milestones-page"
    >
      {(result) => (
        <>
          <Progress result={result} />
          <KpiRow kpis={paceKpis(result, fields.period, t)} testId="milestones-kpis" />
          <Milestones result={result} />
        </>
      )}
    </AnalysisPageFrame>
  );
}
