// The rule-based review page: a diagnosis draft and a prompt built from the selection's figures,
// for the trader to copy into an AI assistant of their own.
import { useMemo } from "react";
import { toast } from "sonner";
import { decodeReviewData, type ReviewData } from "../../api/decode/reviewData";
import { AnalysisPageFrame, Button, InstantRefreshIndicator } from "../../components/analysis";
import { errorText } from "../../errors/errorText";
import { t } from "../../i18n";
import { useAnalysisBasis } from "../../stores/analysisBasis";
import { useAnalysisScope } from "../../stores/analysisScope";
import { qualityBasis } from "../qualityBasis";
import { usePackResource } from "../usePackResource";
import { reviewPrompt } from "./reviewPrompt";

export function ReviewRulePage() {
  const scope = useAnalysisScope();
  const basis = useAnalysisBasis();
  const resource = usePackResource<ReviewData>("ai-review-rule", "core", decodeReviewData);
  const data = resource.data;
  const prompt = useMemo(
    () =>
      data && Object.keys(data.metrics).length > 0 ? reviewPrompt(data, scope.label, t) : null,
    [data, scope.label],
  );
  const copy = async () => {
    if (!prompt) return;
    try {
      await navigator.clipboard.writeText(prompt);
      toast.success(t("ai_review_rule.copy_success"));
    } catch (e) {
      toast.error(t("ai_review_rule.copy_fail", { reason: errorText(e) }));
    }
  };
  return (
    <AnalysisPageFrame
      scope={scope}
      resource={resource}
      noScope={{ title: t("common.select_account") }}
      heights={{ noScope: 300 }}
      loadingView={<div className="skeleton w-full" style={{ height: 300 }} aria-busy="true" />}
      errorTitle={t("ai_review_rule.load_fail_title")}
      isEmpty={() => !prompt}
      emptyTitle={t("ai_review_rule.no_account_data")}
      quality={{
        basis: qualityBasis(basis),
        items: [
          {
            label: t("ai_review_rule.quality_label"),
            level: "ok",
            detail: t("ai_review_rule.quality_detail"),
          },
        ],
      }}
      testId="review-rule-page"
    >
      {() => (
        <>
          <section className="rounded-xl border border-accent/40 bg-accent/5 p-4">
            <h3 className="text-sm font-semibold text-accent">{t("ai_review_rule.draft_title")}</h3>
            <p className="mt-1 text-xs text-text-secondary">{t("ai_review_rule.draft_desc")}</p>
          </section>
          <InstantRefreshIndicator
            refreshing={resource.refreshing}
            error={resource.remoteError}
            showError
          />
          <div className="flex items-center gap-3">
            <Button size="sm" onClick={() => void copy()} data-testid="copy-review">
              {t("ai_review_rule.copy_btn")}
            </Button>
            <span className="text-xs text-text-muted" data-testid="review-length">
              {t("ai_review_rule.char_count", { n: prompt?.length ?? 0 })}
            </span>
          </div>
          <section className="kv-card p-4">
            <h3 className="mb-2 text-sm font-semibold">{t("ai_review_rule.draft_panel_title")}</h3>
            <pre
              className="overflow-auto whitespace-pre-wrap font-mono text-xs"
              style={{ maxHeight: 600 }}
              data-testid="review-prompt"
            >
              {prompt}
            </pre>
          </section>
        </>
      )}
    </AnalysisPageFrame>
  );
}
