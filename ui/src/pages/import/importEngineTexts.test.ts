import { afterAll, beforeAll, describe, expect, it } from "vitest";
import i18next from "i18next";
import { initTranslations } from "../../i18n";
import { engineImportText } from "./importEngineTexts";

// Each text as the engine writes it, and as an English reader should see it.
const texts: [string, string][] = [
  ["交易笔数少于 30 笔（20 笔）", "Fewer than 30 trades (20 trades)"],
  ["样本太少，统计指标波动很大，结论仅供参考", "The sample is too small"],
  ["交易笔数少于 100 笔（64 笔）", "Fewer than 100 trades (64 trades)"],
  ["样本偏少，风险与分布类指标的置信度有限", "A small sample"],
  ["缺少止损的交易占 100%", "Trades without a stop loss: 100%"],
  ["无法按止损计算 R 倍数，止损诊断不可用", "R multiples cannot be computed"],
  ["缺少止盈的交易占 85%", "Trades without a take profit: 85%"],
  ["止盈诊断不可用", "Take-profit diagnosis is unavailable"],
  ["缺少 EA 魔术号的交易占 51%", "Trades without an EA magic number: 51%"],
  ["无法按 EA（魔术号）拆分分析", "Results cannot be split by EA"],
  ["几乎所有交易都没有手续费和隔夜利息（97%）", "Almost no trade carries commission or swap (97%)"],
  ["报告可能未包含交易成本，净利润可能被高估", "net profit may be overstated"],
  ["3 笔交易的平仓时间早于开仓时间", "3 trades close before they open"],
  ["持仓时长与时段统计会失真", "Holding times"],
  ["交易日少于 20 天（2 天）", "Fewer than 20 trading days (2 days)"],
  ["年化与日度指标不可靠", "Annualized and daily figures are unreliable"],
  ["初始资金取自报告摘要", "from the report summary"],
  ["初始资金取自报告首笔成交前的余额", "before the report's first trade"],
  ["初始资金取自第一笔入金", "from the first deposit"],
  ["报告未给出初始资金，按 10000 估算", "10000 is assumed"],
  ["报告未给出杠杆，按 1:100 估算", "1:100 is assumed"],
];

describe("the engine's import notes", () => {
  beforeAll(() => initTranslations());

  it.each(texts)("%s reads in Simplified Chinese exactly as the engine wrote it", (text) =>
    expect(engineImportText(text)).toBe(text),
  );

  describe("in English", () => {
    beforeAll(async () => {
      await i18next.changeLanguage("en");
    });
    afterAll(async () => {
      await i18next.changeLanguage("zh");
    });

    it.each(texts)("%s", (text, english) => {
      const shown = engineImportText(text);
      expect(shown).toContain(english);
      expect(shown).not.toMatch(/[\u3400-\u9fff]/);
    });

    it.each<[unknown, string]>([
      ["A note the engine has not written before", "A note the engine has not written before"],
      ["交易笔数少于 30 笔", "交易笔数少于 30 笔"],
      [undefined, ""],
      [42, "42"],
    ])("keeps an unknown text %j as it is", (text, shown) =>
      expect(engineImportText(text)).toBe(shown),
    );
  });
});
