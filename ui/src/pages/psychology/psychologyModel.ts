// What the psychology diagnosis makes of the engine's summary: tones of verdicts and grades, the
// score bar, the deduction cells, tiles' formats, the bars of the buckets and weekdays, and the
// threshold fields. It formats only; every figure is the engine's.
import type { QualityItem } from "../../components/analysis";
import { currencySymbol, formatMoney } from "../../lib/format";

import { formatDuration, formatFixed } from "../../lib/format";
export type Tone = "success" | "warning" | "danger" | "muted" | "info";
type Translate = (key: string, params?: Record<string, unknown>) => string;
type Obj = Record<string, unknown>;

export const finite = (v: unknown): number | null =>
  typeof v === "number" && Number.isFinite(v) ? v : null;
export const list = (v: unknown): Obj[] =>
  Array.isArray(v) ? v.filter((x) => x && typeof x === "object").map((x) => x as Obj) : [];

// The engine's verdicts arrive in Simplified Chinese and are compared as they arrive.
const VERDICT_TONES: Record<string, Tone> = {
  健康: "success",
  无明显疲劳: "success",
  无明显差异: "success",
  样本不足: "muted",
  轻度: "warning",
  存在疲劳信号: "warning",
  显著: "danger",
  严重: "danger",
};
export const verdictTone = (verdict: unknown): Tone =>
  (typeof verdict === "string" && VERDICT_TONES[verdict]) || "muted";

export function gradeTone(grade: string): Tone {
  if (grade === "A" || grade === "B") return "success";
  if (grade === "C") return "warning";
  if (grade === "D") return "danger";
  return "muted";
}

export const gradeOf = (grade: unknown): string =>
  typeof grade === "string" && grade !== "" ? grade : "D";

export const clampScore = (score: unknown): number =>
  Math.min(100, Math.max(0, finite(score) ?? 0));

export const scoreTone = (s: number): Tone =>
  s >= 70 ? "success" : s >= 55 ? "warning" : "danger";

/** A percent with its decimals, "—" when not a number. */
export const pct = (v: unknown, digits = 1): string => {
  const n = finite(v);
  return n === null ? "—" : `${formatFixed(n, digits)}%`;
};

/** "+$12.50" for 0 and above, "-$12.50" below, "—" when not a number: the coach's money. */
export { moneyText as signedDollars } from "../coach/coachModel";

/** A duration from minutes: minutes under an hour, hours under a day, else days. */
export const duration = (minutes: unknown): string => formatDuration(minutes, "minutes");

/** A tile's number: "—" when not a number, else its decimals and suffix. */
export const figure = (v: unknown, digits = 1, suffix = ""): string => {
  const n = finite(v);
  return n === null ? "—" : `${formatFixed(n, digits)}${suffix}`;
};

/** A win-rate gap of five points or more below the overall rate is bad. */
export const gapTone = (v: unknown): Tone | undefined => {
  const n = finite(v);
  return n !== null && n <= -5 ? "danger" : undefined;
};

/** How long losers are held against winners, by the median ratio (0 when absent). */
export const factorTone = (median: unknown): Tone => {
  const m = finite(median) ?? 0;
  return m > 2 ? "danger" : m > 1.2 ? "warning" : "success";
};

const DEDUCTION_KEYS: Record<string, string> = {
  revenge: "psychology.ded_revenge",
  overconfidence: "psychology.ded_overconfidence",
  loss_aversion: "psychology.ded_loss_aversion",
  decision_cooling: "psychology.ded_decision_cooling",
  fatigue: "psychology.ded_fatigue",
};

export interface DeductionCell {
  key: string;
  name: string;
  points: number;
  normal: boolean;
}

/** One cell per dimension, in the order the result's members arrived. */
export function deductionCells(deductions: unknown, t: Translate): DeductionCell[] {
  if (!deductions || typeof deductions !== "object" || Array.isArray(deductions)) return [];
  return Object.entries(deductions as Obj).map(([key, v]) => {
    const points = finite(v) ?? 0;
    return {
      key,
      name: DEDUCTION_KEYS[key] ? t(DEDUCTION_KEYS[key]) : key,
      points,
      normal: points === 0,
    };
  });
}

/** Bar widths in percent of each row's win rate over the highest (missing rates count as 0). */
export function rateBars(rows: Obj[], floor = 0): number[] {
  const rates = rows.map((r) => finite(r.win_rate) ?? 0);
  const top = Math.max(floor, ...rates);
  if (!(top > 0)) return rates.map(() => 0);
  return rates.map((r) => Math.max(0, (r / top) * 100));
}

export interface Thresholds {
  revengeLossThresholdUsd: number;
  revengeCooldownMinutes: number;
  revengePositionJumpPct: number;
  overconfidenceStreakMin: number;
  overconfidencePositionJumpPct: number;
}

export const START_THRESHOLDS: Thresholds = {
  revengeLossThresholdUsd: 50,
  revengeCooldownMinutes: 30,
  revengePositionJumpPct: 50,
  overconfidenceStreakMin: 3,
  overconfidencePositionJumpPct: 50,
};

export const APPLY_DELAY_MS = 700;

export type ThresholdField = "loss" | "cooldown" | "streak" | "jump";

/**
 * The thresholds after a typed text: a text that is no finite number leaves them as they were (an
 * empty field is 0); the win streak is a whole number of at least 2; the position jump sets both.
 */
export function editThreshold(th: Thresholds, field: ThresholdField, text: string): Thresholds {
  const v = text.trim() === "" ? 0 : Number(text);
  if (!Number.isFinite(v)) return th;
  switch (field) {
    case "loss":
      return { ...th, revengeLossThresholdUsd: v };
    case "cooldown":
      return { ...th, revengeCooldownMinutes: v };
    case "streak":
      return { ...th, overconfidenceStreakMin: Math.max(2, Math.round(v)) };
    case "jump":
      return { ...th, revengePositionJumpPct: v, overconfidencePositionJumpPct: v };
  }
}

export const thresholdValues = (th: Thresholds): number[] => [
  th.revengeLossThresholdUsd,
  th.revengeCooldownMinutes,
  th.revengePositionJumpPct,
  th.overconfidenceStreakMin,
  th.overconfidencePositionJumpPct,
];

export const psychologyQuality = (th: Thresholds, t: Translate): QualityItem[] => [
  {
    label: t("psychology.q_threshold"),
    level: "estimated",
    detail: t("psychology.q_threshold_detail", {
      loss: formatMoney(th.revengeLossThresholdUsd),
      cooldown: th.revengeCooldownMinutes,
    }),
  },
];

/** A threshold field's label; the trigger loss names the scope's currency (the trades' own). */
export const thresholdLabel = (key: string, t: Translate): string =>
  t(key, { currency: currencySymbol().trim() });
