// The AI review page: the trader picks a model profile and asks for a written review of the
// selection's figures, then asks follow-up questions, within the quota of their sign-in.
import { useCallback, useEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { useNavigate } from "react-router-dom";
import { toast } from "sonner";
import { Check, ChevronDown, Copy, Loader2, Send, Sparkles } from "lucide-react";
import { commandApi } from "../../api/commandApi";
import { AnalysisPageFrame, Button } from "../../components/analysis";
import { errorText, isSignInRequired } from "../../errors/errorText";
import { t } from "../../i18n";
import { readInstantResource, writeInstantResource } from "../../lib/instant-resource";
import { useAnalysisBasis } from "../../stores/analysisBasis";
import { useAppStore } from "../../stores/appStore";
import { usePageWiring } from "../analysisPage";
import { useAuthStore } from "../../stores/authStore";
import { EvidencePanel } from "./EvidencePanel";
import {
  PROFILES,
  effortText,
  errorKind,
  profileById,
  profileTextKey,
  quotaUsedUp,
  rememberProfile,
  reviewKey,
  storedProfile,
  type ErrorKind,
  type QuotaView,
  type ReviewProfile,
} from "./reviewModel";

type Stage = "preparing" | "waiting" | "formatting" | null;
type Rec = Record<string, unknown>;
const STAGES: Exclude<Stage, null>[] = ["preparing", "waiting", "formatting"];

const label = (p: ReviewProfile) => t(profileTextKey(p, "label"));

function ProfileCard({
  p,
  chosen,
  disabled,
  onPick,
}: {
  p: ReviewProfile;
  chosen: boolean;
  disabled: boolean;
  onPick: () => void;
}) {
  return (
    <button
      type="button"
      aria-pressed={chosen}
      disabled={disabled}
      onClick={onPick}
      data-testid={`ai-profile-${p.id}`}
      className={`rounded-xl border p-3 text-left transition disabled:opacity-60 ${chosen ? "border-accent bg-accent/5" : "border-border-subtle hover:bg-bg-hover"}`}
    >
      <div className="flex items-center gap-2">
        <span className="text-sm font-semibold">{label(p)}</span>
        {p.isDefault ? (
          <span className="rounded-full bg-accent/10 px-2 text-xs text-accent">
            {t("ai_review_plus.badge_default")}
          </span>
        ) : null}
        {chosen ? (
          <span className="ml-auto rounded-full bg-accent p-0.5 text-white">
            <Check className="h-3 w-3" />
          </span>
        ) : null}
      </div>
      <p className="mt-1 text-xs text-text-secondary">{t(profileTextKey(p, "desc"))}</p>
      <p className="mt-1 font-mono text-[10px] uppercase text-text-muted">
        {p.model} · {effortText(p.reasoningEffort, t)}
      </p>
    </button>
  );
}

function StagePanel({
  stage,
  regenerating,
}: {
  stage: Exclude<Stage, null>;
  regenerating: boolean;
}) {
  const at = STAGES.indexOf(stage);
  return (
    <section className="rounded-xl border border-border-subtle p-3" data-testid="ai-review-stage">
      <h4 className="text-sm font-semibold">{t("ai_review_plus.stage_title")}</h4>
      {regenerating ? (
        <p className="text-xs text-text-muted">{t("ai_review_plus.regen_bg")}</p>
      ) : null}
      <ol className="mt-2 flex flex-wrap gap-3 text-sm">
        {STAGES.map((s, i) => (
          <li
            key={s}
            className={`flex items-center gap-1 ${i < at ? "text-success" : i === at ? "text-accent" : "text-text-muted"}`}
          >
            {i < at ? (
              <Check className="h-4 w-4" />
            ) : i === at ? (
              <Loader2 className="h-4 w-4 animate-spin" />
            ) : null}
            {t(`ai_review_plus.stage_${s}`)}
          </li>
        ))}
      </ol>
    </section>
  );
}

function FailureBar({
  kind,
  text,
  children,
}: {
  kind: ErrorKind;
  text: string;
  children: ReactNode;
}) {
  return (
    <div className="flex flex-wrap items-center gap-2 rounded-xl border border-warning/40 bg-warning/5 p-3 text-sm">
      <span className="font-semibold">{t(`ai_review_plus.error_${kind}_title`)}</span>
      <span className="text-xs">{text}</span>
      {children}
    </div>
  );
}

// The platform AI review of the current selection: model choice, quota, report with its
// evidence, and follow-up questions.
// The back end names the quota's holder in Chinese; the page names it in its own language.
const quotaLabel = (q: QuotaView | null | undefined) =>
  t(
    q?.authenticated
      ? "ai_review_plus.quota_holder_signed_in"
      : "ai_review_plus.quota_holder_signed_out",
  );

export function AiReviewPlusPage() {
  const navigate = useNavigate();
  const wiring = usePageWiring();
  const { scope } = wiring;
  const basis = useAnalysisBasis();
  const ready = useAppStore((s) => s.sidecarStatus === "ready");
  const authState = useAuthStore((s) => s.state) as Rec | null;
  const authenticated = authState?.authenticated === true;
  const userId = (authState?.user as Rec | null | undefined)?.id ?? null;

  const [profile, setProfile] = useState<ReviewProfile>(storedProfile);
  const [moreOpen, setMoreOpen] = useState(() => storedProfile().group === "additional");
  const key = useMemo(
    () => reviewKey(scope, basis.initialBalance, profile),
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [
      scope.accountId,
      scope.projectId,
      JSON.stringify(scope.filter ?? null),
      basis.initialBalance,
      profile,
    ],
  );
  const keyText = JSON.stringify(key);
  const [report, setReport] = useState<Rec | null>(() =>
    scope.hasScope ? (readInstantResource<Rec>(key)?.data ?? null) : null,
  );
  const [answer, setAnswer] = useState<Rec | null>(null);
  const [question, setQuestion] = useState(() => t("ai_review_plus.default_question"));
  const [quota, setQuota] = useState<QuotaView | null>(null);
  const [quotaError, setQuotaError] = useState<string | null>(null);
  const [quotaLoading, setQuotaLoading] = useState(false);
  const [signInExpired, setSignInExpired] = useState(false);
  const [generating, setGenerating] = useState(false);
  const [asking, setAsking] = useState(false);
  const [genError, setGenError] = useState<string | null>(null);
  const [askError, setAskError] = useState<string | null>(null);
  const [stage, setStage] = useState<Stage>(null);
  const reviewCounter = useRef(0);
  const askCounter = useRef(0);
  const stageTimer = useRef<number | null>(null);
  const alive = useRef(true);
  useEffect(() => () => void (alive.current = false), []);

  const clearStageTimer = () => {
    if (stageTimer.current !== null) window.clearTimeout(stageTimer.current);
    stageTimer.current = null;
  };

  const readQuota = useCallback(async () => {
    if (!ready) {
      setQuotaError(null);
      setQuotaLoading(false);
      return;
    }
    setQuotaLoading(true);
    try {
      const q = await commandApi.llmQuotaStatus();
      if (!alive.current) return;
      setQuota(q);
      setQuotaError(null);
      setSignInExpired(false);
    } catch (e) {
      if (!alive.current) return;
      setQuota(null);
      setQuotaError(errorText(e));
      setSignInExpired(isSignInRequired(e));
    } finally {
      if (alive.current) setQuotaLoading(false);
    }
  }, [ready]);

  useEffect(() => {
    void readQuota();
  }, [readQuota, authenticated, userId]);

  // A new selection or profile: older answers are dropped and the cached report shown.
  useEffect(() => {
    reviewCounter.current += 1;
    askCounter.current += 1;
    clearStageTimer();
    setStage(null);
    setReport(scope.hasScope ? (readInstantResource<Rec>(key)?.data ?? null) : null);
    setAnswer(null);
    setGenError(null);
    setAskError(null);
    setGenerating(false);
    setAsking(false);
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [keyText, scope.hasScope]);

  const args = [
    scope.accountId,
    scope.projectId,
    scope.filter,
    profile.provider,
    undefined,
    profile.model,
    basis.initialBalance,
    profile.reasoningEffort,
    profile.reviewStrength,
  ] as const;

  const startReview = async () => {
    const mine = ++reviewCounter.current;
    if (!scope.hasScope) return;
    if (quotaUsedUp(quota)) {
      setGenError(
        t("ai_review_plus.quota_exhausted_error", {
          label: quotaLabel(quota),
          limit: quota?.limit,
        }),
      );
      return;
    }
    setGenerating(true);
    setGenError(null);
    setStage("preparing");
    clearStageTimer();
    stageTimer.current = window.setTimeout(() => {
      if (reviewCounter.current === mine) setStage("waiting");
    }, 600);
    try {
      const result = await commandApi.llmAnalyze(...args);
      if (!alive.current || reviewCounter.current !== mine) return;
      clearStageTimer();
      setStage("formatting");
      setReport(result);
      setQuota(result.quota);
      writeInstantResource(key, result);
      setAnswer(null);
      requestAnimationFrame(() => {
        if (alive.current && reviewCounter.current === mine) setStage(null);
      });
    } catch (e) {
      if (!alive.current || reviewCounter.current !== mine) return;
      clearStageTimer();
      setStage(null);
      setGenError(errorText(e));
      if (isSignInRequired(e)) setSignInExpired(true);
      void readQuota();
    } finally {
      if (alive.current && reviewCounter.current === mine) setGenerating(false);
    }
  };

  const ask = async () => {
    const q = question.trim();
    if (!scope.hasScope || !q) return;
    if (quotaUsedUp(quota)) {
      toast.error(
        t("ai_review_plus.quota_exhausted_toast", {
          label: quotaLabel(quota),
          limit: quota?.limit,
        }),
      );
      return;
    }
    const mine = ++askCounter.current;
    setAsking(true);
    setAskError(null);
    setAnswer(null);
    try {
      const result = await commandApi.llmAsk(q, ...args);
      if (!alive.current || askCounter.current !== mine) return;
      setAnswer(result);
      setQuota(result.quota);
    } catch (e) {
      if (!alive.current || askCounter.current !== mine) return;
      const text = errorText(e);
      setAskError(text);
      toast.error(t("ai_review_plus.ask_fail", { reason: text }));
      if (isSignInRequired(e)) setSignInExpired(true);
      void readQuota();
    } finally {
      if (alive.current && askCounter.current === mine) setAsking(false);
    }
  };

  const analysis = typeof report?.analysis === "string" ? report.analysis.trim() : "";
  const copy = async () => {
    if (!analysis) return;
    try {
      await navigator.clipboard.writeText(analysis);
      toast.success(t("ai_review_plus.copy_success"));
    } catch (e) {
      toast.error(t("ai_review_plus.copy_fail", { reason: errorText(e) }));
    }
  };

  const pick = (p: ReviewProfile) => {
    rememberProfile(p.id);
    setProfile(profileById(p.id));
    if (p.group === "additional") setMoreOpen(true);
    setGenError(null);
    setAskError(null);
  };

  const usedUp = quotaUsedUp(quota);
  const busy = generating || asking;
  const authProblem =
    signInExpired || [quotaError, genError, askError].some((e) => !!e && isSignInRequired(e));
  const kind: ErrorKind = errorKind(signInExpired, [genError, askError], quota);
  const relogin = () => navigate("/settings?login=1");
  const actionFor = (k: ErrorKind, retry: () => void) =>
    k === "auth" ? (
      <Button size="sm" onClick={relogin}>
        {t("ai_review_plus.relogin_action")}
      </Button>
    ) : k === "quota" ? null : (
      <Button size="sm" variant="outline" onClick={retry} data-testid="ai-review-retry">
        {t("ai_review_plus.retry")}
      </Button>
    );

  const profileCards = (group: ReviewProfile["group"]) =>
    PROFILES.filter((p) => p.group === group).map((p) => (
      <ProfileCard
        key={p.id}
        p={p}
        chosen={p.id === profile.id}
        disabled={busy}
        onPick={() => pick(p)}
      />
    ));

  const quotaChip =
    quotaLoading && !quota
      ? t("ai_review_plus.quota_loading")
      : quota
        ? t("ai_review_plus.quota_status", { ...quota, label: quotaLabel(quota) })
        : quotaError
          ? t("ai_review_plus.quota_read_failed")
          : t("ai_review_plus.quota_unread");

  // The review runs only when asked: before it, and for a selection with no kept review, the
  // empty step invites it; a failure without a kept review reads by its kind.
  const failed =
    !report && genError ? `${t(`ai_review_plus.error_${kind}_hint`)} ${genError}` : null;
  return (
    <AnalysisPageFrame<Rec>
      scope={scope}
      resource={{ data: report, error: failed }}
      pending={generating && !report}
      chrome="always"
      testId="ai-review-plus-page"
      noScope={{ description: t("ai_review_plus.no_account_desc") }}
      quality={{
        basis: wiring.basis,
        items: [
          {
            label: t("ai_review_plus.quality_label"),
            level: "ok",
            detail: t("ai_review_plus.quality_detail", { profile: label(profile) }),
          },
        ],
      }}
      before={
        <>
          <section className="rounded-xl border border-border-subtle bg-bg-surface p-4">
            <div className="flex flex-wrap items-start gap-3">
              <Sparkles className="mt-0.5 h-5 w-5 text-accent" />
              <div className="min-w-0 flex-1">
                <h3 className="text-sm font-semibold">{t("ai_review_plus.config_title")}</h3>
                <p className="text-xs text-text-secondary">{t("ai_review_plus.config_desc")}</p>
              </div>
              <Button
                disabled={!ready || busy || usedUp}
                onClick={() => void startReview()}
                data-testid="ai-review-start"
              >
                {generating ? <Loader2 className="h-4 w-4 animate-spin" /> : null}
                {generating
                  ? t("ai_review_plus.generating")
                  : report
                    ? t("ai_review_plus.regenerate")
                    : t("ai_review_plus.start")}
              </Button>
            </div>
            <div className="mt-3 flex items-center gap-2 text-xs">
              <span className="text-text-muted">{t("ai_review_plus.model_tier")}</span>
              <span className="rounded-full bg-accent/10 px-2 text-accent">
                {t("ai_review_plus.selected_profile", { profile: label(profile) })}
              </span>
            </div>
            <div className="mt-2 grid grid-cols-1 gap-2 md:grid-cols-2 xl:grid-cols-4">
              {profileCards("primary")}
            </div>
            <button
              type="button"
              className="mt-2 flex w-full items-center gap-2 rounded-lg border border-border-subtle p-2 text-left text-sm"
              onClick={() => setMoreOpen((o) => !o)}
              aria-expanded={moreOpen}
            >
              <span className="font-medium">{t("ai_review_plus.more_models")}</span>
              <span className="text-xs text-text-muted">
                {t("ai_review_plus.more_models_desc")}
              </span>
              <ChevronDown
                className={`ml-auto h-4 w-4 transition ${moreOpen ? "rotate-180" : ""}`}
              />
            </button>
            {moreOpen ? (
              <div className="mt-2 grid grid-cols-1 gap-2 md:grid-cols-2 xl:grid-cols-4">
                {profileCards("additional")}
              </div>
            ) : null}
          </section>

          <div className="flex flex-wrap items-center gap-2 text-xs" data-testid="ai-review-quota">
            <span
              className={`rounded-full px-2 py-0.5 ${usedUp ? "bg-danger/10 text-danger" : "bg-bg-hover text-text-secondary"}`}
              data-testid="ai-review-quota-chip"
            >
              {quotaChip}
            </span>
            {quotaError ? <span className="text-danger">{quotaError}</span> : null}
            {authProblem ? (
              <Button size="sm" variant="outline" onClick={relogin}>
                {t("ai_review_plus.relogin_action")}
              </Button>
            ) : null}
            {usedUp ? (
              <span className="text-text-muted">
                {quota?.authenticated || authenticated
                  ? t("ai_review_plus.hint_pro_exhausted")
                  : t("ai_review_plus.hint_sign_in_more")}
              </span>
            ) : null}
          </div>
          {authProblem ? (
            <div className="rounded-xl border border-danger/40 bg-danger/5 p-3 text-sm">
              <div className="font-semibold text-danger">
                {t("ai_review_plus.login_expired_title")}
              </div>
              <div className="text-xs text-text-secondary">
                {t("ai_review_plus.login_expired_desc")}
              </div>
            </div>
          ) : null}
          {stage ? <StagePanel stage={stage} regenerating={!!report} /> : null}
          {genError && report ? (
            <FailureBar kind={kind} text={t("ai_review_plus.gen_fail_last", { reason: genError })}>
              {actionFor(kind, () => void startReview())}
            </FailureBar>
          ) : null}
        </>
      }
      loadingText={t("ai_review_plus.loading_text")}
      errorTitle={t(`ai_review_plus.error_${kind}_title`)}
      errorAction={actionFor(kind, () => void startReview())}
      emptyTitle={t("ai_review_plus.empty_title")}
      emptyDescription={t("ai_review_plus.empty_desc")}
      after={
        <>
          {report && !generating ? (
            <section className="space-y-2 rounded-xl border border-border-subtle bg-bg-surface p-4">
              <h3 className="text-sm font-semibold">{t("ai_review_plus.ask_title")}</h3>
              <div className="flex gap-2">
                <input
                  className="kv-input min-w-0 flex-1 rounded-lg border border-border-subtle bg-bg-base px-3 py-1.5 text-sm"
                  value={question}
                  onChange={(e) => setQuestion(e.target.value)}
                  onKeyDown={(e) => {
                    if (e.key === "Enter" && !asking) void ask();
                  }}
                  data-testid="ai-review-question"
                />
                <Button
                  disabled={!ready || asking || !question.trim() || usedUp}
                  onClick={() => void ask()}
                  data-testid="ai-review-ask"
                >
                  <Send className="h-4 w-4" />
                  {asking ? t("ai_review_plus.analyzing") : t("ai_review_plus.ask_btn")}
                </Button>
              </div>
              {askError ? (
                <FailureBar
                  kind={kind}
                  text={`${t(`ai_review_plus.error_${kind}_hint`)} ${askError}`}
                >
                  {actionFor(kind, () => void ask())}
                </FailureBar>
              ) : null}
              {typeof answer?.answer === "string" ? (
                <div
                  className="whitespace-pre-wrap text-sm leading-6"
                  data-testid="ai-review-answer"
                >
                  {answer.answer}
                </div>
              ) : null}
            </section>
          ) : null}
        </>
      }
    >
      {(shown) => (
        <section
          className="space-y-3 rounded-xl border border-border-subtle bg-bg-surface p-4"
          data-testid="ai-review-report"
        >
          <div className="flex items-center gap-2">
            <Sparkles className="h-4 w-4 text-accent" />
            <h3 className="text-sm font-semibold">{t("ai_review_plus.report_title")}</h3>
            <span className="ml-auto rounded-full bg-bg-hover px-2 text-xs">{label(profile)}</span>
            <Button size="sm" variant="outline" onClick={() => void copy()}>
              <Copy className="h-4 w-4" />
              {t("ai_review_plus.copy_report")}
            </Button>
          </div>
          <EvidencePanel evidence={shown.evidence} t={t} />
          <div className="whitespace-pre-wrap text-sm leading-6">{analysis}</div>
        </section>
      )}
    </AnalysisPageFrame>
  );
}
