// What the advanced risk page shows of the risk pack and the statistical-evidence summary:
// labels, card variants and the panel rows. Formatting only.
import type { AdvancedRisk, StatisticalEvidence } from "../../api/decode/riskPack";
import type { KpiVariant } from "../../components/analysis";
import type { Translate } from "../../components/analysis/types";
import { formatNumber, formatNumberOrDash, isFiniteNumber, formatFixed } from "../../lib/format";

export type RatingTone = "danger" | "warning" | "success" | "cyan" | "violet" | "muted" | "plain";

const RATINGS: Record<string, [string, RatingTone]> = {
  poor: ["advanced_risk.rating_poor", "danger"],
  average: ["advanced_risk.rating_average", "warning"],
  good: ["advanced_risk.rating_good", "success"],
  excellent: ["advanced_risk.rating_excellent", "cyan"],
  world_class: ["advanced_risk.rating_world_class", "violet"],
  "n/a": ["advanced_risk.rating_na", "muted"],
};

export function ratingLabel(rating: unknown, t: Translate): { text: string; tone: RatingTone } {
  const hit = typeof rating === "string" ? RATINGS[rating] : undefined;
  if (hit) return { text: t(hit[0]), tone: hit[1] };
  return { text: rating === undefined || rating === null ? "" : String(rating), tone: "plain" };
}

const RUNS: Record<string, string> = {
  trending: "advanced_risk.z_trending",
  alternating: "advanced_risk.z_alternating",
  random: "advanced_risk.z_random",
  "n/a": "advanced_risk.z_na",
};

export function runsLabel(interpretation: unknown, t: Translate): string {
  if (typeof interpretation === "string" && RUNS[interpretation]) return t(RUNS[interpretation]);
  return interpretation === undefined || interpretation === null ? "" : String(interpretation);
}

const two = (v: unknown) => formatNumberOrDash(v, 2);

export function evidencePValue(p: unknown): string {
  if (!isFiniteNumber(p)) return "—";
  return p < 0.001 ? "< 0.001" : formatFixed(p, 3);
}

export interface EvidenceSummary {
  mean: string;
  ci: string;
  p: string;
  runs: string;
}

/** The four evidence figures, or null when the analysis could not give a finite mean. */
export function evidenceSummary(
  e: StatisticalEvidence | null,
  t: Translate,
): EvidenceSummary | null {
  const m = e?.mean;
  if (!e || !e.available || !m || m.available === false || !isFiniteNumber(m.mean)) return null;
  return {
    mean: formatNumber(m.mean, 2),
    ci:
      isFiniteNumber(m.ci_lower) && isFiniteNumber(m.ci_upper)
        ? `${formatNumber(m.ci_lower, 2)} – ${formatNumber(m.ci_upper, 2)}`
        : "—",
    p: evidencePValue(m.p_value),
    runs: typeof e.runsInterpretation === "string" ? runsLabel(e.runsInterpretation, t) : "—",
  };
}

export interface RiskCard {
  key: string;
  label: string;
  slug: string;
  value: string;
  hint: string;
  variant: KpiVariant;
}

export const sqnVariant = (v: unknown): KpiVariant =>
  !isFiniteNumber(v) ? "default" : v > 2 ? "positive" : v < 1.6 ? "negative" : "warning";
export const zVariant = (v: unknown): KpiVariant =>
  isFiniteNumber(v) && Math.abs(v) > 1.96 ? "warning" : "default";
export const ulcerVariant = (v: unknown): KpiVariant =>
  !isFiniteNumber(v) ? "default" : v > 5 ? "negative" : "positive";
export const kRatioVariant = (v: unknown): KpiVariant =>
  !isFiniteNumber(v) ? "default" : v > 1.5 ? "positive" : v < 0 ? "negative" : "warning";

const methodShort = (method: unknown, t: Translate) =>
  t(method === "r_multiple" ? "advanced_risk.method_rmult" : "advanced_risk.method_approx");

export function riskCards(a: AdvancedRisk, t: Translate): RiskCard[] {
  return [
    {
      key: "sqn",
      label: t("advanced_risk.kpi_sqn"),
      slug: "sqn",
      value: two(a.sqn.sqn),
      hint: t("advanced_risk.sqn_hint", {
        rating: ratingLabel(a.sqn.rating, t).text,
        n: a.sqn.n ?? 0,
        method: methodShort(a.sqn.method, t),
      }),
      variant: sqnVariant(a.sqn.sqn),
    },
    {
      key: "z_score",
      label: t("advanced_risk.kpi_z"),
      slug: "z-score",
      value: two(a.zScore.z_score),
      hint: runsLabel(a.zScore.interpretation, t),
      variant: zVariant(a.zScore.z_score),
    },
    {
      key: "ulcer",
      label: t("advanced_risk.kpi_ulcer"),
      slug: "ulcer",
      value: two(a.ulcer.ulcer_index),
      hint: t("advanced_risk.ulcer_hint", { value: two(a.ulcer.pain_index) }),
      variant: ulcerVariant(a.ulcer.ulcer_index),
    },
    {
      key: "k_ratio",
      label: t("advanced_risk.kpi_k"),
      slug: "k-ratio",
      value: two(a.kRatio.k_ratio),
      hint: t("advanced_risk.k_hint", {
        value: formatNumberOrDash(a.kRatio.r_squared, 3),
      }),
      variant: kRatioVariant(a.kRatio.k_ratio),
    },
  ];
}

const orZero = (v: unknown): number => (isFiniteNumber(v) ? v : 0);
const enough = (n: unknown) => isFiniteNumber(n) && n > 1;

export type Row = [label: string, value: string, tone?: RatingTone];

export function sqnRows(a: AdvancedRisk, t: Translate): Row[] | null {
  if (!enough(a.sqn.n)) return null;
  const rating = ratingLabel(a.sqn.rating, t);
  return [
    [t("advanced_risk.row_sqn_value"), formatNumber(orZero(a.sqn.sqn), 3)],
    [t("advanced_risk.row_rating"), rating.text, rating.tone],
    [t("advanced_risk.row_avg_r"), formatNumber(orZero(a.sqn.avg_r), 3)],
    [t("advanced_risk.row_std_r"), formatNumber(orZero(a.sqn.std_r), 3)],
    [
      t("advanced_risk.row_method"),
      t(
        a.sqn.method === "r_multiple"
          ? "advanced_risk.method_rmult_full"
          : "advanced_risk.method_approx_full",
      ),
    ],
    [t("advanced_risk.row_sample"), String(a.sqn.n)],
  ];
}

/** What this SQN is taken over, beside the performance page's SQN of another basis. */
export const sqnBasisText = (t: Translate): string => t("advanced_risk.sqn_basis_hint");

export function zRows(a: AdvancedRisk, t: Translate): Row[] | null {
  if (!enough(a.zScore.n)) return null;
  const z = a.zScore;
  return [
    [t("advanced_risk.row_z_value"), formatNumber(orZero(z.z_score), 3)],
    [t("advanced_risk.row_interpret"), runsLabel(z.interpretation, t)],
    [
      t("advanced_risk.row_runs_actual"),
      isFiniteNumber(z.runs_actual) ? String(z.runs_actual) : "—",
    ],
    [t("advanced_risk.row_runs_expected"), formatNumberOrDash(z.runs_expected, 1)],
    [t("advanced_risk.row_sample"), String(z.n)],
  ];
}

export interface StagnationView {
  longest: number;
  current: number;
  count: number;
  bars: { index: number; length: number; widthPct: number }[];
}

export function stagnationView(a: AdvancedRisk): StagnationView {
  const longest = orZero(a.stagnation.max);
  const divisor = Math.max(1, longest);
  return {
    longest,
    current: orZero(a.stagnation.current),
    count: a.stagnation.periods.length,
    bars: a.stagnation.periods.slice(0, 5).map((len, i) => {
      const length = orZero(len);
      return { index: i + 1, length, widthPct: Math.min(100, (length / divisor) * 100) };
    }),
  };
}

export function underwaterRows(a: AdvancedRisk, t: Translate): Row[] {
  const r = a.recovery;
  return [
    [t("advanced_risk.row_tuw_days"), formatNumber(orZero(a.timeUnderWater.total_tuw_days), 1)],
    [t("advanced_risk.row_tuw_pct"), `${formatNumber(orZero(a.timeUnderWater.tuw_pct), 1)}%`],
    [t("advanced_risk.row_rec_count"), String(orZero(r.count))],
    [t("advanced_risk.row_rec_mean"), formatNumber(orZero(r.mean), 2)],
    [t("advanced_risk.row_rec_median"), formatNumber(orZero(r.median), 2)],
    [t("advanced_risk.row_rec_max"), formatNumber(orZero(r.max), 2)],
  ];
}
