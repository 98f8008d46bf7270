// Whether an annualised figure may be shown, and on what span.
import { num, positive, text, type Metrics } from "./readers";
import { asPoints, DAY_MS, MONTH_DAYS, timeMs, YEAR_DAYS } from "./time";

export const DEFAULT_ANNUALIZATION_MIN_DAYS = 90;
const GROWTH_OUT_OF_RANGE = 1_000_000;

export type AnnualizationConfidence = "full" | "limited" | "insufficient";

export interface Annualization {
  spanDaysExact: number | null;
  days: number | null;
  months: number | null;
  years: number | null;
  available: boolean;
  confidence: AnnualizationConfidence;
  reason: string | null;
  minDays: number;
  returnPct: number | null;
}

export function spanDaysOfPoints(points: unknown): number | null {
  const list = asPoints(points);
  if (list.length === 0) return null;
  const first = timeMs(list[0].time);
  const last = timeMs(list[list.length - 1].time);
  if (first === null || last === null) return null;
  return Math.max(0, (last - first) / DAY_MS);
}

export function annualization(
  metrics: Metrics | null | undefined,
  points: unknown = metrics?.equity_curve,
): Annualization {
  const fromPoints = spanDaysOfPoints(points);
  const exact =
    positive(metrics?.analysis_span_days) ??
    (fromPoints !== null && fromPoints > 0 ? fromPoints : null);
  const minDays = positive(metrics?.annualization_min_days) ?? DEFAULT_ANNUALIZATION_MIN_DAYS;
  const cagr = num(metrics?.cagr);
  const inRange = cagr !== null && Math.abs(cagr) < GROWTH_OUT_OF_RANGE;
  const available =
    inRange && exact !== null && exact >= minDays && metrics?.annualization_available !== false;

  let confidence: AnnualizationConfidence = "insufficient";
  if (available) {
    const given = metrics?.annualization_confidence;
    confidence =
      given === "full" || given === "limited"
        ? given
        : (exact as number) >= YEAR_DAYS
          ? "full"
          : "limited";
  }

  let reason: string | null = null;
  if (!available) {
    reason =
      text(metrics?.annualization_reason) ??
      (exact !== null && exact < minDays
        ? "sample_span_too_short"
        : cagr !== null && !inRange
          ? "annualized_return_out_of_range"
          : "annualization_unavailable");
  }

  return {
    spanDaysExact: exact,
    days: exact === null ? null : Math.max(1, Math.round(exact)),
    months: exact === null ? null : exact / MONTH_DAYS,
    years: exact === null ? null : exact / YEAR_DAYS,
    available,
    confidence,
    reason,
    minDays,
    returnPct: available ? cagr : null,
  };
}
