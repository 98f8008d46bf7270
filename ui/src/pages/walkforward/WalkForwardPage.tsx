// The walk-forward page: the selection's history split into training and validation segments,
// run on demand.
import { useState } from "react";
import { commandApi } from "../../api/commandApi";
import type { WalkForwardPlusReply } from "../../api/decode";
import type { Rec } from "../../api/decode/shape";
import {
  AnalysisNotice,
  AnalysisPageFrame,
  Button,
  EmptyState,
  ErrorState,
  GlossaryTerm,
  LoadingState,
} from "../../components/analysis";
import { t } from "../../i18n";
import { useAnalysisBasis } from "../../stores/analysisBasis";
import { usePageWiring } from "../analysisPage";
import { useManualRun } from "../useManualRun";
import {
  clampField,
  modeHint,
  overallCards,
  RATIO_LIMITS,
  SEGMENT_LIMITS,
  segmentRows,
  stabilityCards,
  unavailableText,
  walkState,
  type StatCard,
  type Tone,
  type WalkMode,
} from "./walkForwardModel";

const k = "walkforward.";
const TONE: Record<Tone, string> = {
  success: "text-success",
  warning: "text-warning",
  danger: "text-danger",
};
const INPUT =
  "kv-input w-24 rounded border border-border-default bg-bg-surface px-2 py-1 text-sm text-text-primary";

function Stats({ cards, testId }: { cards: StatCard[]; testId: string }) {
  return (
    <div className="grid grid-cols-2 gap-3 md:grid-cols-4" data-testid={testId}>
      {cards.map((c) => (
        <div key={c.id} className="rounded border border-border-subtle p-3" data-stat={c.id}>
          <div className="text-xs text-text-muted">{c.label}</div>
          <div className={`font-mono text-lg ${c.tone ? TONE[c.tone] : ""}`} data-value>
            {c.value}
          </div>
          {c.hint ? <div className="text-[10px] text-text-muted">{c.hint}</div> : null}
        </div>
      ))}
    </div>
  );
}

function Result({ result }: { result: Rec }) {
  const overall = overallCards(result, t);
  const stability = stabilityCards(result, t);
  const rows = segmentRows(result);
  const cols = [
    "col_seg",
    "col_range",
    "col_is_count",
    "col_is_exp",
    "col_is_pf",
    "col_oos_count",
    "col_oos_exp",
    "col_oos_pf",
    "col_efficiency",
  ];
  return (
    <div className="space-y-4" data-testid="walkforward-result">
      {overall ? (
        <section className="space-y-2 rounded-lg border border-indigo-500/30 bg-indigo-500/5 p-4">
          <h3 className="text-sm font-semibold">{t(`${k}overall_title`)}</h3>
          <Stats cards={overall} testId="walkforward-overall" />
        </section>
      ) : null}
      {stability ? (
        <section className="kv-card space-y-2 p-4">
          <h3 className="text-sm font-semibold">{t(`${k}stability_title`)}</h3>
          <Stats cards={stability} testId="walkforward-stability" />
        </section>
      ) : null}
      <section className="kv-card overflow-x-auto p-4">
        <table className="w-full text-xs" data-testid="walkforward-segments">
          <thead className="text-text-muted">
            <tr>
              {cols.map((c, i) => (
                <th
                  key={c}
                  className={`py-1 font-normal ${i < 2 ? "text-left" : "text-right"}`}
                  title={c === "col_efficiency" ? t(`${k}efficiency_title`) : undefined}
                >
                  {t(`${k}${c}`)}
                </th>
              ))}
            </tr>
          </thead>
          <tbody className="font-mono">
            {rows.map((r) => (
              <tr key={r.key} className="border-t border-border-subtle">
                <td className="py-1">{r.seg}</td>
                <td className="py-1">{r.range}</td>
                <td className="py-1 text-right">{r.isCount}</td>
                <td className={`py-1 text-right ${r.isExpNegative ? "text-danger" : ""}`}>
                  {r.isExp}
                </td>
                <td className="py-1 text-right">{r.isPf}</td>
                <td className="py-1 text-right">{r.oosCount}</td>
                <td className={`py-1 text-right ${r.oosExpNegative ? "text-danger" : ""}`}>
                  {r.oosExp}
                </td>
                <td className="py-1 text-right">{r.oosPf}</td>
                <td
                  className={`py-1 text-right ${r.efficiencyTone ? TONE[r.efficiencyTone] : ""}`}
                  title={t(r.efficiencyTone ? `${k}efficiency_title` : `${k}reason_efficiency`)}
                  data-efficiency
                >
                  {r.efficiency}
                </td>
              </tr>
            ))}
          </tbody>
        </table>
        <p className="mt-2 text-xs text-text-muted">
          <span className="font-semibold">{t(`${k}legend_label`)}</span>
          {t(`${k}legend_mid`)}
          <GlossaryTerm slug="overfitting">{t(`${k}term_overfit`)}</GlossaryTerm>
          {t(`${k}legend_end`)}
        </p>
      </section>
    </div>
  );
}

export function WalkForwardPage() {
  const wiring = usePageWiring();
  const { scope } = wiring;
  const basis = useAnalysisBasis();
  const [mode, setMode] = useState<WalkMode>("rolling");
  const [segments, setSegments] = useState(6);
  const [isRatio, setIsRatio] = useState(0.7);
  // The fields show what was typed until it leaves them; the clamped value is what is sent.
  const [segText, setSegText] = useState("6");
  const [ratioText, setRatioText] = useState("0.7");
  const key = [
    "task:walkforward",
    basis.scopeKey,
    scope.accountId ?? null,
    scope.projectId ?? null,
    scope.filter ?? null,
    mode,
    segments,
    isRatio,
    basis.initialBalance,
  ];
  const run = useManualRun<WalkForwardPlusReply>(key, scope.hasScope, async () =>
    commandApi.runWalkForwardPlus(
      scope.accountId,
      scope.projectId,
      scope.filter,
      mode,
      segments,
      isRatio,
      basis.initialBalance,
    ),
  );
  const { result, running, error } = run;
  const state = walkState(result, running, error);
  const runDisabled = running || !scope.hasScope;
  return (
    <AnalysisPageFrame<WalkForwardPlusReply>
      scope={scope}
      // The run's failure is not the page's step: the empty state or the kept answer stays.
      resource={{ data: result, error: null }}
      pending={running && !result}
      testId="walkforward-page"
      chrome="always"
      noScope={{ description: t(`${k}no_account`) }}
      quality={{
        basis: wiring.basis,
        items: [{ label: t(`${k}q_label`), level: "estimated", detail: t(`${k}q_detail`) }],
      }}
      before={
        <>
          <AnalysisNotice tone="warn" title={t(`${k}notice_title`)}>
            <GlossaryTerm slug="walk-forward">{t(`${k}term_wf`)}</GlossaryTerm>
            {t(`${k}notice_body`)}
          </AnalysisNotice>
          <section
            className="kv-card flex flex-wrap items-end gap-4 p-4"
            data-testid="walkforward-inputs"
          >
            <div className="flex flex-col gap-1 text-xs">
              <span className="text-text-muted">{t(`${k}mode`)}</span>
              <div className="flex gap-1">
                {(["rolling", "anchored"] as const).map((m) => (
                  <Button
                    key={m}
                    size="sm"
                    variant={mode === m ? "default" : "outline"}
                    aria-pressed={mode === m}
                    data-mode={m}
                    onClick={() => setMode(m)}
                  >
                    {t(`${k}mode_${m}`)}
                  </Button>
                ))}
              </div>
            </div>
            <label className="flex flex-col gap-1 text-xs">
              <span className="text-text-muted">{t(`${k}segments`)}</span>
              <input
                type="number"
                min={SEGMENT_LIMITS[0]}
                max={SEGMENT_LIMITS[1]}
                data-field="segments"
                className={INPUT}
                value={segText}
                onChange={(e) => {
                  setSegText(e.target.value);
                  const v = clampField(e.target.value, segments, SEGMENT_LIMITS);
                  setSegments(v);
                }}
                onBlur={() => setSegText(String(segments))}
              />
            </label>
            <label className="flex flex-col gap-1 text-xs">
              <span className="text-text-muted">{t(`${k}is_ratio`)}</span>
              <input
                type="number"
                step={0.05}
                min={RATIO_LIMITS[0]}
                max={RATIO_LIMITS[1]}
                data-field="is_ratio"
                className={INPUT}
                value={ratioText}
                onChange={(e) => {
                  setRatioText(e.target.value);
                  setIsRatio(clampField(e.target.value, isRatio, RATIO_LIMITS));
                }}
                onBlur={() => setRatioText(String(isRatio))}
              />
            </label>
            <Button onClick={run.run} disabled={runDisabled} data-testid="walkforward-run">
              {t(running ? `${k}running` : `${k}run`)}
            </Button>
            <span className="ml-auto text-xs text-text-muted" data-testid="walkforward-hint">
              {modeHint(mode, isRatio, t)}
            </span>
          </section>
        </>
      }
      // A run over a kept answer shows its progress above that answer.
      placeStep={(view, step) => (
        <>
          {step === "result" && running ? <LoadingState text={t(`${k}loading`)} /> : null}
          {view}
        </>
      )}
      failure={
        error && !running ? (
          <ErrorState
            height={260}
            title={t(`${k}failed`)}
            description={error}
            action={
              <Button size="sm" variant="outline" disabled={runDisabled} onClick={run.run}>
                {t(`${k}rerun`)}
              </Button>
            }
          />
        ) : null
      }
      loadingText={t(`${k}loading`)}
      emptyTitle={t(`${k}empty_title`)}
      emptyDescription={t(`${k}empty_desc`)}
    >
      {(answer) =>
        state === "result" ? (
          <Result result={answer} />
        ) : state === "unavailable" ? (
          <ErrorState
            height={260}
            title={t(`${k}unavailable_title`)}
            description={unavailableText(answer) || t(`${k}unavailable_desc`)}
          />
        ) : state === "no_segments" ? (
          <EmptyState title={t(`${k}no_segments_title`)} description={t(`${k}no_segments_desc`)} />
        ) : null
      }
    </AnalysisPageFrame>
  );
}
