import i18next from "i18next";
import { afterAll, describe, expect, it } from "vitest";
import { t } from "../../i18n";

// Counts are grouped in the reader's locale, without decimals, and still pick the English plural.
describe("EA library counts", () => {
  afterAll(() => i18next.changeLanguage("zh"));

  it.each<[string, string, Record<string, unknown>, string]>([
    ["zh", "ea_library.count_total", { count: 1234 }, "共 1,234 款 EA"],
    ["zh", "ea_library.runs_version", { count: 12000, version: "2.1" }, "12,000 组回测 · v2.1"],
    ["zh", "ea_library.detail.runs_count", { shown: 1500, total: 2500 }, "1,500 / 2,500"],
    ["en", "ea_library.count_total", { count: 1 }, "1 EA in all"],
    ["en", "ea_library.count_total", { count: 1234 }, "1,234 EAs in all"],
    ["en", "ea_library.count_loaded", { count: 50 }, "50 loaded"],
    ["en", "ea_library.runs_count_card", { count: 1 }, "1 backtest"],
  ])("%s %s %j", async (lang, key, options, text) => {
    t("common.empty"); // initialises the tables
    await i18next.changeLanguage(lang);
    expect(t(key, options)).toBe(text);
  });
});
