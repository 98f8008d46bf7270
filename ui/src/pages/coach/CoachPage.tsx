// The smart coach: in-sample review references read from the history of the selected account or
// scenario (stop-loss and take-profit per lot, holding time, cooldown, review lists) and a what-if
// curve of stop-loss caps. Both answers load together; a failure of either fails the load.
import { Lightbulb, RefreshCw, Sparkles } from "lucide-react";
import { commandApi } from "../../api/commandApi";
import type { CoachSummaryReply, SlCurveReply } from "../../api/decode";
import { useMutationEpoch } from "../../api/client";
import {
  AnalysisPageFrame,
  Button,
  EmptyState,
  LoadingState,
  StateDisplay,
  useAnalysisResource,
} from "../../components/analysis";
import { t } from "../../i18n";
import { useAnalysisBasis } from "../../stores/analysisBasis";
import { useAnalysisScope } from "../../stores/analysisScope";
import { qualityBasis } from "../qualityBasis";
import { pageResourceKey } from "../resourceKey";
import { CoachCards } from "./CoachCards";
import { coachQuality, curvePoints, heroTone, moneyText } from "./coachModel";
import { TONE_TEXT } from "./CoachParts";
import { coachText } from "./coachPhrases";
import { CoachWhatIf } from "./CoachWhatIf";

interface CoachAnswer {
  summary: CoachSummaryReply | null;
  curve: SlCurveReply | null;
}

const CURVE_POINTS = 30;
const STATE_HEIGHT = 400;

function Hero({
  summary,
  onReload,
  busy,
}: {
  summary: CoachSummaryReply;
  onReload: () => void;
  busy: boolean;
}) {
  const total = summary.total_potential_improvement_usd;
  return (
    <section
      className="kv-card flex flex-wrap items-start justify-between gap-4 p-4"
      data-testid="coach-hero"
    >
      <div className="space-y-1">
        <div className="flex items-center gap-2 text-xs text-text-muted">
          <Sparkles className="h-4 w-4 text-accent" />
          {t("coach.hero_title")}
        </div>
        <div className="flex items-baseline gap-2">
          <span
            className={`font-mono text-3xl font-semibold ${TONE_TEXT[heroTone(total)]}`}
            data-testid="coach-total"
          >
            {moneyText(total, 0)}
          </span>
          <span className="text-xs text-text-muted">{t("coach.potential")}</span>
        </div>
        {summary.note ? (
          <p className="text-xs text-text-secondary" data-testid="coach-note">
            {coachText(summary.note)}
          </p>
        ) : null}
      </div>
      <Button
        variant="secondary"
        size="sm"
        onClick={onReload}
        disabled={busy}
        data-testid="coach-reanalyze"
      >
        <RefreshCw className={`h-4 w-4 ${busy ? "kv-spin" : ""}`} />
        {t("coach.reanalyze")}
      </Button>
    </section>
  );
}

export function CoachPage() {
  const scope = useAnalysisScope();
  const basis = useAnalysisBasis();
  const epoch = useMutationEpoch();
  const resource = useAnalysisResource<CoachAnswer>(
    "coach",
    async (s) => {
      const [summary, curve] = await Promise.all([
        commandApi.coachSummary(s.accountId, s.projectId, s.filter),
        commandApi.coachSimulateSlCurve(s.accountId, s.projectId, s.filter, CURVE_POINTS),
      ]);
      return { summary: summary ?? null, curve: curve ?? null };
    },
    { cacheKey: pageResourceKey("coach", scope, [], epoch) },
  );
  return (
    <AnalysisPageFrame
      scope={scope}
      resource={resource}
      noScope={{
        view: (
          <div data-testid="coach-page">
            <StateDisplay
              variant="no-account"
              title={t("coach.no_account_title")}
              description={t("coach.no_account_hint")}
              height={STATE_HEIGHT}
              icon={<Sparkles size={22} />}
            />
          </div>
        ),
      }}
      loadingView={
        <LoadingState
          text={t("coach.loading")}
          height={STATE_HEIGHT}
          icon={<Lightbulb size={22} />}
        />
      }
      errorTitle={t("coach.failed")}
      isEmpty={(answer) => !answer.summary}
      emptyView={
        <EmptyState
          title={t("coach.insufficient")}
          description={t("coach.insufficient_desc")}
          height={STATE_HEIGHT}
          icon={<Lightbulb size={22} />}
        />
      }
      heights={{ error: STATE_HEIGHT }}
      quality={{ basis: qualityBasis(basis), items: (a) => coachQuality(a?.summary ?? null, t) }}
      refresh
      testId="coach-page"
    >
      {(answer) => {
        const summary = answer.summary as CoachSummaryReply;
        const points = curvePoints(answer.curve);
        return (
          <>
            <Hero
              summary={summary}
              onReload={resource.reload}
              busy={resource.loading || resource.refreshing}
            />
            {answer.curve && points.length > 0 ? (
              <CoachWhatIf curve={answer.curve} points={points} />
            ) : null}
            <CoachCards summary={summary} />
          </>
        );
      }}
    </AnalysisPageFrame>
  );
}
