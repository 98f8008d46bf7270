import i18next from "i18next";
import { beforeAll, describe, expect, it } from "vitest";
import { t } from "../../i18n";
import { setDefaultCurrency } from "../../lib/format";
import {
  barPercent,
  dominantHint,
  netScale,
  readCurrencyResult,
  redundantCount,
} from "./currencyModel";

beforeAll(async () => {
  t("common.empty"); // initialises the tables
  await i18next.changeLanguage("en");
});

describe("currency exposure", () => {
  it.each([
    ["every notional below 1", [0.2, 0.5], 1],
    ["an empty list", [], 1],
    ["a missing notional", [null, 300], 300],
    ["the largest first", [5000, 20], 5000],
  ])("scales bars with %s against %s", (_, abs, scale) =>
    expect(netScale(abs.map((a) => ({ currency: "X", long: true, abs: a })))).toBe(scale),
  );

  it.each([
    [0.5, 1, 50],
    [200, 100, 100],
    [null, 100, 0],
    [-30, 60, 50],
  ])("bar of %s on scale %s is %s%%", (abs, scale, pct) =>
    expect(barPercent(abs, scale)).toBe(pct),
  );

  it("reads the lists, missing figures as missing", () => {
    const v = readCurrencyResult({
      available: true,
      currency_net_exposure: [
        { currency: "USD", direction: "short", abs_notional: 160000 },
        { currency: "EUR", direction: "long" },
      ],
      currency_long_short: [{ currency: "USD", long_notional: 0, short_notional: 160000 }],
      correlation_clusters: [
        { symbols: ["EURUSD", "GBPUSD"], size: 2, is_redundant: true },
        { symbols: ["USDJPY"], size: 1, is_redundant: false },
      ],
    });
    expect(v.net).toEqual([
      { currency: "USD", long: false, abs: 160000 },
      { currency: "EUR", long: true, abs: null },
    ]);
    expect(v.longShort).toEqual([{ currency: "USD", long: 0, short: 160000, net: null }]);
    expect(redundantCount(v.clusters)).toBe(1);
    expect(redundantCount(v.clusters.slice(1))).toBe(0);
  });

  it("reads each warning by its code, else as the engine wrote it", () => {
    const coded = readCurrencyResult({
      warnings: ["非货币对，未计入敞口：US30", "plain"],
      warning_codes: [{ code: "currency.not_pairs", params: { symbols: "US30" } }, {}],
    });
    expect(coded.warnings).toEqual(["Not currency pairs, left out of the exposure: US30", "plain"]);
    expect(readCurrencyResult({ warnings: ["a", ""], warning_codes: [] }).warnings).toEqual(["a"]);
  });
});

describe("the dominant currency's notional", () => {
  it.each([
    ["USD", "$38,243"],
    ["JPY", "¥38,243"],
  ])("is written in the notionals' currency, %s", (code, shown) => {
    const hint = dominantHint({ currency: "EUR", long: false, abs: 38243 }, code);
    expect(hint).toBe(`${t("currency_exposure.net_short")} ${shown}`);
  });
  it("is empty without a currency", () => expect(dominantHint(undefined, "USD")).toBe(""));
});

describe("the notionals' currency", () => {
  it.each([
    ["the engine's", { notional_currency: "JPY" }, "USD", "JPY"],
    ["the scope's when the engine names none", { available: false }, "JPY", "JPY"],
  ])("is %s", (_, raw, scope, want) => {
    setDefaultCurrency(scope);
    const v = readCurrencyResult(raw);
    setDefaultCurrency("USD");
    expect(v.currency).toBe(want);
  });
  it("names the currency a pair found no rate for", () => {
    const v = readCurrencyResult({
      warnings: ["x"],
      warning_codes: [{ code: "currency.no_rate", params: { symbols: "GBPCHF", currency: "JPY" } }],
    });
    expect(v.warnings).toEqual(["No JPY rate in the selection to value: GBPCHF"]);
  });
});
