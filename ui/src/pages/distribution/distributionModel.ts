// What the distribution page shows: the field choice, the quality item, the statistics cards and
// the deep analysis (concentration, R multiples, streaks, normality). Formatting only.
import {
  DISTRIBUTION_STATS,
  type Distribution,
  type DistributionPlus,
  type StreakStats,
} from "../../api/decode/distribution";
import type { QualityItem, Translate } from "../../components/analysis/types";
import { distributionText } from "../../i18n/engineLabels";
import { formatNumber, formatNumberOrDash, isFiniteNumber } from "../../lib/format";

export const DISTRIBUTION_FIELDS = [
  { value: "profit", labelKey: "distribution.field.profit" },
  { value: "pips", labelKey: "distribution.field.pips" },
  { value: "r_multiple", labelKey: "distribution.field.r_multiple" },
  { value: "duration_h", labelKey: "distribution.field.duration" },
] as const;
export type DistributionField = (typeof DISTRIBUTION_FIELDS)[number]["value"];

/** The field's button text. Profit names the scope's currency: "$" for US dollars, the currency
 *  code for any other, so a yen account never reads as dollars. */
export function fieldLabel(
  field: (typeof DISTRIBUTION_FIELDS)[number],
  currency: string,
  t: Translate,
): string {
  const code = currency.trim().toUpperCase();
  if (field.value !== "profit" || code === "" || code === "USD") return t(field.labelKey);
  return t("distribution.field.profit_in", { currency: code });
}

/** Profit comes with the core pack; the other fields are asked for one by one. */
export const fieldUsesCorePack = (field: DistributionField) => field === "profit";
/** Only profit and R multiples have a deep analysis. */
export const fieldHasDeepAnalysis = (field: DistributionField) =>
  field === "profit" || field === "r_multiple";

export function distributionQualityItem(
  field: DistributionField,
  plus: DistributionPlus | null,
  t: Translate,
): QualityItem {
  const r = plus?.rMultiple;
  if (field === "r_multiple" && r && !r.available)
    return {
      label: t("distribution.quality_r_label"),
      level: "missing",
      detail: distributionText(r.message) ?? t("distribution.quality_r_missing"),
    };
  return {
    label: t("distribution.quality_r_label"),
    level: "estimated",
    detail: t("distribution.quality_default"),
  };
}

export interface StatCard {
  key: string;
  label: string;
  value: string;
}

// Literal keys, so that the key check of the tables sees them all.
const STAT_LABELS: Record<(typeof DISTRIBUTION_STATS)[number], string> = {
  count: "distribution.stats.count",
  mean: "distribution.stats.mean",
  median: "distribution.stats.median",
  std: "distribution.stats.std",
  skew: "distribution.stats.skew",
  kurtosis: "distribution.stats.kurtosis",
  min: "distribution.stats.min",
  p25: "distribution.stats.p25",
  p75: "distribution.stats.p75",
  max: "distribution.stats.max",
};

export function statCards(dist: Distribution, t: Translate): StatCard[] {
  return DISTRIBUTION_STATS.map((key) => {
    const v = dist.stats[key];
    return {
      key,
      label: t(STAT_LABELS[key]),
      value:
        key === "count" ? (v === undefined || v === null ? "—" : String(v)) : formatNumber(v, 2),
    };
  });
}

export const CONCENTRATION_ROWS = [
  ["top_5_pct_contribution", "distribution.top5"],
  ["top_10_pct_contribution", "distribution.top10"],
  ["top_20_pct_contribution", "distribution.top20"],
  ["top_50_pct_contribution", "distribution.top50"],
] as const;

export const giniText = (v: unknown) => formatNumberOrDash(v, 3);

export type Tone = "positive" | "negative" | "neutral";
export const expectancyTone = (v: unknown): Tone =>
  isFiniteNumber(v) && v > 0 ? "positive" : isFiniteNumber(v) && v < 0 ? "negative" : "neutral";

export function streakFigures(s: StreakStats | null) {
  return {
    count: isFiniteNumber(s?.count) ? String(s.count) : "—",
    mean: isFiniteNumber(s?.mean) ? formatNumber(s.mean, 1) : "—",
    median: isFiniteNumber(s?.median) ? formatNumber(s.median, 0) : "—",
    max: isFiniteNumber(s?.max) ? String(s.max) : "—",
  };
}

export interface NormalityView {
  shown: boolean;
  /** The p value when the test ran, else null. */
  p: number | null;
  reject: boolean;
}

/** The normality verdict: the engine's flags when it gives them, else p against 0.05. */
export function normalityView(plus: DistributionPlus | null): NormalityView {
  const qq = plus?.qq;
  if (!qq || qq.n === null || qq.n <= 0) return { shown: false, p: null, reject: false };
  const p = qq.pValue ?? qq.shapiroP;
  const ran = qq.testAvailable ?? p !== null;
  if (!ran || p === null) return { shown: true, p: null, reject: false };
  return { shown: true, p, reject: qq.rejectNormality ?? p < 0.05 };
}
