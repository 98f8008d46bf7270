// Formats and reason texts of the professional analysis pages.
import { isFiniteNumber } from "../../lib/format";

export type Translate = (key: string, params?: Record<string, unknown>) => string;

export const pctText = (v: unknown, decimals = 1): string =>
  isFiniteNumber(v) ? `${v.toFixed(decimals)}%` : "—";

/** A fraction (magnitude at most 1) or a percentage, shown as a percentage with 1 decimal. */
export const probabilityText = (v: unknown): string =>
  isFiniteNumber(v) ? `${(Math.abs(v) <= 1 ? v * 100 : v).toFixed(1)}%` : "—";

export function moneyText(v: unknown, currency: string, decimals = 0): string {
  if (!isFiniteNumber(v)) return "—";
  try {
    return new Intl.NumberFormat(undefined, {
      style: "currency",
      currency,
      minimumFractionDigits: decimals,
      maximumFractionDigits: decimals,
    }).format(v);
  } catch {
    return v.toLocaleString(undefined, { maximumFractionDigits: decimals });
  }
}

export const countText = (v: unknown, decimals = 2): string =>
  isFiniteNumber(v) ? v.toLocaleString(undefined, { maximumFractionDigits: decimals }) : "—";

const REASONS: Record<string, string> = {
  measure_unavailable: "professional_analysis.shared.reason_measure_unavailable",
  trade_data_required: "professional_analysis.shared.reason_trade_data_required",
  finite_trade_outcomes_required:
    "professional_analysis.shared.reason_finite_trade_outcomes_required",
  at_least_two_finite_observations_required: "professional_analysis.shared.reason_at_least_two",
  at_least_four_trades_required: "professional_analysis.shared.reason_at_least_four_trades",
  at_least_four_finite_trades_required: "professional_analysis.shared.reason_at_least_four_finite",
};

export function unavailableReasonText(reason: unknown, fallback: string, t: Translate): string {
  const key = typeof reason === "string" ? REASONS[reason] : undefined;
  return key ? t(key) : fallback;
}

export const REASON_KEYS = Object.values(REASONS);
