// The what-if page: the selection's trades replayed under a scenario of filters and rules (or
// the presets side by side), run in the background when the trader asks.
import { useEffect, useMemo, useState } from "react";
import { AnalysisNotice, AnalysisPageFrame, Button, GlossaryTerm } from "../../components/analysis";
import { TaskRunState, useBackgroundTask } from "../../features/background-task";
import { t } from "../../i18n";
import { useConversionReady } from "../../i18n/useConversionReady";
import { shownText } from "../../i18n/zhHant";
import { useAnalysisBasis } from "../../stores/analysisBasis";
import { canonicalJson, readInstantResource } from "../../lib/instant-resource";
import { usePageWiring } from "../analysisPage";
import { FilterPanel, RulesPanel, ScenarioPanel } from "./WhatIfForm";
import { Comparison, Details, HeadlineAndCurves } from "./WhatIfResults";
import {
  headlineResult,
  isComparison,
  qualityItems,
  readWhatIf,
  whatIfKey,
  type RunKind,
} from "./whatIfModel";
import {
  applyPreset,
  currentScenario,
  enabledRuleCount,
  initialForm,
  PRESETS,
  presetScenario,
  type Scenario,
  type WhatIfForm,
} from "./whatIfScenario";

export function WhatIfPage() {
  const wiring = usePageWiring();
  const { scope } = wiring;
  const basis = useAnalysisBasis();
  const [form, setFormState] = useState<WhatIfForm>(() =>
    initialForm(t("whatif.default_scenario_name")),
  );
  // A text field's value is out of the Traditional converter's reach: the untouched default name
  // is converted here once the converter has loaded, so a Traditional page shows it in its script.
  const converted = useConversionReady();
  useEffect(() => {
    if (!converted) return;
    const name = t("whatif.default_scenario_name");
    setFormState((f) => (f.name === name ? { ...f, name: shownText(name) } : f));
  }, [converted]);
  const [runKind, setRunKind] = useState<RunKind>("single");
  const scenario = useMemo(() => currentScenario(form, t("whatif.default_scenario_name")), [form]);
  const presets = useMemo(() => PRESETS.map((p) => presetScenario(p, t)), []);
  const keyOf = (kind: RunKind, scenarios: Scenario | Scenario[]) =>
    whatIfKey(kind, basis.scopeKey, scope, basis.initialBalance, scenarios);
  const task = useBackgroundTask({
    kind: "whatif",
    resultKey: keyOf("single", scenario),
    firstPollMs: 500,
    pollMs: 500,
    useSummary: true,
    cancelOnLeave: false,
    failureText: t("whatif.task_failed"),
    missingResultText: t("whatif.no_result"),
    startingMessage: t("whatif.starting"),
    cancelRequestedMessage: t("whatif.cancel_requested"),
  });
  const view = useMemo(() => readWhatIf(task.result), [task.result]);
  // After a comparison the headline stays with the form's scenario: its own stored result.
  const singleKey = keyOf("single", scenario);
  const singleKeyText = canonicalJson(singleKey);
  const headline = useMemo(() => {
    const stored = isComparison(task.result)
      ? readInstantResource<Record<string, unknown>>(singleKey)?.data
      : null;
    return headlineResult(task.result, stored && typeof stored === "object" ? stored : null);
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [task.result, singleKeyText]);
  const headView = useMemo(() => readWhatIf(headline), [headline]);
  const comparing = isComparison(task.result);
  const setForm = (update: (f: WhatIfForm) => WhatIfForm) => setFormState(update);
  const run = (kind: RunKind) => {
    if (!scope.hasScope) return;
    setRunKind(kind);
    const transforms = kind === "single" ? [scenario] : presets;
    void task.start(
      { ...scope.taskParams, transforms, initial_balance: basis.initialBalance },
      keyOf(kind, kind === "single" ? scenario : presets),
    );
  };
  const canRun = scope.hasScope;
  const H = 360;

  // The form, the run's progress and the comparison and details below the headline stand in
  // every state; without a selection the form stays, idle.
  return (
    <AnalysisPageFrame<{
      headline: Record<string, unknown>;
      headView: NonNullable<typeof headView>;
    }>
      scope={scope}
      // A failed run shows over any older result.
      resource={{
        data: headline && headView?.hasCurves ? { headline, headView } : null,
        error: task.error,
      }}
      pending={task.running && !task.error && !(headline && headView?.hasCurves)}
      testId="whatif-page"
      chrome="always"
      noScope={{ within: "chrome", description: t("whatif.no_account") }}
      quality={{ basis: wiring.basis, items: qualityItems(enabledRuleCount(form), headView, t) }}
      before={
        <>
          <div className="flex flex-wrap justify-end gap-2">
            <Button
              variant="outline"
              onClick={() => run("presets")}
              disabled={!canRun || task.running}
              data-testid="whatif-compare"
            >
              {task.running && runKind === "presets"
                ? t("whatif.comparing")
                : t("whatif.compare_presets")}
            </Button>
            <Button
              onClick={() => run("single")}
              disabled={!canRun || task.running}
              data-testid="whatif-run"
            >
              {task.running && runKind === "single"
                ? t("whatif.analyzing")
                : t("whatif.run_scenario")}
            </Button>
          </div>
          <AnalysisNotice tone="info" title={t("whatif.notice_title")}>
            <GlossaryTerm slug="what-if">{t("whatif.term_whatif")}</GlossaryTerm>
            {t("whatif.notice_body1")}
            <GlossaryTerm slug="max-drawdown">{t("whatif.term_dd")}</GlossaryTerm>
            {t("whatif.notice_body2")}
            {basis.balanceLabel}
            {t("whatif.notice_body3")}
          </AnalysisNotice>
          <div className="grid gap-4 xl:grid-cols-3">
            <FilterPanel form={form} setForm={setForm} />
            <RulesPanel form={form} setForm={setForm} />
            <ScenarioPanel
              form={form}
              setForm={setForm}
              balanceLabel={basis.balanceLabel}
              running={task.running}
              single={runKind === "single"}
              canRun={canRun}
              onRun={() => run("single")}
              onCompare={() => run("presets")}
              onPreset={(p) => setFormState((f) => applyPreset(f, p, t))}
            />
          </div>
          <TaskRunState
            task={task}
            texts={{
              progressTitle: t("whatif.progress_title"),
              starting: t("whatif.starting"),
              cancel: t("whatif.cancel"),
              cancelledTitle: t("whatif.cancelled_title"),
              cancelledDesc: t("whatif.cancelled_desc"),
            }}
          />
        </>
      }
      placeStep={(step) => (
        <>
          {step}
          {view && comparing ? <Comparison view={view} /> : null}
          {headView ? <Details view={headView} /> : null}
        </>
      )}
      loadingText={t("whatif.loading")}
      errorTitle={t("whatif.failed")}
      errorAction={
        <Button onClick={() => run("single")} disabled={!canRun || task.running}>
          {t("whatif.rerun")}
        </Button>
      }
      emptyTitle={t("whatif.empty_title")}
      emptyDescription={comparing ? t("whatif.compare_keeps_form") : t("whatif.empty_desc")}
      heights={{ noScope: H, loading: H, error: 180, empty: H }}
    >
      {(r) => <HeadlineAndCurves result={r.headline} view={r.headView} />}
    </AnalysisPageFrame>
  );
}
