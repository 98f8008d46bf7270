// The discipline scorecard: a 0-100 score with its letter grade and the weighted items behind
// it, for the capital, daily loss limit and weekend rule of the parameter panel. Typing changes
// nothing until "Recalculate"; a new basis balance resets the capital and loads again.
import { Award, RefreshCw } from "lucide-react";
import { commandApi } from "../../api/commandApi";
import {
  AnalysisPageFrame,
  Button,
  useAnalysisResource,
  type QualityItem,
} from "../../components/analysis";
import { cx } from "../../components/analysis/cx";
import { NumberField, plainEdit } from "../../features/background-task";
import { displayLocale, t } from "../../i18n";
import { useAnalysisScope } from "../../stores/analysisScope";
import { qualityBasis } from "../qualityBasis";
import { objOf, TONE_BAR, TONE_TEXT, type Obj } from "../retailView";
import { useBasisForm } from "../useBasisForm";
import {
  disciplineView,
  fieldsProblem,
  isInsufficient,
  qualityItems,
  startFields,
  TARGET_RISK_PCT,
  type DisciplineFields,
} from "./disciplineModel";

const HEIGHTS = { noScope: 400, loading: 400, empty: 400 };

function ScorePanel({ result }: { result: Obj }) {
  const view = disciplineView(result);
  return (
    <section className="kv-card space-y-4 p-5 lg:col-span-2" data-testid="discipline-score">
      <div className="flex items-start justify-between gap-4">
        <div>
          <div className="text-xs text-text-muted">{t("discipline.overall_score")}</div>
          <div className="mt-1 flex items-baseline gap-2">
            <span className="font-mono text-4xl font-bold" data-testid="discipline-overall">
              {view.score}
            </span>
            <span className="text-sm text-text-muted">{t("discipline.out_of_100")}</span>
          </div>
        </div>
        <div
          className={cx(
            "flex items-center gap-2 rounded-lg border border-border-subtle px-4 py-2",
            TONE_TEXT[view.grade.tone],
          )}
          data-testid="discipline-grade"
          data-tone={view.grade.tone}
        >
          <Award className="h-6 w-6" />
          <span className="font-mono text-3xl font-bold">{view.grade.letter}</span>
        </div>
      </div>
      <div className="h-3 rounded bg-bg-elevated">
        <div
          className={cx("h-3 rounded", TONE_BAR[view.scoreTone])}
          style={{ width: `${view.bar}%` }}
          data-testid="discipline-bar"
          data-tone={view.scoreTone}
        />
      </div>
    </section>
  );
}

function ParamsPanel({
  fields,
  setFields,
  onRecalculate,
  problem,
}: {
  fields: DisciplineFields;
  setFields: (f: (old: DisciplineFields) => DisciplineFields) => void;
  onRecalculate: () => void;
  problem: string | null;
}) {
  return (
    <section className="kv-card space-y-3 p-4" data-testid="discipline-params">
      <h3 className="text-sm font-semibold">{t("discipline.params_title")}</h3>
      <NumberField
        label={t("discipline.field_initial")}
        value={fields.initialBalance}
        onEdit={(text) => setFields((f) => ({ ...f, initialBalance: plainEdit(text) }))}
        testId="discipline-initial"
      />
      <NumberField
        label={t("discipline.field_limit")}
        value={fields.dailyLossLimitPct}
        step={0.5}
        onEdit={(text) => setFields((f) => ({ ...f, dailyLossLimitPct: plainEdit(text) }))}
        testId="discipline-limit"
      />
      <label className="flex items-center gap-2 text-xs">
        <input
          type="checkbox"
          checked={fields.allowWeekend}
          onChange={(e) => {
            const allowWeekend = e.target.checked;
            setFields((f) => ({ ...f, allowWeekend }));
          }}
          data-testid="discipline-weekend"
        />
        {t("discipline.allow_weekend")}
      </label>
      <Button className="w-full" onClick={onRecalculate} data-testid="discipline-recalculate">
        <RefreshCw className="h-4 w-4" />
        {t("discipline.recalculate")}
      </Button>
      {problem ? (
        <p className="text-xs text-danger" role="alert" data-testid="discipline-problem">
          {problem}
        </p>
      ) : null}
    </section>
  );
}

function ItemsPanel({ result }: { result: Obj }) {
  const { items } = disciplineView(result);
  return (
    <section className="kv-card space-y-4 p-4" data-testid="discipline-items">
      <h3 className="text-sm font-semibold">{t("discipline.items_title")}</h3>
      {items.map((item) => (
        <div key={item.key} className="space-y-1" data-item={item.key}>
          <div className="flex items-baseline justify-between gap-3 text-sm">
            <span className="font-medium">{item.label}</span>
            <span className="flex items-baseline gap-3">
              <span className="text-xs text-text-muted">
                {t("discipline.weight", { pct: item.weight })}
              </span>
              <span
                className={cx("font-mono font-semibold", TONE_TEXT[item.tone])}
                data-score
                data-tone={item.tone}
              >
                {item.score}
              </span>
            </span>
          </div>
          <div className="h-1.5 rounded bg-bg-elevated">
            <div
              className={cx("h-1.5 rounded", TONE_BAR[item.tone])}
              style={{ width: `${item.bar}%` }}
            />
          </div>
          <p className="text-xs text-text-muted">{item.detail}</p>
        </div>
      ))}
    </section>
  );
}

export function DisciplineScorecardPage() {
  const scope = useAnalysisScope();
  const { basis, fields, setFields, counter, problem, submit } = useBasisForm(startFields, (f) =>
    fieldsProblem(f, t),
  );

  const resource = useAnalysisResource<Obj>(
    "retail-discipline",
    async (s) =>
      objOf(
        await commandApi.getDisciplineScore(
          s.accountId,
          s.projectId,
          s.filter,
          TARGET_RISK_PCT,
          fields.initialBalance,
          fields.dailyLossLimitPct,
          fields.allowWeekend,
        ),
      ),
    { reloadDeps: [counter] },
  );

  const items: QualityItem[] = qualityItems(fields, displayLocale(), t);

  return (
    <AnalysisPageFrame
      scope={scope}
      resource={resource}
      noScope={{ title: t("discipline.empty_no_scope") }}
      loadingText={t("discipline.loading")}
      errorTitle={t("discipline.fail_title")}
      isEmpty={isInsufficient}
      emptyTitle={t("discipline.insufficient")}
      emptyDescription={t("discipline.insufficient_hint")}
      heights={HEIGHTS}
      quality={{ basis: qualityBasis(basis), items }}
      testId="discipline-page"
    >
      {(result) => (
        <>
          <div className="grid gap-4 lg:grid-cols-3">
            <ScorePanel result={result} />
            <ParamsPanel
              fields={fields}
              setFields={setFields}
              onRecalculate={submit}
              problem={problem}
            />
          </div>
          <ItemsPanel result={result} />
        </>
      )}
    </AnalysisPageFrame>
  );
}
