// The figures of the daily pages: durations from minutes, percentages already in percent, and
// money in the scope's currency grouped in the user's locale. Absent or non-finite values read "—".
import { displayLocale } from "../../i18n";
import {
  currencySymbol,
  isFiniteNumber,
  moneyDigits,
  formatFixed,
  formatDecimal,
  formatDuration,
} from "../../lib/format";

const DASH = "—";

const grouped = (value: number, digits: number): string =>
  formatDecimal(value, Number.isFinite(digits) ? digits : 0, displayLocale());

/** Minutes as "45 min", "2.5 h" or "3.0 d"; the unit is chosen on the unrounded minutes. */
export const formatDailyDuration = (minutes: unknown): string => formatDuration(minutes, "minutes");

/** A value already in percent: "12.3%". */
export function formatDailyPct(value: unknown, digits = 1): string {
  if (!isFiniteNumber(value)) return DASH;
  const d = Number.isFinite(digits) ? Math.min(20, Math.max(0, Math.trunc(digits))) : 1;
  return `${formatFixed(value, d)}%`;
}

// The sign is decided on the digits shown: a loss that rounds to zero reads "$0", never "-$0".
function dailyMoney(value: number, digits: number, gainSign: string): string {
  const body = grouped(Math.abs(value), moneyDigits(undefined, digits));
  const sign = !/[1-9]/.test(body) ? gainSign : value < 0 ? "-" : gainSign;
  return `${sign}${currencySymbol()}${body}`;
}

/** -$1,234 (the scope's currency symbol); what rounds to zero is unsigned ("$0"). */
export function formatDailyMoney(value: unknown, digits = 0): string {
  return isFiniteNumber(value) ? dailyMoney(value, digits, "") : DASH;
}

/** +$1,234, +$0, -$56: always signed, zero (or what rounds to it) counting as a gain. */
export function formatDailySignedMoney(value: unknown, digits = 0): string {
  return isFiniteNumber(value) ? dailyMoney(value, digits, "+") : DASH;
}

/** A number read from a result, or the fallback when it is absent or not finite. */
export const dailyNumber = (value: unknown, fallback = 0): number =>
  isFiniteNumber(value) ? value : fallback;
