// The equity milestones: progress from the initial capital toward a target amount, the pace of a
// recent window and the date a straight line at that pace reaches the target. Typing changes
// nothing until "Refresh"; a new basis balance resets capital and target and loads again.
import { useEffect, useRef, useState } from "react";
import { CalendarCheck, CheckCircle2, Circle, Flag, RefreshCw, Target } from "lucide-react";
import { commandApi } from "../../api/commandApi";
import {
  AnalysisNotice,
  AnalysisPageFrame,
  Button,
  useAnalysisResource,
} from "../../components/analysis";
import { cx } from "../../components/analysis/cx";
import { NumberField, plainEdit } from "../../features/background-task";
import { t } from "../../i18n";
import { useAnalysisBasis } from "../../stores/analysisBasis";
import { useAnalysisScope } from "../../stores/analysisScope";
import { basisMoved } from "../discipline/disciplineModel";
import { qualityBasis } from "../qualityBasis";
import { IconPanel, KpiRow } from "../RetailParts";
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
  type PaceWindow,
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
            <div className="text-xs text-text-muted">{t("retail_milestones.current_to_goal")}</div>
            <div className="font-mono text-xl font-bold">
              <span data-testid="milestones-current">{p.current}</span>
              <span className="mx-1 text-text-muted">/</span>
              <span data-testid="milestones-goal">{p.goal}</span>
            </div>
          </div>
        </div>
        <div className="text-right">
          <div className="text-xs text-text-muted">{t("retail_milestones.to_go")}</div>
          <div
            className={cx("font-mono text-xl font-bold", p.reached && "text-success")}
            data-testid="milestones-to-go"
          >
            {p.reached ? t("retail_milestones.reached") : p.toGo}
          </div>
        </div>
      </div>
      <div>
        <div className="mb-1 flex justify-between text-xs text-text-muted">
          <span>{t("retail_milestones.progress")}</span>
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
      title={t("retail_milestones.milestones_title")}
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
              {t("retail_milestones.reached_at", { date: m.reachedAt })}
            </span>
          ) : null}
          {m.reached ? (
            <span className="ml-auto rounded-full bg-success/10 px-2 py-0.5 text-xs font-medium text-success">
              {t("retail_milestones.reached_badge")}
            </span>
          ) : null}
        </div>
      ))}
    </IconPanel>
  );
}

export function EquityMilestonesPage() {
  const scope = useAnalysisScope();
  const basis = useAnalysisBasis();
  const [fields, setFields] = useState<MilestoneFields>(() => startFields(basis.initialBalance));
  const [counter, setCounter] = useState(0);
  const [problem, setProblem] = useState<string | null>(null);
  const seen = useRef(basis.initialBalance);
  useEffect(() => {
    if (!basisMoved(seen.current, basis.initialBalance)) return;
    seen.current = basis.initialBalance;
    setFields((f) => ({ ...f, ...startFields(basis.initialBalance), period: f.period }));
    setProblem(null);
    setCounter((c) => c + 1);
  }, [basis.scopeKey, basis.initialBalance]);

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

  const refresh = () => {
    const why = fieldsProblem(fields, t);
    setProblem(why);
    if (!why) setCounter((c) => c + 1);
  };

  const before = (
    <>
      <AnalysisNotice tone="warn" title={t("retail_milestones.notice_title")}>
        {t("retail_milestones.notice_body")}
      </AnalysisNotice>
      <section className="kv-card flex flex-wrap items-end gap-3 p-4" data-testid="milestones-form">
        <NumberField
          label={t("retail_milestones.field_initial")}
          value={fields.initialBalance}
          onEdit={(text) => setFields((f) => ({ ...f, initialBalance: plainEdit(text) }))}
          testId="milestones-initial"
        />
        <NumberField
          label={t("retail_milestones.field_goal")}
          value={fields.goalAmount}
          onEdit={(text) => setFields((f) => ({ ...f, goalAmount: plainEdit(text) }))}
          testId="milestones-goal-field"
        />
        <label className="flex flex-col gap-1 text-xs text-text-muted">
          <span>{t("retail_milestones.field_window")}</span>
          <select
            className="kv-input rounded border border-border-default bg-bg-surface px-2 py-1 text-sm text-text-primary"
            value={fields.period}
            data-testid="milestones-window"
            onChange={(e) => {
              const period = e.target.value as PaceWindow;
              setFields((f) => ({ ...f, period }));
            }}
          >
            {WINDOWS.map((w) => (
              <option key={w} value={w}>
                {t(`retail_milestones.opt_${w}`)}
              </option>
            ))}
          </select>
        </label>
        <Button onClick={refresh} data-testid="milestones-refresh">
          <RefreshCw className="h-4 w-4" />
          {t("retail_milestones.refresh")}
        </Button>
        {problem ? (
          <p className="text-xs text-danger" role="alert" data-testid="milestones-problem">
            {problem}
          </p>
        ) : null}
      </section>
    </>
  );

  return (
    <AnalysisPageFrame
      scope={scope}
      resource={resource}
      chrome="always"
      noScope={{ title: t("retail_milestones.empty_no_scope") }}
      loadingText={t("retail_milestones.loading")}
      errorTitle={t("retail_milestones.fail_title")}
      isEmpty={(r) => r.available !== true}
      emptyTitle={t("retail_milestones.no_data_title")}
      emptyDescription={t("retail_milestones.no_data_hint")}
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
