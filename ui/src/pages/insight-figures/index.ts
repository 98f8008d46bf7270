// Reading and formatting the engine's answers on the insight record pages: defensive readers of
// result fields, signed figures, tones and the coordinates of their small drawings. Every figure
// is the engine's; these only format it, and show "—" where the engine gave no number.
import { formatMoney, isFiniteNumber, formatFixed } from "../../lib/format";

export type Obj = Record<string, unknown>;

export const isObj = (v: unknown): v is Obj =>
  v !== null && typeof v === "object" && !Array.isArray(v);
export const obj = (v: unknown): Obj => (isObj(v) ? v : {});
export const list = (v: unknown): unknown[] => (Array.isArray(v) ? v : []);
/** The value when it is a finite number, else the default `d`. */
export const num = (v: unknown, d = 0): number => (isFiniteNumber(v) ? v : d);
export const numOrNull = (v: unknown): number | null => (isFiniteNumber(v) ? v : null);
export const str = (v: unknown, d = ""): string => (typeof v === "string" ? v : d);

/** `v` with `d` decimals and a leading "+" when at least 0; "—" without a number. */
export const signedFixed = (v: unknown, d: number): string =>
  isFiniteNumber(v) ? `${v >= 0 ? "+" : ""}${formatFixed(v, d)}` : "—";
/** A value already in percent units: "12.3%". */
export const pctText = (v: unknown, d = 1): string =>
  isFiniteNumber(v) ? `${formatFixed(v, d)}%` : "—";
/** A fraction (0 to 1) in percent: 0.123 → "12.3%". */
export const fractionPct = (v: unknown, d = 1): string =>
  isFiniteNumber(v) ? `${formatFixed(v * 100, d)}%` : "—";
export const fixedOrDash = (v: unknown, d = 2): string =>
  isFiniteNumber(v) ? formatFixed(v, d) : "—";
export const moneySigned = (v: unknown): string => formatMoney(v, { showPlus: true });
export const money = (v: unknown): string => formatMoney(v);

export type Tone = "good" | "warn" | "bad" | "info" | "neutral";
export { signClass } from "../../lib/format";

/** "x,y x,y …" of a line through `values` across `width`, scaled from lo..lo+range onto height. */
export function linePoints(
  values: readonly number[],
  width: number,
  height: number,
  lo: number,
  range: number,
): string {
  const n = values.length;
  const step = n > 1 ? n - 1 : 1;
  return values
    .map((v, i) => `${round((i / step) * width)},${round(height - ((v - lo) / range) * height)}`)
    .join(" ");
}

export const round = (v: number): number => Math.round(v * 100) / 100;

/** The finite numbers of a list, others dropped. */
export const finiteList = (v: unknown): number[] => list(v).filter(isFiniteNumber);

export { ErrorBanner } from "./ErrorBanner";
export { useRecordList, type RecordList } from "./useRecordList";
