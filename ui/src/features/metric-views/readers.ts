// Readers for the engine's loosely typed metric record: a number counts only when it is finite.
import i18next from "i18next";

export type Metrics = Record<string, unknown>;
export type Translate = (key: string, params?: Record<string, unknown>) => string;

export const translate: Translate = (key, params) => String(i18next.t(key, params ?? {}));

export const num = (v: unknown): number | null =>
  typeof v === "number" && Number.isFinite(v) ? v : null;

export const positive = (v: unknown): number | null => {
  const n = num(v);
  return n !== null && n > 0 ? n : null;
};

export const record = (v: unknown): Record<string, unknown> | null =>
  v !== null && typeof v === "object" && !Array.isArray(v) ? (v as Record<string, unknown>) : null;

export const text = (v: unknown): string | null => (typeof v === "string" && v !== "" ? v : null);

/** A computed figure, or null when it came out not finite. */
export const finite = (v: number | null): number | null =>
  v !== null && Number.isFinite(v) ? v : null;

/** a / b, null when either is missing or the divisor is 0. */
export const ratio = (a: number | null, b: number | null): number | null =>
  a === null || b === null || b === 0 ? null : finite(a / b);
