// Reads the entry-cohort answer: cohorts by birth month, a heat map of the chosen metric by
// cohort age, and the decay trend. The page formats; it computes only the heat map's colours.
import type { KpiTone } from "../../components/analysis";
import { t } from "../../i18n";
import { asList, asObject, finite } from "../keyedLabel";

import { formatFixed, formatCount } from "../../lib/format";
export const GROUPINGS = ["symbol", "magic", "account"] as const;
export const METRICS = ["cumulative_pnl", "monthly_pnl", "win_rate", "trade_count"] as const;
export type Grouping = (typeof GROUPINGS)[number];
export type Metric = (typeof METRICS)[number];

export const isGrouping = (v: string): v is Grouping =>
  (GROUPINGS as readonly string[]).includes(v);
export const isMetric = (v: string): v is Metric => (METRICS as readonly string[]).includes(v);

export const groupingLabel = (g: Grouping): string => t(`cohort.by_${g}`);

export function metricLabel(m: Metric): string {
  if (m === "win_rate") return t("cohort.metric_winrate");
  if (m === "trade_count") return t("cohort.metric_trades");
  return t("cohort.metric_pnl");
}

/** A heat-map column's head: the cohort's age in months since its birth month. */
export const ageLabel = (age: number): string => t("cohort.age_months", { n: formatCount(age) });

export interface Cohort {
  key: string;
  birthMonth: string;
  trades: number;
  activeMonths: number;
  lifetimePnl: number | null;
}

export interface CohortView {
  available: boolean;
  cohorts: Cohort[];
  ages: number[];
  heatmap: (number | null)[][];
  decaySlope: number | null;
  health: string;
}

const text = (v: unknown): string =>
  typeof v === "string" ? v : typeof v === "number" && Number.isFinite(v) ? String(v) : "";

export function readCohortResult(raw: unknown): CohortView {
  const r = asObject(raw);
  const summary = asObject(r.summary);
  return {
    available: r.available === true,
    cohorts: asList(r.cohorts).map((e) => {
      const c = asObject(e);
      return {
        key: text(c.key),
        birthMonth: text(c.birth_month),
        trades: finite(c.n_trades) ?? 0,
        activeMonths: finite(c.active_months) ?? 0,
        lifetimePnl: finite(c.lifetime_pnl),
      };
    }),
    ages: asList(r.ages)
      .map(finite)
      .filter((a): a is number => a !== null),
    heatmap: asList(r.heatmap).map((row) => asList(row).map(finite)),
    decaySlope: finite(summary.decay_slope),
    health: typeof summary.health === "string" ? summary.health : "",
  };
}

export function decayState(health: string): { key: string; tone: KpiTone } {
  if (health === "declining" || health === "decaying")
    return { key: "cohort.decay_declining", tone: "bad" };
  if (health === "growing" || health === "improving")
    return { key: "cohort.decay_growing", tone: "good" };
  return { key: "cohort.decay_unknown", tone: "neutral" };
}

export interface HeatScale {
  low: number;
  high: number;
  scale: number;
}

export function heatScale(heatmap: readonly (readonly (number | null)[])[]): HeatScale {
  let low = 0;
  let high = 0;
  for (const row of heatmap)
    for (const v of row) {
      if (v === null) continue;
      low = Math.min(low, v);
      high = Math.max(high, v);
    }
  return { low, high, scale: Math.max(Math.abs(low), Math.abs(high), 1) };
}

/** A heat-map cell's colour: green for gains, red for losses, by the share of the scale. */
export function heatCell(v: number, s: HeatScale): { background: string; light: boolean } {
  const o = Math.min(1, Math.max(-1, v / s.scale));
  const background =
    o >= 0 ? `rgba(34, 197, 94, ${Math.max(0.05, o)})` : `rgba(239, 68, 68, ${Math.max(0.05, -o)})`;
  return { background, light: Math.abs(v) > Math.max(Math.abs(s.low), Math.abs(s.high)) / 2 };
}

export function heatText(v: number, metric: Metric, locale?: string): string {
  if (metric === "win_rate") return `${formatFixed(v * 100, 0)}%`;
  return formatCount(v, locale);
}

export const lifetimeText = (v: number | null, locale?: string): string =>
  v === null ? "—" : `${v >= 0 ? "+" : ""}${formatCount(v, locale)}`;
