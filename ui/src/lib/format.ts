// Display formatters. Every number the interface shows goes through one of these, so a missing or
// non-finite value is never mistaken for zero. None of them throws.
import { t } from "../i18n";

let defaultCurrency = "USD";

/** Sets the currency used when a money formatter is given no code (the active account's or project's). */
export function setDefaultCurrency(code: string | null | undefined): void {
  const c = typeof code === "string" ? code.trim().toUpperCase() : "";
  defaultCurrency = c === "" ? "USD" : c;
}

export const getDefaultCurrency = (): string => defaultCurrency;

const SYMBOLS: Readonly<Record<string, string>> = {
  USD: "$",
  EUR: "€",
  GBP: "£",
  JPY: "¥",
  CNY: "¥",
  CNH: "¥",
  AUD: "A$",
  CAD: "C$",
  NZD: "NZ$",
  HKD: "HK$",
  SGD: "S$",
  CHF: "CHF ",
};

export const isFiniteNumber = (v: unknown): v is number =>
  typeof v === "number" && Number.isFinite(v);

// A figure whose shown digits are all zero carries no sign: "-0.0%" or "-$0.00" reads as a loss
// that is not there.
const negativeZero = /^[-\u2212](?=[^1-9]*$)/;
export const withoutNegativeZero = (text: string): string => text.replace(negativeZero, "");

// toFixed and toLocaleString throw outside 0..20 (or 0..100) decimals; a bad digit count must not.
const clampDigits = (digits: number): number =>
  Number.isFinite(digits) ? Math.min(20, Math.max(0, Math.trunc(digits))) : 2;

// `toLocaleString` with options builds a new number format on every call, which is what a page
// full of figures spends its time on; the same formats are kept here instead (same output).
const formats = new Map<string, Intl.NumberFormat>();
function numberFormat(
  locale: string | undefined,
  minimumFractionDigits: number | undefined,
  maximumFractionDigits: number | undefined,
): Intl.NumberFormat {
  const key = `${locale ?? ""}|${minimumFractionDigits ?? ""}|${maximumFractionDigits ?? ""}`;
  let f = formats.get(key);
  if (!f) {
    f = new Intl.NumberFormat(locale, { minimumFractionDigits, maximumFractionDigits });
    formats.set(key, f);
  }
  return f;
}

/** 1,234.50 — US-English grouping, exactly `digits` decimals; "N/A" when absent or not finite. */
export function formatNumber(value: unknown, digits = 2): string {
  if (!isFiniteNumber(value)) return "N/A";
  const d = clampDigits(digits);
  return withoutNegativeZero(numberFormat("en-US", d, d).format(value));
}

export function currencySymbol(code: string | null | undefined = defaultCurrency): string {
  const c = (typeof code === "string" ? code.trim().toUpperCase() : "") || "USD";
  return SYMBOLS[c] ?? `${c} `;
}

// The decimals a currency is written with (JPY and KRW none, most two), from the ISO data the
// runtime holds; a code it does not know is taken as two.
const minorUnitsByCode = new Map<string, number>();
export function minorUnits(code: string | null | undefined = defaultCurrency): number {
  const c = (typeof code === "string" ? code.trim().toUpperCase() : "") || "USD";
  let units = minorUnitsByCode.get(c);
  if (units === undefined) {
    try {
      units =
        new Intl.NumberFormat("en-US", { style: "currency", currency: c }).resolvedOptions()
          .maximumFractionDigits ?? 2;
    } catch {
      units = 2;
    }
    minorUnitsByCode.set(c, units);
  }
  return units;
}

/** The decimals for an amount of `code`: `digits`, but never more than a currency without cents has. */
export const moneyDigits = (
  code: string | null | undefined = defaultCurrency,
  digits = 2,
): number => {
  const units = minorUnits(code);
  return units < 2 ? Math.min(digits, units) : digits;
};

/** -$1,234.56, ¥1,235; the symbol followed by "N/A" for a non-finite value. */
export function formatCurrency(
  value: unknown,
  code: string | null | undefined = defaultCurrency,
): string {
  const sym = currencySymbol(code);
  if (!isFiniteNumber(value)) return `${sym}N/A`;
  const body = formatNumber(Math.abs(value), moneyDigits(code));
  return value < 0 ? withoutNegativeZero(`-${sym}${body}`) : `${sym}${body}`;
}

export function formatPercent(value: unknown, digits = 2): string {
  return `${formatNumber(value, digits)}%`;
}

const wholeInDisplayLocale = (value: number): string =>
  numberFormat(undefined, undefined, 0).format(value);

/** A whole number grouped in the display locale: "12,346", "-3" ("0" for -0.4); "—" when absent. */
export function formatWholeNumber(value: unknown): string {
  if (!isFiniteNumber(value)) return "—";
  const text = wholeInDisplayLocale(value);
  return text === "-0" ? "0" : text;
}

export function formatWholeCurrency(
  value: unknown,
  options: { showPlus?: boolean; code?: string } = {},
): string {
  if (!isFiniteNumber(value)) return "—";
  const sym = currencySymbol(options.code ?? defaultCurrency);
  const body = wholeInDisplayLocale(Math.abs(value));
  if (body === "0") return `${sym}${body}`;
  if (value < 0) return `-${sym}${body}`;
  if (value > 0 && options.showPlus) return `+${sym}${body}`;
  return `${sym}${body}`;
}

export function formatPercentRaw(value: unknown, digits = 2): string {
  return isFiniteNumber(value) ? `${formatFixed(value, digits)}%` : "—";
}

export function formatPercentClamped(value: unknown, digits = 1, limit = 999): string {
  if (!isFiniteNumber(value)) return "—";
  if (value > limit) return `>+${limit}%`;
  if (value < -limit) return `<-${limit}%`;
  return `${formatFixed(value, digits)}%`;
}

/** A ratio or plain decimal, ungrouped with exactly `digits` decimals: "1.85", "0.0"; "—" when absent. */
export function formatFixed(value: unknown, digits = 2): string {
  return isFiniteNumber(value) ? withoutNegativeZero(value.toFixed(clampDigits(digits))) : "—";
}

/** $10,000 for USD, else "EUR 10,000": no decimals, the display locale's grouping. */
export function formatBalanceLabel(
  amount: number,
  currency: string | null | undefined = "USD",
): string {
  const c = (typeof currency === "string" ? currency.trim().toUpperCase() : "") || "USD";
  const body = isFiniteNumber(amount) ? wholeInDisplayLocale(amount) : "—";
  return c === "USD" ? `$${body}` : `${c} ${body}`;
}

/** The headline text of a KPI card: whole numbers grouped, fractions with at most 2 decimals. */
export function formatKpiValue(value: number | string | null | undefined): string {
  if (typeof value === "string") return value;
  if (!isFiniteNumber(value)) return "—";
  return withoutNegativeZero(
    numberFormat(undefined, undefined, Number.isInteger(value) ? undefined : 2).format(value),
  );
}

/** formatPercent, or "—" when the value is absent or not finite. */
export const formatPercentOrDash = (value: unknown, digits = 2): string =>
  isFiniteNumber(value) ? formatPercent(value, digits) : "—";

/** formatNumber, or "—" when the value is absent or not finite. */
export const formatNumberOrDash = (value: unknown, digits = 2): string =>
  isFiniteNumber(value) ? formatNumber(value, digits) : "—";

/** formatCurrency, or "—" when the value is absent or not finite. */
export const formatMoneyOrDash = (
  value: unknown,
  code: string | null | undefined = defaultCurrency,
): string => (isFiniteNumber(value) ? formatCurrency(value, code) : "—");

/**
 * An amount with its sign before the currency symbol and grouped digits: "-$4,635.25", "+¥3"
 * (a currency without cents is never written with decimals);
 * "—" when absent or not finite. `showPlus` marks gains (zero stays unsigned).
 */
export function formatMoney(
  value: unknown,
  options: { digits?: number; code?: string | null; showPlus?: boolean } = {},
): string {
  if (!isFiniteNumber(value)) return "—";
  const code = options.code ?? defaultCurrency;
  const sym = currencySymbol(code);
  const body = formatNumber(Math.abs(value), moneyDigits(code, options.digits ?? 2));
  // A loss that rounds to zero is shown without a sign: "-$0.00" reads as a loss that is not there.
  const shownZero = Number(body.replace(/,/g, "")) === 0;
  if (value < 0 && !shownZero) return `-${sym}${body}`;
  if (value > 0 && !shownZero && options.showPlus) return `+${sym}${body}`;
  return `${sym}${body}`;
}

/** A p-value with four decimals; below 0.0001 (which four decimals would show as 0) "< 0.0001". */
export function formatPValue(value: unknown): string {
  if (!isFiniteNumber(value)) return "—";
  if (value < 0.0001) return "< 0.0001";
  return value.toFixed(4);
}

export type DurationUnit = "seconds" | "minutes" | "hours" | "days";

const UNIT_SECONDS: Readonly<Record<DurationUnit, number>> = {
  seconds: 1,
  minutes: 60,
  hours: 3600,
  days: 86400,
};
const LARGEST_FIRST: readonly DurationUnit[] = ["days", "hours", "minutes", "seconds"];
// Short spans read best whole, long ones with a tenth: "45 分钟", "2.5 小时", "3.0 天".
const SCALED_DIGITS: Readonly<Record<DurationUnit, number>> = {
  seconds: 0,
  minutes: 0,
  hours: 1,
  days: 1,
};

export interface DurationOptions {
  /** Write the span in this unit rather than the largest one it fills. */
  as?: DurationUnit;
  /** The decimals of the figure (by default 0 for seconds and minutes, 1 for hours and days). */
  digits?: number;
  /** Leave out trailing zero decimals and group the figure: "0.1 天", "1,235 天". */
  trim?: boolean;
}

/**
 * A span of time in the page's language: `value` is in `unit`, written in the largest unit from
 * `unit` up that it fills ("45 分钟", "2.5 小时", "3.0 天"; "45 min", "2.5 h", "3.0 d" in English),
 * or in `options.as`. The unit is chosen on the unrounded span. "—" when absent, not finite or
 * negative.
 */
export function formatDuration(
  value: unknown,
  unit: DurationUnit,
  options: DurationOptions = {},
): string {
  if (!isFiniteNumber(value) || value < 0) return "—";
  const seconds = value * UNIT_SECONDS[unit];
  const shown =
    options.as ?? LARGEST_FIRST.find((u) => u === unit || seconds >= UNIT_SECONDS[u]) ?? unit;
  const amount = seconds / UNIT_SECONDS[shown];
  const digits = options.digits ?? SCALED_DIGITS[shown];
  const n = options.trim ? formatDecimal(amount, digits) : formatFixed(amount, digits);
  return t(`common.duration_${shown}`, { n });
}

/** A span in days, rounded for a table cell to at most `digits` decimals: "84.41 天", "0 天". */
export function formatDays(value: unknown, digits = 2): string {
  const v = typeof value === "string" && value.trim() !== "" ? Number(value) : value;
  return formatDuration(v, "days", { as: "days", digits, trim: true });
}

/**
 * A table cell's text when its column names no formatter: whole numbers grouped, fractions grouped
 * with two decimals, text as it stands, and "—" for anything missing or not finite, never "0.00".
 */
export function formatCell(value: unknown): string {
  if (typeof value === "string") return value === "" ? "—" : value;
  if (typeof value === "number") return formatNumberOrDash(value, Number.isInteger(value) ? 0 : 2);
  if (typeof value === "bigint") return value.toLocaleString("en-US");
  return "—";
}

/**
 * A moment as the page's language writes it, in the reader's time zone: `locale` is the page's
 * display locale ("zh-CN" gives "2026/7/14 09:00:25", "en-US" "7/14/2026, 9:00:25 AM"). A value
 * that is no date comes back as it was, and a missing one as "—".
 */
export function formatMoment(
  value: unknown,
  locale: string | undefined,
  part: "date" | "time" | "full" = "full",
): string {
  if (value === null || value === undefined || value === "") return "—";
  const d =
    value instanceof Date
      ? value
      : typeof value === "string" || typeof value === "number"
        ? new Date(value)
        : null;
  if (!d || Number.isNaN(d.getTime())) return String(value);
  if (part === "date") return d.toLocaleDateString(locale);
  if (part === "time") return d.toLocaleTimeString(locale);
  return d.toLocaleString(locale);
}

/**
 * A count: a whole number (or bigint) grouped as `locale` writes it (the display locale by
 * default), never with decimals ("54", "12,346"); "—" when absent or not finite.
 */
export function formatCount(value: unknown, locale?: string): string {
  const whole = typeof value === "bigint";
  if (!whole && !isFiniteNumber(value)) return "—";
  const f = locale === undefined ? numberFormat(undefined, undefined, 0) : countFormat(locale);
  return withoutNegativeZero(f.format(whole ? value : Math.round(value as number)));
}

const countFormats = new Map<string, Intl.NumberFormat>();
function countFormat(locale: string): Intl.NumberFormat {
  let f = countFormats.get(locale);
  if (!f) {
    f = new Intl.NumberFormat(locale, { maximumFractionDigits: 0 });
    countFormats.set(locale, f);
  }
  return f;
}

/** A signed decimal: "+1.25", "-0.40", and "0.00" for what rounds to zero; "—" when absent. */
export function formatSigned(value: unknown, digits = 2): string {
  const text = formatFixed(value, digits);
  return isFiniteNumber(value) && /^[^-]*[1-9]/.test(text) ? `+${text}` : text;
}

/** A percentage given in percent points: "12.3%"; `showPlus` marks gains ("+12.3%"). */
export function formatPercentPoints(
  value: unknown,
  digits = 1,
  options: { showPlus?: boolean } = {},
): string {
  if (!isFiniteNumber(value)) return "—";
  return `${options.showPlus ? formatSigned(value, digits) : formatFixed(value, digits)}%`;
}

/** A fraction (0.45) shown as a percentage ("45.0%"); `showPlus` marks gains. */
export const formatShare = (
  value: unknown,
  digits = 1,
  options: { showPlus?: boolean } = {},
): string => formatPercentPoints(isFiniteNumber(value) ? value * 100 : value, digits, options);

/** A byte size for a file or a download: "512 B", "3.4 KB", "12.0 MB", "1.25 GB". */
export function formatBytes(bytes: unknown): string {
  if (!isFiniteNumber(bytes)) return "—";
  const KB = 1024;
  const MB = KB * 1024;
  const GB = MB * 1024;
  if (bytes < KB) return `${formatCount(bytes)} B`;
  if (bytes < MB) return `${formatFixed(bytes / KB, 1)} KB`;
  if (bytes < GB) return `${formatFixed(bytes / MB, 1)} MB`;
  return `${formatFixed(bytes / GB, 2)} GB`;
}

export type SignTone = "gain" | "loss" | "flat";

/**
 * The tone of a figure by the sign of what is shown: a value that shows as zero is flat, never a
 * gain or a loss. Pass the shown text too when it was rounded, so "-0.004" shown as "$0.00" is flat.
 */
export function signTone(value: unknown, shown?: string): SignTone {
  if (!isFiniteNumber(value) || value === 0) return "flat";
  if (shown !== undefined && !/[1-9]/.test(shown)) return "flat";
  return value > 0 ? "gain" : "loss";
}

const TONE_CLASSES: Readonly<Record<SignTone, string>> = {
  gain: "text-success",
  loss: "text-danger",
  flat: "",
};

/** The text colour class of a figure by its sign ("" for zero or a missing value). */
export const signClass = (value: unknown, shown?: string): string =>
  TONE_CLASSES[signTone(value, shown)];

/** A date as the page's language writes it ("7/24/2025" in English, "2025/7/24" in Chinese). */
export const formatDate = (value: unknown, locale: string | undefined): string =>
  formatMoment(value, locale, "date");

/**
 * A decimal grouped as `locale` writes it (the display locale by default), with only the decimals
 * needed up to `maxDigits`: "1,234.5", "12"; "—" when absent or not finite.
 */
export function formatDecimal(value: unknown, maxDigits = 2, locale?: string): string {
  if (!isFiniteNumber(value)) return "—";
  return withoutNegativeZero(numberFormat(locale, undefined, clampDigits(maxDigits)).format(value));
}

// A date field's text: the day first by year on a Chinese page ("2025-07-24"), by month on an
// English one ("07/24/2025"), as the page's language writes a day. Either page also takes the ISO
// form, so a day pasted from a report or a test reads the same in every language.
const ISO_DAY = /^(\d{4})-(\d{2})-(\d{2})$/;
const YEAR_FIRST = /^(\d{4})\s*[-/.年]\s*(\d{1,2})\s*[-/.月]\s*(\d{1,2})\s*日?$/;
const MONTH_FIRST = /^(\d{1,2})\s*[-/.]\s*(\d{1,2})\s*[-/.]\s*(\d{4})$/;
const two = (n: number): string => String(n).padStart(2, "0");

function isoDay(year: number, month: number, day: number): string | null {
  const d = new Date(Date.UTC(year, month - 1, day));
  const real =
    year >= 1000 &&
    d.getUTCFullYear() === year &&
    d.getUTCMonth() === month - 1 &&
    d.getUTCDate() === day;
  return real ? `${year}-${two(month)}-${two(day)}` : null;
}

/** An ISO day ("2025-07-24") as a date field of the page's language shows it; "" for no day. */
export function formatDateField(iso: string, language: string): string {
  const m = ISO_DAY.exec(iso);
  if (!m || !isoDay(Number(m[1]), Number(m[2]), Number(m[3]))) return "";
  return language === "en" ? `${m[2]}/${m[3]}/${m[1]}` : iso;
}

/**
 * What a reader typed in a date field of the page's language, as an ISO day: "" for an empty
 * field, null for a text that is no real day ("2025-02-30", "24.07", "tomorrow").
 */
export function parseDateField(text: string, language: string): string | null {
  const s = text.trim();
  if (s === "") return "";
  const y = YEAR_FIRST.exec(s);
  if (y) return isoDay(Number(y[1]), Number(y[2]), Number(y[3]));
  const m = language === "en" ? MONTH_FIRST.exec(s) : null;
  return m ? isoDay(Number(m[3]), Number(m[1]), Number(m[2])) : null;
}

/** The ISO day `days` after (or before) an ISO day; null for no day. */
export function shiftDay(iso: string, days: number): string | null {
  const m = ISO_DAY.exec(iso);
  if (!m || !isoDay(Number(m[1]), Number(m[2]), Number(m[3]))) return null;
  const d = new Date(Date.UTC(Number(m[1]), Number(m[2]) - 1, Number(m[3]) + days));
  return isoDay(d.getUTCFullYear(), d.getUTCMonth() + 1, d.getUTCDate());
}
