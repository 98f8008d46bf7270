// Formats and reason texts of the professional analysis pages.
import { isFiniteNumber, formatFixed, formatDecimal } from "../../lib/format";

export type Translate = (key: string, params?: Record<string, unknown>) => string;

export const pctText = (v: unknown, decimals = 1): string =>
  isFiniteNumber(v) ? `${formatFixed(v, decimals)}%` : "—";

/** A fraction (magnitude at most 1) or a percentage, shown as a percentage with 1 decimal. */
export const probabilityText = (v: unknown): string =>
  isFiniteNumber(v) ? `${formatFixed(Math.abs(v) <= 1 ? v * 100 : v, 1)}%` : "—";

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
    return formatDecimal(v, decimals);
  }
}

export const countText = (v: unknown, decimals = 2): string => formatDecimal(v, decimals);

const REASONS: Record<string, string> = {
  measure_unavailable: "risk_budget.shared.reason_measure_unavailable",
  trade_data_required: "risk_budget.shared.reason_trade_data_required",
  finite_trade_outcomes_required: "risk_budget.shared.reason_finite_trade_outcomes_required",
  at_least_two_finite_observations_required: "risk_budget.shared.reason_at_least_two",
  at_least_four_trades_required: "risk_budget.shared.reason_at_least_four_trades",
  at_least_four_finite_trades_required: "risk_budget.shared.reason_at_least_four_finite",
};

export function unavailableReasonText(reason: unknown, fallback: string, t: Translate): string {
  const key = typeof reason === "string" ? REASONS[reason] : undefined;
  return key ? t(key) : fallback;
}

export const REASON_KEYS = Object.values(REASONS);

/** The finite numbers of a list, in order; an empty list for anything else. */
export const finiteList = (v: unknown): number[] =>
  Array.isArray(v) ? v.filter((x): x is number => isFiniteNumber(x)) : [];

/** The heat of each cell, 0 to 1, over the finite values of the whole matrix (0 for a cell
 * without one; a span of 0 counts as 1). */
export function heatLevels(matrix: readonly (readonly unknown[])[]): number[][] {
  const all = matrix.flatMap((row) => finiteList(row));
  const min = all.length ? Math.min(...all) : 0;
  const max = all.length ? Math.max(...all) : 1;
  const span = max - min || 1;
  return matrix.map((row) => row.map((v) => (isFiniteNumber(v) ? (v - min) / span : 0)));
}
