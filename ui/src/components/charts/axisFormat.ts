// The value axis of every chart: where its ticks fall and how they read. Ticks go through the
// shared formatters (money in the scope's currency, percent, counts), grouped, with as many
// decimals as the distance between two ticks needs and no more.
import {
  formatMoney,
  formatNumber,
  formatPercent,
  formatWholeNumber,
  isFiniteNumber,
} from "../../lib/format";

/**
 * What an axis measures: an amount of money, a value already in percent, a fraction shown in
 * percent (0.55 reads 55%), a whole count, or a plain number such as a ratio.
 */
export type AxisKind = "money" | "percent" | "fraction" | "count" | "number";

const MAX_DECIMALS = 4;

/** The decimals that tell ticks `step` apart: none for a step of 1 or more, at most 4. */
export function stepDecimals(step: number): number {
  if (!Number.isFinite(step) || step <= 0 || step >= 1) return 0;
  // The digits of a step such as 0.25 or 0.005, rounded first so that 0.1 + 0.2 reads 0.3.
  const text = Number(step.toPrecision(6)).toString();
  const exp = /e-(\d+)$/.exec(text);
  const decimals = exp
    ? Number(exp[1]) + (text.split("e")[0].split(".")[1]?.length ?? 0)
    : (text.split(".")[1]?.length ?? 0);
  return Math.min(MAX_DECIMALS, decimals);
}

/** One value as an axis of the kind writes it, with `decimals` decimals (counts have none). */
export function axisText(value: number, kind: AxisKind, decimals: number): string {
  if (!isFiniteNumber(value)) return "";
  const d = Math.max(0, Math.min(MAX_DECIMALS, Math.trunc(decimals)));
  const shown = kind === "fraction" ? value * 100 : value;
  // A tick that rounds to zero is zero: never "-0" or "-$0".
  const v = Math.abs(shown) < 0.5 * 10 ** -d ? 0 : shown;
  switch (kind) {
    case "money":
      // Money with any decimals shows its cents.
      return formatMoney(v, { digits: d > 0 ? Math.max(2, d) : 0 });
    case "percent":
    case "fraction":
      return formatPercent(v, d);
    case "count":
      return formatWholeNumber(v);
    default:
      return formatNumber(v, d);
  }
}

/** The smallest gap between neighbouring ticks, or 0 when fewer than two differ. */
function smallestGap(values: readonly number[]): number {
  const sorted = values.filter(Number.isFinite).sort((a, b) => a - b);
  let gap = 0;
  for (let i = 1; i < sorted.length; i++) {
    const d = sorted[i] - sorted[i - 1];
    if (d > 0 && (gap === 0 || d < gap)) gap = d;
  }
  return gap;
}

/** The decimals of a lone value (a crosshair label): 2 for money, percent and numbers. */
const loneDecimals = (kind: AxisKind): number => (kind === "count" ? 0 : 2);

/** The labels of a set of ticks, all with the decimals their spacing needs. */
export function axisTickTexts(values: readonly number[], kind: AxisKind): string[] {
  const gap = smallestGap(kind === "fraction" ? values.map((v) => v * 100) : values);
  const decimals = kind === "count" ? 0 : gap > 0 ? stepDecimals(gap) : loneDecimals(kind);
  return values.map((v) => axisText(v, kind, decimals));
}

/** A single value on the axis of the kind, such as the crosshair's label. */
export const axisValueText = (value: number, kind: AxisKind): string =>
  axisText(value, kind, loneDecimals(kind));

/**
 * Round ticks from `low` to `high`, about `target` of them, on steps of 1, 2 or 5 times a power
 * of ten; a flat range gets its one value. Ticks lie within the range, both ends included.
 */
export function niceTicks(low: number, high: number, target = 4): number[] {
  if (!Number.isFinite(low) || !Number.isFinite(high)) return [];
  const lo = Math.min(low, high);
  const hi = Math.max(low, high);
  if (hi === lo) return [lo];
  const raw = (hi - lo) / Math.max(1, target);
  const power = 10 ** Math.floor(Math.log10(raw));
  // The round step nearest the even share of the range (the larger one on a tie).
  const step = [10, 5, 2, 1]
    .map((m) => m * power)
    .reduce((best, s) => (Math.abs(s - raw) < Math.abs(best - raw) - raw * 1e-9 ? s : best));
  // Whole multiples of the step, each worked out on its own so no rounding error adds up.
  const ticks: number[] = [];
  const last = Math.floor(hi / step + 1e-9);
  for (let k = Math.ceil(lo / step - 1e-9); k <= last; k++)
    ticks.push(Number((k * step).toPrecision(12)) || 0);
  return ticks;
}

/**
 * The values a drawing stretched to its box puts at its bottom and top edges: the lowest and the
 * highest value, a flat series spanning one unit above its value; null without values.
 */
export function plotDomain(values: readonly number[]): { bottom: number; top: number } | null {
  const shown = values.filter(Number.isFinite);
  if (shown.length === 0) return null;
  const bottom = Math.min(...shown);
  const high = Math.max(...shown);
  return { bottom, top: high > bottom ? high : bottom + 1 };
}
