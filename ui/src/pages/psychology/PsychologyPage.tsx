// The psychology diagnosis: a 0-100 health score with its grade and the points deducted per
// dimension, the key issues and six behaviour cards, with detection thresholds that recompute
// the summary 700 ms after the last edit or at once on the button.
import { useEffect, useState } from "react";
import { AlertCircle, Brain, Loader2, RefreshCw } from "lucide-react";
import { commandApi } from "../../api/commandApi";
import type { PsychologySummaryReply } from "../../api/decode";
import { useMutationEpoch } from "../../api/client";
import {
  AnalysisPageFrame,
  Button,
  StateDisplay,
  useAnalysisResource,
} from "../../components/analysis";
import { NumberField } from "../../features/background-task";
import { t } from "../../i18n";
import { useAnalysisBasis } from "../../stores/analysisBasis";
import { useAnalysisScope } from "../../stores/analysisScope";
import { qualityBasis } from "../qualityBasis";
import { pageResourceKey } from "../resourceKey";
import { PsychologyCards } from "./PsychologyCards";
import {
  APPLY_DELAY_MS,
  clampScore,
  deductionCells,
  editThreshold,
  gradeOf,
  gradeTone,
  list,
  psychologyQuality,
  scoreTone,
  START_THRESHOLDS,
  thresholdLabel,
  thresholdValues,
  type ThresholdField,
  type Thresholds,
} from "./psychologyModel";
import { TONE_TEXT, VerdictBadge } from "./PsychologyParts";
import { psychologyText } from "./psychologyPhrases";

const STATE_HEIGHT = 400;

const BAR: Record<string, string> = {
  success: "bg-success",
  warning: "bg-warning",
  danger: "bg-danger",
};

const FIELDS: {
  field: ThresholdField;
  key: string;
  step: number;
  value: (th: Thresholds) => number;
}[] = [
  {
    field: "loss",
    key: "psychology.cfg_revenge_loss",
    step: 10,
    value: (th) => th.revengeLossThresholdUsd,
  },
  {
    field: "cooldown",
    key: "psychology.cfg_revenge_cooldown",
    step: 5,
    value: (th) => th.revengeCooldownMinutes,
  },
  {
    field: "streak",
    key: "psychology.cfg_overconf_streak",
    step: 1,
    value: (th) => th.overconfidenceStreakMin,
  },
  {
    field: "jump",
    key: "psychology.cfg_position_jump",
    step: 10,
    value: (th) => th.revengePositionJumpPct,
  },
];

function ScorePanel({ d }: { d: PsychologySummaryReply }) {
  const s = clampScore(d.score);
  const grade = gradeOf(d.grade);
  const tone = scoreTone(s);
  return (
    <section className="kv-card space-y-3 p-4 lg:col-span-2" data-testid="psy-score">
      <div className="flex items-start justify-between gap-4">
        <div className="space-y-1">
          <div className="flex items-center gap-2 text-xs uppercase tracking-wide text-text-muted">
            <Brain className="h-4 w-4 text-accent" />
            {t("psychology.score_title")}
          </div>
          <div className="flex items-baseline gap-2">
            <span className="font-mono text-5xl font-semibold" data-testid="psy-score-value">
              {s}
            </span>
            <span className="text-sm text-text-muted">{t("psychology.score_max")}</span>
          </div>
          {d.summary ? (
            <p className="text-xs text-text-secondary" data-testid="psy-summary">
              {psychologyText(d.summary)}
            </p>
          ) : null}
        </div>
        <div className="rounded border border-border-subtle px-4 py-2 text-center">
          <div className="text-[11px] text-text-muted">{t("psychology.grade")}</div>
          <div
            className={`font-mono text-3xl font-bold ${TONE_TEXT[gradeTone(grade)]}`}
            data-testid="psy-grade"
          >
            {grade}
          </div>
        </div>
      </div>
      <div className="h-2 rounded bg-bg-elevated">
        <div
          className={`h-2 rounded ${BAR[tone]}`}
          style={{ width: `${s}%` }}
          data-tone={tone}
          data-testid="psy-score-bar"
        />
      </div>
      <div className="grid grid-cols-2 gap-2 md:grid-cols-5" data-testid="psy-deductions">
        {deductionCells(d.deductions, t).map((c) => (
          <div
            key={c.key}
            className="rounded border border-border-subtle p-2 text-xs"
            data-dimension={c.key}
          >
            <div className="font-semibold">{c.name}</div>
            {c.normal ? (
              <div>
                <span className="text-success">{t("psychology.normal")}</span>{" "}
                <span className="text-text-muted">{t("psychology.zero_points")}</span>
              </div>
            ) : (
              <div className="text-danger">
                {t("psychology.deviation")} {t("psychology.minus_points", { n: c.points })}
              </div>
            )}
          </div>
        ))}
      </div>
    </section>
  );
}

function Issues({ d }: { d: PsychologySummaryReply }) {
  const issues = list(d.issues);
  if (issues.length === 0) return null;
  return (
    <section className="kv-card space-y-2 p-4" data-testid="psy-issues">
      <h3 className="flex items-center gap-2 text-sm font-semibold">
        <AlertCircle className="h-4 w-4 text-warning" />
        {t("psychology.issues_title", { n: issues.length })}
      </h3>
      {issues.map((issue, i) => (
        <div
          key={i}
          className={`rounded border p-2 text-xs ${issue.severity === "high" ? "border-danger/40 bg-danger/10" : "border-warning/40 bg-warning/10"}`}
          data-issue={String(issue.key ?? i)}
        >
          <div className="flex items-center justify-between gap-2">
            <span className="font-semibold">{psychologyText(issue.label)}</span>
            <VerdictBadge verdict={issue.verdict} />
          </div>
          {typeof issue.advice === "string" && issue.advice ? (
            <p className="mt-1 text-text-secondary">{psychologyText(issue.advice)}</p>
          ) : null}
        </div>
      ))}
    </section>
  );
}

export function PsychologyPage() {
  const scope = useAnalysisScope();
  const basis = useAnalysisBasis();
  const epoch = useMutationEpoch();
  const [edited, setEdited] = useState<Thresholds>(START_THRESHOLDS);
  const [applied, setApplied] = useState<Thresholds>(START_THRESHOLDS);
  useEffect(() => {
    const timer = window.setTimeout(() => setApplied(edited), APPLY_DELAY_MS);
    return () => window.clearTimeout(timer);
  }, [edited]);
  const values = thresholdValues(applied);
  const resource = useAnalysisResource<PsychologySummaryReply>(
    "psychology.summary",
    (s) =>
      commandApi.psychologySummary({
        accountId: s.accountId,
        projectId: s.projectId,
        filter: s.filter,
        ...applied,
      }),
    {
      cacheKey: pageResourceKey("psychology.summary", scope, values, epoch),
      deps: values,
      // While other thresholds load, the last result of the scope stays on screen.
      cache: {
        fallbackKey: pageResourceKey("psychology.summary", scope, [], epoch),
        writeFallback: (result) => result,
      },
    },
  );
  const busy = resource.loading || resource.refreshing;
  const recalc = () => {
    setApplied(edited);
    resource.reload();
  };
  const panel = (
    <section className="kv-card space-y-3 p-4" data-testid="psy-config">
      <h3 className="text-sm font-semibold">{t("psychology.config_title")}</h3>
      {FIELDS.map((f) => (
        <NumberField
          key={f.field}
          label={thresholdLabel(f.key, t)}
          value={f.value(edited)}
          step={f.step}
          onEdit={(text) => setEdited((th) => editThreshold(th, f.field, text))}
          testId={`psy-field-${f.field}`}
        />
      ))}
      <Button className="w-full" onClick={recalc} disabled={busy} data-testid="psy-recalc">
        {busy ? <Loader2 className="h-4 w-4 kv-spin" /> : <RefreshCw className="h-4 w-4" />}
        {busy ? t("psychology.computing") : t("psychology.recalc")}
      </Button>
    </section>
  );
  return (
    <AnalysisPageFrame
      scope={scope}
      resource={resource}
      noScope={{
        view: (
          <div data-testid="psychology-page">
            <StateDisplay
              variant="no-account"
              title={t("psychology.no_account_title")}
              description={t("psychology.no_account_desc")}
              height={STATE_HEIGHT}
              icon={<Brain size={22} />}
            />
          </div>
        ),
      }}
      loadingText={t("psychology.loading")}
      errorTitle={t("psychology.failed")}
      emptyTitle={t("psychology.empty_title")}
      emptyDescription={t("psychology.empty_desc")}
      heights={{ loading: STATE_HEIGHT, error: STATE_HEIGHT, empty: STATE_HEIGHT }}
      quality={{ basis: qualityBasis(basis), items: psychologyQuality(edited, t) }}
      refresh
      testId="psychology-page"
    >
      {(d) => (
        <>
          <div className="grid gap-4 lg:grid-cols-3">
            <ScorePanel d={d} />
            {panel}
          </div>
          <Issues d={d} />
          <PsychologyCards d={d} />
        </>
      )}
    </AnalysisPageFrame>
  );
}
