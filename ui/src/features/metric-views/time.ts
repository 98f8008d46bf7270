// Time readers the metric views share: day, month and year lengths and date-time texts as moments.
export const DAY_MS = 86_400_000;
export const YEAR_DAYS = 365.25;
export const MONTH_DAYS = 30.4375;

/** Milliseconds of a date-time text, or null when it is missing or invalid. */
export function timeMs(value: unknown): number | null {
  if (typeof value !== "string" && !(value instanceof Date)) return null;
  const ms = (value instanceof Date ? value : new Date(value)).getTime();
  return Number.isFinite(ms) ? ms : null;
}

export interface CurvePoint {
  time?: unknown;
  equity?: unknown;
}

export const asPoints = (v: unknown): CurvePoint[] =>
  Array.isArray(v) ? (v.filter((p) => p !== null && typeof p === "object") as CurvePoint[]) : [];
