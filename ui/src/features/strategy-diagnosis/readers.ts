// Tolerant readers for analysis results, shared by the rule sets.
import i18next from "i18next";

import { formatFixed } from "../../lib/format";
export type Translate = (key: string, params?: Record<string, unknown>) => string;
export const translate: Translate = (key, params) => String(i18next.t(key, params ?? {}));

export const readObject = (v: unknown): Record<string, unknown> =>
  v !== null && typeof v === "object" && !Array.isArray(v) ? (v as Record<string, unknown>) : {};

export const readList = (v: unknown): unknown[] => (Array.isArray(v) ? v : []);

export const readNumber = (v: unknown): number | undefined =>
  typeof v === "number" && Number.isFinite(v) ? v : undefined;

/** A probability; a magnitude above 1 is taken as a percentage (12 reads as 0.12). */
export function readProbability(v: unknown): number | undefined {
  const n = readNumber(v);
  if (n === undefined) return undefined;
  return Math.abs(n) > 1 ? n / 100 : n;
}

export const readText = (v: unknown): string => (typeof v === "string" ? v : "");

/** 12.34% for 0.1234; "<0.01%" for a positive probability below one basis point. */
export function probabilityText(p: number): string {
  const pct = p * 100;
  if (pct > 0 && pct < 0.01) return "<0.01%";
  return `${formatFixed(pct, 2)}%`;
}
