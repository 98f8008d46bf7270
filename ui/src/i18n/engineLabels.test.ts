// @vitest-environment jsdom
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import i18next from "i18next";
import { documentLanguage, initTranslations, t, type Language } from "./index";
import {
  accountName,
  distributionText,
  excursionText,
  sessionLabel,
  weekdayLabel,
} from "./engineLabels";

describe("engine labels and counted texts in English", () => {
  beforeAll(async () => {
    initTranslations();
    await i18next.changeLanguage("en");
  });
  afterAll(async () => {
    await i18next.changeLanguage("zh");
  });

  it.each<[unknown, string]>([
    ["示例账户", "Sample account"],
    ["导入账户", "Imported account"],
    ["回测 EURUSD · 示例账户", "Backtest EURUSD · Sample account"],
    ["回测 XAUUSD · 12345678", "Backtest XAUUSD · 12345678"],
    ["My live account", "My live account"],
    [undefined, ""],
  ])("account name %j", (name, shown) => expect(accountName(name)).toBe(shown));

  it("names sessions and weekdays by the engine's key, keeping an unknown row's own label", () => {
    expect(
      ["asia", "london", "overlap_lon_ny", "ny", "off_hours"].map((k) => sessionLabel(k, "x")),
    ).toEqual(["Asia", "London", "London–New York overlap", "New York", "Off hours"]);
    expect(["0", "4", "6"].map((k) => weekdayLabel(k, "x"))).toEqual(["Mon", "Fri", "Sun"]);
    expect(sessionLabel("sydney", "悉尼")).toBe("悉尼");
    expect(weekdayLabel("7", "?")).toBe("?");
  });

  it("words the extended distribution's missing R multiples, keeping other texts", () => {
    expect(distributionText("缺少 R-multiple 数据（需要原始 SL）")).toBe(
      "No R-multiple data (the original stop-loss is needed)",
    );
    expect(distributionText("其他")).toBe("其他");
    expect(distributionText(null)).toBeNull();
  });

  it.each<[string, Record<string, unknown>, string]>([
    ["accounts.imports_count", { count: 1 }, "1 import"],
    ["accounts.imports_count", { count: 3 }, "3 imports"],
    ["components.top_bar.account_count", { n: 1 }, "1 account"],
    ["components.top_bar.account_count", { n: 0 }, "0 accounts"],
    ["performance.trades_n", { n: 1 }, "1 trade"],
  ])("%s %j", (key, opts, text) => expect(t(key, opts)).toBe(text));

  it.each<[Language, string]>([
    ["zh", "zh-CN"],
    ["zh-TW", "zh-TW"],
    ["en", "en"],
  ])("the document's language for %s is %s", (lang, html) =>
    expect(documentLanguage(lang)).toBe(html),
  );
});

describe("excursion texts of the engine", () => {
  const advice = "平均只捕获了 42.5% 的潜在利润，建议拉长止盈或加移动止损";
  it.each<[string | null, string | null]>([
    ["止损过紧", "止损过紧"],
    [advice, advice],
    ["一段新的说明", "一段新的说明"],
    [null, null],
  ])("%j reads %j in Simplified Chinese", (text, shown) => {
    initTranslations();
    expect(excursionText(text)).toBe(shown);
  });

  it("reads the English table by the same texts", async () => {
    await i18next.changeLanguage("en");
    try {
      expect(excursionText("止损过紧")).toBe("Stop loss too tight");
      expect(excursionText(advice)).toMatch(/^On average only 42\.5% /);
      expect(excursionText("一段新的说明")).toBe("一段新的说明");
    } finally {
      await i18next.changeLanguage("zh");
    }
  });
});
