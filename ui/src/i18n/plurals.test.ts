import i18next from "i18next";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { initTranslations, t } from "./index";
import { durationText } from "../pages/montecarlo/monteCarloModel";

// English counts take the singular for one ("1 trade", never "1 trades"); a grouped count text
// still picks its form by the number.
describe("English plurals of counted trades", () => {
  beforeAll(async () => {
    initTranslations();
    await i18next.changeLanguage("en");
  });
  afterAll(() => i18next.changeLanguage("zh"));

  it.each<[string, number, string]>([
    ["calendar.trades_n", 1, "1 trade"],
    ["calendar.trades_n", 2, "2 trades"],
    ["calendar.trades_n", 0, "0 trades"],
    ["advanced_risk.trades_n", 1, "1 trade"],
    ["daily.rolling.count", 1, "1 trade"],
    ["daily.exitReason.count_label", 1, "1 trade"],
    ["daily.holdingTime.count", 1, "1 trade"],
    ["daily.holiday.count", 1, "1 trade"],
    ["insights_plus.position.trades_unit", 1, "1 trade"],
    ["psychology.trades_n", 1, "1 trade"],
    ["psychology.trades_n", 7, "7 trades"],
  ])("%s with %d reads %j", (key, n, text) => expect(t(key, { n })).toBe(text));

  it.each<[number, string]>([
    [1, "1 trade"],
    [0.6, "1 trade"],
    [12345, "12,345 trades"],
  ])("a Monte Carlo span of %d reads %j", (v, text) => expect(durationText(v, t)).toBe(text));
});
