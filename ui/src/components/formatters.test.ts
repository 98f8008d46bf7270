import { afterEach, describe, expect, it } from "vitest";
import {
  currencySymbol,
  dataUrlToBlob,
  formatBalanceLabel,
  formatCurrency,
  formatFixed,
  formatNumber,
  formatPercent,
  formatPercentClamped,
  formatPercentRaw,
  setDefaultCurrency,
} from "./formatters";

afterEach(() => setDefaultCurrency("USD"));

describe("formatters", () => {
  it.each<[string, string, string]>([
    ["formatNumber", formatNumber(1234.5), "1,234.50"],
    ["formatNumber absent", formatNumber(undefined), "N/A"],
    ["formatNumber NaN", formatNumber(NaN), "N/A"],
    ["formatPercent", formatPercent(12.345), "12.35%"],
    ["formatPercent NaN", formatPercent(NaN), "N/A%"],
    ["formatCurrency SEK", formatCurrency(1234.5, "SEK"), "SEK 1,234.50"],
    ["formatCurrency negative", formatCurrency(-1234.56, "USD"), "-$1,234.56"],
    ["formatCurrency infinite", formatCurrency(Infinity, "GBP"), "£N/A"],
    ["formatPercentClamped above", formatPercentClamped(1500), ">+999%"],
    ["formatPercentClamped below", formatPercentClamped(-1500), "<-999%"],
    ["formatPercentClamped inside", formatPercentClamped(12.34), "12.3%"],
    ["formatPercentRaw", formatPercentRaw(1234.5, 1), "1234.5%"],
    ["formatFixed absent", formatFixed(null), "—"],
    ["symbol CHF keeps its blank", currencySymbol("chf"), "CHF "],
    ["symbol of empty code", currencySymbol(""), "$"],
  ])("%s", (_l, actual, expected) => expect(actual).toBe(expected));

  it("follows the default currency of the current scope", () => {
    setDefaultCurrency(" eur ");
    expect(formatCurrency(-1234.5)).toBe("-€1,234.50");
  });

  it("writes balance labels", () => {
    expect(formatBalanceLabel(10000, "USD")).toBe("$10,000");
    expect(formatBalanceLabel(2500, "EUR")).toMatch(/^EUR 2.500$|^EUR 2,500$/);
  });

  it("turns data URLs into bytes", () => {
    const plain = dataUrlToBlob("data:,hello");
    expect([...plain.bytes]).toEqual([104, 101, 108, 108, 111]);
    expect(plain.type).toBe("image/png");
    const b64 = dataUrlToBlob("data:image/jpeg;base64,aGk=");
    expect(b64.type).toBe("image/jpeg");
    expect([...b64.bytes]).toEqual([104, 105]);
    expect(() => dataUrlToBlob("hello")).toThrow("图片生成结果格式不正确");
  });
});
