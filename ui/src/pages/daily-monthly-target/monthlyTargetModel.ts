// The monthly target: the amount the user types or picks, and what the engine's answer shows
// of the progress toward it. Counts missing from the answer read as 0.
import type { DailyMonthlyTargetReply } from "../../api/decode";
import type { KpiTone } from "../../components/analysis";
import { displayLocale } from "../../i18n";
import { currencySymbol, isFiniteNumber, formatDecimal } from "../../lib/format";
import {
  DAILY_COLORS,
  dailyNumber,
  formatDailyMoney,
  formatDailyPct,
  formatDailySignedMoney,
} from "../daily-kit";

type Translate = (key: string, params?: Record<string, unknown>) => string;

export const DEFAULT_TARGET = 3000;
export const TARGET_PRESETS = [500, 1000, 3000, 5000, 10000] as const;
/**
 * The power of ten the default and the presets are scaled by for the account's starting balance:
 * 1 up to about 31,600 (the standard $500–$10k), 100 for a ¥3,000,000 account (¥50k–¥1M). A
 * goal is a share of the balance, and a yen or won balance is hundreds of times a dollar one.
 */
export function targetScale(initialBalance: number): number {
  if (!Number.isFinite(initialBalance) || initialBalance <= 0) return 1;
  return 10 ** Math.max(0, Math.round(Math.log10(initialBalance / 10000)));
}

export const targetPresets = (scale: number): number[] => TARGET_PRESETS.map((v) => v * scale);

/** The largest target the field takes; a longer number is not a monthly goal but a typo. */
export const MAX_TARGET = 1e12;

/** The target a typed text stands for: 0 when empty, not a number or below zero (a loss is no goal). */
export function parseTarget(text: string): number {
  if (text.trim() === "") return 0;
  const v = Number(text);
  if (!Number.isFinite(v)) return 0;
  return Math.min(Math.max(v, 0), MAX_TARGET);
}

/**
 * $500, $1k, $3k, $10k (the scope's currency symbol): amounts of 1000 or more in thousands, of a
 * million or more in millions (¥1M).
 */
export const presetLabel = (amount: number): string =>
  `${currencySymbol()}${amount >= 1e6 ? `${amount / 1e6}M` : amount >= 1000 ? `${amount / 1000}k` : amount}`;

/** The target on its button: the currency symbol and the amount grouped in the user's locale. */
export const targetButtonText = (amount: number): string =>
  `${currencySymbol()}${formatDecimal(amount, 2, displayLocale())}`;

export interface ProgressView {
  achieved: string;
  target: string;
  pct: string;
  /** Bar fill, 0..100. */
  fillPct: number;
  color: string;
}

export function progressView(r: DailyMonthlyTargetReply): ProgressView {
  const pct = r.achieved_pct;
  return {
    achieved: formatDailyMoney(r.achieved),
    target: formatDailyMoney(r.target),
    pct: formatDailyPct(pct),
    fillPct: isFiniteNumber(pct) ? Math.min(100, Math.max(0, pct)) : 0,
    color: r.on_track ? DAILY_COLORS.green : DAILY_COLORS.amber,
  };
}

export interface TargetKpi {
  id: string;
  label: string;
  value: string;
  tone?: KpiTone;
  hint?: string;
}

export function targetKpis(r: DailyMonthlyTargetReply, t: Translate): TargetKpi[] {
  const achieved = r.achieved;
  const remaining = r.remaining;
  const current = r.current_pace_per_day;
  const required = r.required_pace_per_day;
  const reached = required === null;
  return [
    {
      id: "achieved",
      label: t("daily_monthly_target.achieved"),
      value: formatDailySignedMoney(achieved),
      tone: isFiniteNumber(achieved) ? (achieved >= 0 ? "good" : "bad") : undefined,
    },
    {
      id: "remaining",
      label: t("daily_monthly_target.remaining"),
      value: formatDailyMoney(remaining),
      tone: isFiniteNumber(remaining) ? (remaining <= 0 ? "good" : "warn") : undefined,
    },
    {
      id: "current_pace",
      label: t("daily_monthly_target.current_pace"),
      value: formatDailySignedMoney(current),
      hint: t("daily_monthly_target.days_passed", { n: dailyNumber(r.trading_days_passed) }),
    },
    {
      id: "required_pace",
      label: t("daily_monthly_target.required_pace"),
      value: reached ? t("daily_monthly_target.reached") : formatDailySignedMoney(required),
      tone: reached
        ? "good"
        : isFiniteNumber(required)
          ? required > dailyNumber(current)
            ? "warn"
            : "good"
          : undefined,
      hint: t("daily_monthly_target.days_remaining", { n: dailyNumber(r.trading_days_remaining) }),
    },
  ];
}

export const noTradesYet = (r: DailyMonthlyTargetReply): boolean =>
  dailyNumber(r.trading_days_passed) === 0;
