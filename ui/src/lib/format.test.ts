import i18next from "i18next";
import { afterEach, describe, expect, it } from "vitest";
import { loadConverter } from "../i18n/zhHant";
import {
  type DurationOptions,
  type DurationUnit,
  currencySymbol,
  formatBalanceLabel,
  formatBytes,
  formatCell,
  formatCount,
  formatCurrency,
  formatDate,
  formatDateField,
  formatDays,
  formatDuration,
  parseDateField,
  shiftDay,
  formatFixed,
  formatKpiValue,
  formatMoment,
  formatMoney,
  formatMoneyOrDash,
  minorUnits,
  formatNumber,
  formatPercent,
  formatPercentClamped,
  formatPercentRaw,
  formatPValue,
  formatPercentPoints,
  formatShare,
  formatSigned,
  formatWholeCurrency,
  setDefaultCurrency,
  signClass,
  signTone,
} from "./format";

afterEach(() => setDefaultCurrency("USD"));

describe("plain number formatters", () => {
  it.each([
    [formatNumber(1234.5), "1,234.50"],
    [formatNumber(1234.5678, 0), "1,235"],
    [formatNumber(null), "N/A"],
    [formatNumber(undefined), "N/A"],
    [formatNumber(Number.NaN), "N/A"],
    [formatNumber(Infinity), "N/A"],
    [formatNumber("12"), "N/A"],
    [formatNumber(1, 99), "1.00000000000000000000"],
    [formatPercent(12.345), "12.35%"],
    [formatPercent(Number.NaN), "N/A%"],
    [formatPercentRaw(12345.678, 1), "12345.7%"],
    [formatPercentRaw(undefined), "—"],
    [formatPercentClamped(1500), ">+999%"],
    [formatPercentClamped(-1500), "<-999%"],
    [formatPercentClamped(999), "999.0%"],
    [formatPercentClamped(12.34, 1, 10), ">+10%"],
    [formatPercentClamped(Number.NEGATIVE_INFINITY), "—"],
    [formatFixed(3.14159), "3.14"],
    [formatFixed(Number.NaN), "—"],
    [formatFixed(0), "0.00"],
  ])("%s", (got, want) => expect(got).toBe(want));
});

describe("money formatters", () => {
  it("uses the default currency and writes the sign before the symbol", () => {
    setDefaultCurrency("EUR");
    expect(formatCurrency(-1234.5)).toBe("-€1,234.50");
    expect(formatCurrency(1234.5, "SEK")).toBe("SEK 1,234.50");
    expect(formatCurrency(Number.NaN)).toBe("€N/A");
    expect(formatCurrency(0, " chf ")).toBe("CHF 0.00");
  });

  it.each([
    ["usd", "$"],
    ["", "$"],
    ["  gbp ", "£"],
    ["CNH", "¥"],
    ["NZD", "NZ$"],
    ["XAU", "XAU "],
  ])("symbol of %j is %j", (code, sym) => expect(currencySymbol(code)).toBe(sym));

  it("writes a whole amount in the currency named, not the scope's", () => {
    setDefaultCurrency("JPY");
    expect(formatWholeCurrency(38243)).toBe("¥38,243");
    expect(formatWholeCurrency(38243, { code: "USD" })).toBe("$38,243");
  });

  it("falls back to USD for an empty default", () => {
    setDefaultCurrency("  ");
    expect(currencySymbol()).toBe("$");
    setDefaultCurrency(" jpy ");
    expect(formatCurrency(5)).toBe("¥5");
  });

  // A currency without cents is never written with decimals; the others keep what was asked.
  it.each([
    ["JPY", 0],
    ["krw", 0],
    ["USD", 2],
    ["EUR", 2],
    ["CHF", 2],
    ["KWD", 3],
    ["XAU", 2],
    ["", 2],
    ["NOT A CODE", 2],
  ])("%j is written with %i minor units", (code, units) => expect(minorUnits(code)).toBe(units));

  it.each([
    [formatCurrency(-1234.5, "JPY"), "-¥1,235"],
    [formatCurrency(2745, "JPY"), "¥2,745"],
    [formatCurrency(32.29, "KRW"), "KRW 32"],
    [formatCurrency(32.29, "USD"), "$32.29"],
    [formatMoney(158, { code: "JPY", showPlus: true }), "+¥158"],
    [formatMoney(-0.4, { code: "JPY" }), "¥0"],
    [formatMoney(12.3456, { code: "JPY", digits: 4 }), "¥12"],
    [formatMoney(12.3456, { code: "USD", digits: 4 }), "$12.3456"],
    [formatMoney(12.3456, { code: "USD", digits: 0 }), "$12"],
    [formatMoneyOrDash(6.66, "JPY"), "¥7"],
  ])("%j", (got, want) => expect(got).toBe(want));

  it.each([
    [1234.6, {}, "$1,235"],
    [-1234.4, {}, "-$1,234"],
    [50, { showPlus: true }, "+$50"],
    [38243, { code: "USD" }, "$38,243"],
    [0, { showPlus: true }, "$0"],
    [null, {}, "—"],
    [Number.NaN, { showPlus: true }, "—"],
  ])("whole currency of %j %j", (v, opts, want) => expect(formatWholeCurrency(v, opts)).toBe(want));

  it("labels a balance with symbol or code", () => {
    expect(formatBalanceLabel(10000)).toBe("$10,000");
    expect(formatBalanceLabel(2500, "EUR")).toBe("EUR 2,500");
    expect(formatBalanceLabel(2500.7, "eur")).toBe("EUR 2,501");
  });
});

describe("KPI value text", () => {
  it.each([
    [3.14159, "3.14"],
    [12345, "12,345"],
    [Number.NaN, "—"],
    [Infinity, "—"],
    [undefined, "—"],
    [null, "—"],
    ["A+", "A+"],
    [-0.5, "-0.5"],
  ])("%j shows %j", (v, want) => expect(formatKpiValue(v)).toBe(want));
});

describe("table formatters", () => {
  it.each([
    [formatMoney(-4635.25), "-$4,635.25"],
    [formatMoney(4635.25, { showPlus: true }), "+$4,635.25"],
    [formatMoney(0, { showPlus: true }), "$0.00"],
    [formatMoney(-0.001), "$0.00"],
    [formatMoney(-103107, { code: "JPY", digits: 0 }), "-¥103,107"],
    [formatMoney(1234567.891, { code: "EUR" }), "€1,234,567.89"],
    [formatMoney(null), "—"],
    [formatMoney(Number.NaN), "—"],
    [formatPValue(0.00009), "< 0.0001"],
    [formatPValue(0), "< 0.0001"],
    [formatPValue(0.0001), "0.0001"],
    [formatPValue(0.04567), "0.0457"],
    [formatPValue(undefined), "—"],
    [formatPValue(Number.NaN), "—"],
    [formatDays(84.41427083333333), "84.41 天"],
    [formatDays("84.41427083333333"), "84.41 天"],
    [formatDays(1234.5, 0), "1,235 天"],
    [formatDays(0), "0 天"],
    [formatDays(3.5), "3.5 天"],
    [formatDays(""), "—"],
    [formatDays(null), "—"],
    [formatCell(1234.5), "1,234.50"],
    [formatCell(12345), "12,345"],
    [formatCell(3), "3"],
    [formatCell("EURUSD"), "EURUSD"],
    [formatCell(""), "—"],
    [formatCell(null), "—"],
    [formatCell(undefined), "—"],
    [formatCell(Number.POSITIVE_INFINITY), "—"],
    [formatCell({}), "—"],
  ])("%s", (got, want) => expect(got).toBe(want));
});

describe("moments in the page's language", () => {
  // A local time, so the case reads the same in every time zone the tests run in.
  const at = new Date(2026, 6, 14, 9, 0, 25);
  it.each([
    [formatMoment(at, "zh-CN"), "2026/7/14 09:00:25"],
    [formatMoment(at, "zh-CN", "date"), "2026/7/14"],
    [formatMoment(at, "zh-CN", "time"), "09:00:25"],
    [formatMoment(at.getTime(), "en-US"), "7/14/2026, 9:00:25 AM"],
    [formatMoment(at.toISOString(), "en-US", "date"), "7/14/2026"],
    [formatMoment("soon", "zh-CN"), "soon"],
    [formatMoment(null, "zh-CN"), "—"],
    [formatMoment("", "en-US"), "—"],
  ])("%s", (got, want) => expect(got).toBe(want));
});

describe("a figure that rounds to zero carries no sign", () => {
  it.each([
    [formatNumber(-0.004), "0.00"],
    [formatNumber(-0.04, 1), "0.0"],
    [formatNumber(-0.05, 1), "-0.1"],
    [formatNumber(-0), "0.00"],
    [formatFixed(-0.0004, 3), "0.000"],
    [formatFixed(-0.4, 0), "0"],
    [formatFixed(-0.6, 0), "-1"],
    [formatFixed(-10.04, 1), "-10.0"],
    [formatPercent(-0.01, 1), "0.0%"],
    [formatPercentRaw(-0.001, 1), "0.0%"],
    [formatPercentClamped(-0.02), "0.0%"],
    [formatCurrency(-0.001), "$0.00"],
    [formatCurrency(-0.001, "JPY"), "¥0"],
    [formatCurrency(-0.01), "-$0.01"],
    [formatWholeCurrency(-0.4), "$0"],
    [formatWholeCurrency(0.4, { showPlus: true }), "$0"],
    [formatKpiValue(-0.001), "0"],
    [formatCount(-0.2), "0"],
    [formatSigned(-0.001), "0.00"],
    [formatPercentPoints(-0.04, 1, { showPlus: true }), "0.0%"],
  ])("%s", (got, want) => expect(got).toBe(want));
});

describe("counts", () => {
  it.each<[unknown, string | undefined, string]>([
    [54, undefined, "54"],
    [54.0, "zh-CN", "54"],
    [43.4, "en-US", "43"],
    [0, "zh-CN", "0"],
    [12345.6, "en-US", "12,346"],
    [1234567, "zh-CN", "1,234,567"],
    [1234567, "zh-TW", "1,234,567"],
    [1234567, "de-DE", "1.234.567"],
    [-3, "en-US", "-3"],
    [null, "en-US", "—"],
    [Number.NaN, undefined, "—"],
    ["12", "en-US", "—"],
  ])("%j in %s is %j", (v, locale, want) => expect(formatCount(v, locale)).toBe(want));
});

describe("signed decimals, percentages and shares", () => {
  it.each([
    [formatSigned(1.254), "+1.25"],
    [formatSigned(-1.256), "-1.26"],
    [formatSigned(0), "0.00"],
    [formatSigned(0.004), "0.00"],
    [formatSigned(2, 0), "+2"],
    [formatSigned(undefined), "—"],
    [formatPercentPoints(12.345), "12.3%"],
    [formatPercentPoints(12.345, 2, { showPlus: true }), "+12.35%"],
    [formatPercentPoints(-3, 0, { showPlus: true }), "-3%"],
    [formatPercentPoints(Number.NaN), "—"],
    [formatShare(0.4567), "45.7%"],
    [formatShare(0.4567, 0), "46%"],
    [formatShare(-0.0001, 1, { showPlus: true }), "0.0%"],
    [formatShare(0.05, 1, { showPlus: true }), "+5.0%"],
    [formatShare(null), "—"],
    [formatBytes(512), "512 B"],
    [formatBytes(1536), "1.5 KB"],
    [formatBytes(3 * 1024 * 1024), "3.0 MB"],
    [formatBytes(1.25 * 1024 ** 3), "1.25 GB"],
    [formatBytes(undefined), "—"],
  ])("%s", (got, want) => expect(got).toBe(want));
});

describe("sign colours", () => {
  it.each<[unknown, string | undefined, string, string]>([
    [12.5, undefined, "gain", "text-success"],
    [-796.83, undefined, "loss", "text-danger"],
    [0, undefined, "flat", ""],
    [-0, undefined, "flat", ""],
    [-0.004, "$0.00", "flat", ""],
    [0.004, "0.00%", "flat", ""],
    [-0.004, "-0.004", "loss", "text-danger"],
    [null, undefined, "flat", ""],
    [Number.NaN, undefined, "flat", ""],
  ])("%j shown as %j is %s", (v, shown, tone, cls) => {
    expect(signTone(v, shown)).toBe(tone);
    expect(signClass(v, shown)).toBe(cls);
  });
});

describe("dates in the page's language", () => {
  const day = new Date(2025, 6, 24, 15, 30);
  it.each([
    ["en-US", "7/24/2025"],
    ["zh-CN", "2025/7/24"],
    ["zh-TW", "2025/7/24"],
  ])("%s writes %s", (locale, want) => expect(formatDate(day, locale)).toBe(want));
  it("leaves a text that is no date as it is", () => {
    expect(formatDate("2025.07.24 later", "en-US")).toBe("2025.07.24 later");
    expect(formatDate(undefined, "en-US")).toBe("—");
  });
});

describe("spans of time in the page's language", () => {
  type Case = [string, unknown, DurationUnit, DurationOptions, string, string, string];
  // What, value, its unit, options; then Simplified, English and Traditional.
  const cases: Case[] = [
    ["seconds under a minute", 45, "seconds", {}, "45 秒", "45 s", "45 秒"],
    ["seconds that fill minutes", 300, "seconds", {}, "5 分钟", "5 min", "5 分鐘"],
    ["seconds that fill hours", 9720, "seconds", {}, "2.7 小时", "2.7 h", "2.7 小時"],
    ["seconds that fill days", 406080, "seconds", {}, "4.7 天", "4.7 d", "4.7 天"],
    ["minutes never go down to seconds", 0.4, "minutes", {}, "0 分钟", "0 min", "0 分鐘"],
    ["59.6 minutes round up yet stay minutes", 59.6, "minutes", {}, "60 分钟", "60 min", "60 分鐘"],
    [
      "minutes kept as minutes",
      120,
      "minutes",
      { as: "minutes" },
      "120 分钟",
      "120 min",
      "120 分鐘",
    ],
    ["a tenth of a minute", 12.34, "minutes", { digits: 1 }, "12.3 分钟", "12.3 min", "12.3 分鐘"],
    [
      "days trimmed",
      0.1,
      "days",
      { as: "days", digits: 2, trim: true },
      "0.1 天",
      "0.1 d",
      "0.1 天",
    ],
    [
      "whole days grouped",
      1234.5,
      "days",
      { as: "days", digits: 0, trim: true },
      "1,235 天",
      "1,235 d",
      "1,235 天",
    ],
    ["negative", -1, "minutes", {}, "—", "—", "—"],
    ["not finite", Number.NaN, "minutes", {}, "—", "—", "—"],
    ["text", "60", "minutes", {}, "—", "—", "—"],
    ["absent", undefined, "days", {}, "—", "—", "—"],
  ];
  const written = async (lang: string) => {
    await i18next.changeLanguage(lang);
    return cases.map(([, v, unit, options]) => formatDuration(v, unit, options));
  };

  it("reads the same in every language's own words", async () => {
    const zh = await written("zh");
    const en = await written("en");
    await i18next.changeLanguage("zh");
    const convert = await loadConverter();
    const rows = cases.map((c, i) => [c[0], zh[i], en[i], convert(zh[i])]);
    expect(rows).toEqual(cases.map((c) => [c[0], c[4], c[5], c[6]]));
  });
});

describe("date fields in the page's language", () => {
  // What a reader typed, then the ISO day read on a Chinese page (zh and zh-TW alike) and on an
  // English one (null: no real day).
  it.each<[string, string | null, string | null]>([
    ["2025-07-24", "2025-07-24", "2025-07-24"],
    ["2025/7/24", "2025-07-24", "2025-07-24"],
    ["2025.07.24", "2025-07-24", "2025-07-24"],
    ["2025年7月24日", "2025-07-24", "2025-07-24"],
    [" 2025 - 07 - 24 ", "2025-07-24", "2025-07-24"],
    ["07/24/2025", null, "2025-07-24"],
    ["7/4/2025", null, "2025-07-04"],
    ["24.07.2025", null, null],
    ["2025-02-29", null, null],
    ["2024-02-29", "2024-02-29", "2024-02-29"],
    ["2025-13-01", null, null],
    ["0999-01-01", null, null],
    ["2025-07", null, null],
    ["tomorrow", null, null],
    ["", "", ""],
    ["   ", "", ""],
  ])("%j reads %j in Chinese, %j in English", (text, zh, en) => {
    expect([
      parseDateField(text, "zh"),
      parseDateField(text, "zh-TW"),
      parseDateField(text, "en"),
    ]).toEqual([zh, zh, en]);
  });

  it.each<[string, string, string]>([
    ["2025-07-04", "2025-07-04", "07/04/2025"],
    ["2001-01-01", "2001-01-01", "01/01/2001"],
    ["", "", ""],
    ["2025-02-30", "", ""],
    ["07/04/2025", "", ""],
  ])("%j is shown as %j in Chinese and %j in English", (iso, zh, en) => {
    expect([
      formatDateField(iso, "zh"),
      formatDateField(iso, "zh-TW"),
      formatDateField(iso, "en"),
    ]).toEqual([zh, zh, en]);
  });

  it("reads back every day it shows", () => {
    for (const iso of ["1999-12-31", "2024-02-29", "2026-01-09"])
      for (const lang of ["zh", "zh-TW", "en"])
        expect(parseDateField(formatDateField(iso, lang), lang)).toBe(iso);
  });

  it.each<[string, number, string | null]>([
    ["2024-02-28", 1, "2024-02-29"],
    ["2024-03-01", -1, "2024-02-29"],
    ["2025-12-31", 1, "2026-01-01"],
    ["2025-02-30", 1, null],
    ["", 1, null],
  ])("%s moved by %i day is %s", (iso, by, want) => expect(shiftDay(iso, by)).toBe(want));
});
