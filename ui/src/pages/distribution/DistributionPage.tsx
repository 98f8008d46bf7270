// The distribution page: how one chosen field of the selection's trades spreads, with the deeper
// analysis for the fields that have one.
import { useState, type ReactNode } from "react";
import { commandApi } from "../../api/commandApi";
import { useMutationEpoch } from "../../api/client";
import {
  decodeDistribution,
  decodeDistributionPlus,
  type Distribution,
  type DistributionPlus,
} from "../../api/decode/distribution";
import { recordOf } from "../../api/decode/shape";
import {
  AnalysisPageFrame,
  EmptyState,
  GlossaryTerm,
  KpiCard,
  useAnalysisResource,
} from "../../components/analysis";
import { HistogramChart } from "../../components/charts";
import { errorText } from "../../errors/errorText";
import { t } from "../../i18n";
import { distributionText } from "../../i18n/engineLabels";
import { formatNumberOrDash, formatPercentOrDash, formatPValue } from "../../lib/format";
import { useAnalysisBasis } from "../../stores/analysisBasis";
import { useAnalysisScope } from "../../stores/analysisScope";
import { qualityBasis } from "../qualityBasis";
import { pageResourceKey } from "../resourceKey";
import {
  CONCENTRATION_ROWS,
  DISTRIBUTION_FIELDS,
  distributionQualityItem,
  expectancyTone,
  fieldHasDeepAnalysis,
  fieldLabel,
  fieldUsesCorePack,
  giniText,
  normalityView,
  statCards,
  streakFigures,
  type DistributionField,
} from "./distributionModel";

interface DistributionValue {
  dist: Distribution;
  plus: DistributionPlus | null;
  plusError: string | null;
}

const toneClass = { positive: "text-success", negative: "text-danger", neutral: "" } as const;

function Figure({
  label,
  value,
  hint,
  className,
  figure,
}: {
  label: ReactNode;
  value: string;
  hint?: string;
  className?: string;
  /** Names the figure for tests and assistive tools. */
  figure?: string;
}) {
  return (
    <div className="rounded-lg border border-border-subtle p-2" data-figure={figure}>
      <div className="text-[11px] text-text-muted">{label}</div>
      <div className={`font-mono text-sm font-semibold ${className ?? ""}`}>{value}</div>
      {hint ? <div className="text-[11px] text-text-muted">{hint}</div> : null}
    </div>
  );
}

function DeepAnalysis({ plus }: { plus: DistributionPlus }) {
  const c = plus.concentration;
  const r = plus.rMultiple;
  const normality = normalityView(plus);
  return (
    <div className="space-y-4" data-testid="distribution-deep">
      {c ? (
        <section>
          <h4 className="mb-2 text-xs font-semibold">{t("distribution.concentration_title")}</h4>
          <div className="grid grid-cols-2 gap-2 md:grid-cols-5">
            {CONCENTRATION_ROWS.map(([key, label]) => (
              <Figure key={key} figure={key} label={t(label)} value={formatPercentOrDash(c[key])} />
            ))}
            <Figure
              figure="gini_coefficient"
              label={t("distribution.gini_label")}
              value={giniText(c.gini_coefficient)}
              hint={t("distribution.gini_hint")}
            />
          </div>
          <p className="mt-2 text-xs text-text-muted">
            {t("distribution.conc_note_prefix")}
            <GlossaryTerm slug="gini">{t("distribution.term_gini")}</GlossaryTerm>
            {t("distribution.conc_note_suffix")}
          </p>
        </section>
      ) : null}
      {r ? (
        <section>
          <h4 className="mb-2 text-xs font-semibold">{t("distribution.r_title")}</h4>
          {r.available ? (
            <div className="grid grid-cols-2 gap-2 md:grid-cols-5">
              <Figure
                figure="r_n"
                label={t("distribution.r_n")}
                value={String(typeof r.n === "number" ? r.n : 0)}
              />
              <Figure
                figure="expectancy_r"
                label={t("distribution.r_expectancy")}
                value={formatNumberOrDash(r.expectancyR, 3)}
                hint={t("distribution.r_expectancy_hint")}
                className={toneClass[expectancyTone(r.expectancyR)]}
              />
              <Figure
                figure="win_rate_r"
                label={t("distribution.r_winrate")}
                value={formatPercentOrDash(r.winRateR, 2)}
              />
              <Figure label={t("distribution.r_avgwin")} value={formatNumberOrDash(r.avgWinR, 2)} />
              <Figure
                label={t("distribution.r_avgloss")}
                value={formatNumberOrDash(r.avgLossR, 2)}
              />
            </div>
          ) : (
            <p className="text-xs text-text-muted">
              {distributionText(r.message) ?? t("distribution.r_no_data")}
            </p>
          )}
        </section>
      ) : null}
      {plus.streaks ? (
        <section>
          <h4 className="mb-2 text-xs font-semibold">{t("distribution.streak_title")}</h4>
          <div className="grid gap-2 md:grid-cols-2">
            {(
              [
                ["distribution.streak_win", "win", plus.streaks.win],
                ["distribution.streak_loss", "loss", plus.streaks.loss],
              ] as const
            ).map(([label, side, s]) => {
              const f = streakFigures(s);
              return (
                <div
                  key={label}
                  className="rounded-lg border border-border-subtle p-2"
                  data-streak={side}
                >
                  <div className="mb-1 text-xs font-semibold">{t(label)}</div>
                  <div className="grid grid-cols-4 gap-2 text-xs">
                    <Figure figure="count" label={t("distribution.s_count")} value={f.count} />
                    <Figure figure="mean" label={t("distribution.s_mean")} value={f.mean} />
                    <Figure figure="median" label={t("distribution.s_median")} value={f.median} />
                    <Figure figure="max" label={t("distribution.s_max")} value={f.max} />
                  </div>
                </div>
              );
            })}
          </div>
        </section>
      ) : null}
      {normality.shown ? (
        <section>
          <h4 className="mb-2 text-xs font-semibold">{t("distribution.normality_title")}</h4>
          {normality.p !== null ? (
            <div className="flex flex-wrap items-center gap-2 text-xs">
              <span className="font-mono" data-figure="normality_p">
                {t("distribution.p_value", { value: formatPValue(normality.p) })}
              </span>
              <span
                className={`rounded-full px-2 py-0.5 ${normality.reject ? "bg-danger/10 text-danger" : "bg-success/10 text-success"}`}
              >
                {t(
                  normality.reject
                    ? "distribution.reject_normality"
                    : "distribution.fail_to_reject_normality",
                )}
              </span>
            </div>
          ) : (
            <p className="text-xs text-text-muted">{t("distribution.normality_unavailable")}</p>
          )}
          <p className="mt-1 text-xs text-text-muted">{t("distribution.normality_hint")}</p>
        </section>
      ) : null}
    </div>
  );
}

export function DistributionPage() {
  const scope = useAnalysisScope();
  const basis = useAnalysisBasis();
  const epoch = useMutationEpoch();
  const [field, setField] = useState<DistributionField>("profit");
  const [deepOpen, setDeepOpen] = useState(false);
  const resource = useAnalysisResource<DistributionValue>(
    "distribution",
    async (at) => {
      const deep = fieldHasDeepAnalysis(field)
        ? commandApi.getDistributionPlus(at.accountId, at.projectId, at.filter, field).then(
            (raw) => ({ plus: decodeDistributionPlus(raw), plusError: null }),
            (e) => ({ plus: null, plusError: t("distribution.plus_load_failed") + errorText(e) }),
          )
        : Promise.resolve({ plus: null, plusError: null });
      const main = fieldUsesCorePack(field)
        ? commandApi
            .getCorePack(at.accountId, at.projectId, at.filter, basis.initialBalance)
            .then((raw) => recordOf(raw).distribution)
        : commandApi.getDistribution(at.accountId, at.projectId, at.filter, undefined, field);
      const [dist, extra] = await Promise.all([main, deep]);
      return { dist: decodeDistribution(dist), ...extra };
    },
    {
      cacheKey: pageResourceKey("distribution", scope, [field, basis.initialBalance], epoch),
      deps: [field, basis.initialBalance],
    },
  );

  const value = resource.data;
  const fieldButtons = (
    <div className="flex flex-wrap gap-2" role="group" data-testid="distribution-fields">
      {DISTRIBUTION_FIELDS.map((f) => (
        <button
          key={f.value}
          type="button"
          data-field={f.value}
          aria-pressed={field === f.value}
          className={`rounded-md border px-3 py-1 text-xs ${field === f.value ? "border-accent bg-accent/10 text-accent" : "border-border-subtle hover:bg-bg-hover"}`}
          onClick={() => setField(f.value)}
        >
          {fieldLabel(f, scope.currency, t)}
        </button>
      ))}
    </div>
  );
  const body = (value: DistributionValue) => {
    const cards = statCards(value.dist, t);
    return (
      <div className="space-y-4">
        {value.plusError ? (
          <div className="text-xs text-warning" role="alert" data-testid="plus-error">
            {value.plusError}
          </div>
        ) : null}
        {value.dist.bins.length > 0 ? (
          <section className="kv-card p-3" data-testid="distribution-histogram">
            <HistogramChart bins={value.dist.bins} counts={value.dist.counts} height={400} />
          </section>
        ) : (
          <EmptyState
            title={t("distribution.empty_title")}
            description={t("distribution.empty_desc")}
            height={400}
          />
        )}
        <div className="grid grid-cols-2 gap-3 md:grid-cols-5" data-testid="distribution-stats">
          {cards.map((c) => (
            <div key={c.key} data-stat={c.key}>
              <KpiCard label={c.label} value={c.value} size="sm" />
            </div>
          ))}
        </div>
        <p className="text-xs text-text-muted">
          {t("distribution.note_prefix")}
          <GlossaryTerm slug="skewness">{t("distribution.term_skewness")}</GlossaryTerm>
          {t("distribution.note_skew")}
          <GlossaryTerm slug="kurtosis">{t("distribution.term_kurtosis")}</GlossaryTerm>
          {t("distribution.note_kurtosis")}
          <GlossaryTerm slug="cv">{t("distribution.term_cv")}</GlossaryTerm>
          {t("distribution.note_cv")}
        </p>
        {value.plus ? (
          <section className="kv-card p-3">
            <button
              type="button"
              className="text-xs font-semibold"
              data-testid="distribution-deep-toggle"
              aria-expanded={deepOpen}
              onClick={() => setDeepOpen((o) => !o)}
            >
              {deepOpen ? "▾ " : "▸ "}
              {t("distribution.plus_toggle")}
            </button>
            {deepOpen ? (
              <div className="mt-3">
                <DeepAnalysis plus={value.plus} />
              </div>
            ) : null}
          </section>
        ) : null}
      </div>
    );
  };
  return (
    <AnalysisPageFrame
      scope={scope}
      resource={resource}
      chrome="always"
      noScope={{ description: t("distribution.no_account") }}
      heights={{ noScope: 400, loading: 400, error: 400 }}
      loadingText={t("distribution.loading")}
      errorTitle={t("distribution.load_failed")}
      quality={{
        basis: qualityBasis(basis),
        items: [distributionQualityItem(field, value?.plus ?? null, t)],
      }}
      refresh
      before={fieldButtons}
      testId="distribution-page"
    >
      {body}
    </AnalysisPageFrame>
  );
}
