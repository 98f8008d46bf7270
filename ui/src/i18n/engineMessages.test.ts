// @vitest-environment jsdom
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import i18next from "i18next";
import { initTranslations, t } from "./index";
import { messageText, messageTexts, reportPartText, monteCarloText } from "./engineLabels";
import { sideText } from "../pages/trades/tradeListModel";
import { affectedRows, ruleEffectLabel } from "../pages/whatif/whatIfModel";
import { shownText, startTraditionalConversion } from "./zhHant";
import { catalogue, engineNote as coded } from "./messageCatalogue.testing";

const CJK = /[\u3400-\u9fff]/;

// Each coded note as the engine sends it: its code, its figures, the engine's own Simplified
// text, a part of its English wording and a part of its Traditional wording.
const notes: [string, Record<string, unknown>, string, string, string][] = [
  [
    "import.quality.under_30_trades",
    { n: 20 },
    "交易笔数少于 30 笔（20 笔）",
    "Fewer than 30 trades (20 trades)",
    "交易筆數",
  ],
  [
    "import.quality.under_30_trades",
    { n: 1 },
    "交易笔数少于 30 笔（1 笔）",
    "Fewer than 30 trades (1 trade)",
    "交易筆數",
  ],
  [
    "import.quality.under_100_trades",
    { n: 64 },
    "交易笔数少于 100 笔（64 笔）",
    "Fewer than 100 trades (64 trades)",
    "交易筆數",
  ],
  [
    "import.quality.missing_sl",
    { pct: 100 },
    "缺少止损的交易占 100%",
    "Trades without a stop loss: 100%",
    "止損",
  ],
  [
    "import.quality.missing_tp",
    { pct: 85 },
    "缺少止盈的交易占 85%",
    "Trades without a take profit: 85%",
    "止盈",
  ],
  [
    "import.quality.missing_magic",
    { pct: 51 },
    "缺少 EA 魔术号的交易占 51%",
    "without an EA magic number: 51%",
    "魔術號",
  ],
  [
    "import.quality.no_costs",
    { pct: 97 },
    "几乎所有交易都没有手续费和隔夜利息（97%）",
    "commission or swap (97%)",
    "手續費",
  ],
  [
    "import.quality.close_before_open",
    { n: 3 },
    "3 笔交易的平仓时间早于开仓时间",
    "3 trades close before they open",
    "平倉時間",
  ],
  [
    "import.quality.close_before_open",
    { n: 1 },
    "1 笔交易的平仓时间早于开仓时间",
    "1 trade closes before it opens",
    "平倉時間",
  ],
  [
    "import.quality.few_trading_days",
    { n: 2 },
    "交易日少于 20 天（2 天）",
    "Fewer than 20 trading days (2 days)",
    "交易日",
  ],
  [
    "import.basis.assumed_initial",
    { amount: 10000 },
    "报告未给出初始资金，按 10000 估算",
    "10000 is assumed",
    "報告",
  ],
  [
    "import.basis.assumed_leverage",
    { leverage: 100 },
    "报告未给出杠杆，按 1:100 估算",
    "1:100 is assumed",
    "槓桿",
  ],
  [
    "import.warning.rows_skipped",
    { n: 4 },
    "4 行无法识别，已跳过。",
    "4 rows could not be read",
    "無法識別",
  ],
  [
    "import.warning.levels_unreadable",
    { n: 2 },
    "2 笔交易的止损/止盈无法识别，已按未设置处理。",
    "of 2 trades could not be read",
    "止損",
  ],
  [
    "import.warning.comments_cut",
    { n: 3, bytes: 4096 },
    "3 条备注超过 4096 字节，已截断。",
    "3 comments were longer than 4096 bytes",
    "備註",
  ],
  [
    "task.progress.risk_budget_scanning",
    { done: 12, total: 40 },
    "正在扫描风险档位 12/40",
    "Scanning risk levels 12/40",
    "風險",
  ],
  [
    "risk_budget.note.pools",
    { is: 70, oos: 30 },
    "把前 70 笔交易作为样本内 Bootstrap 抽样池，后 30 笔作为历史后段单独回放。",
    "The first 70 trades",
    "樣本",
  ],
  [
    "risk_budget.note.ruin",
    { pct: 50 },
    "破产指资金曾跌到初始资金的 50% 及以下；P95 回撤为各路径最大回撤的第 95 百分位。",
    "fell to 50% of the initial capital",
    "破產",
  ],
  [
    "evidence.note.split",
    { pct: 30 },
    "前段与后段按交易时间顺序切分，后段占 30%；差异用 Welch t 检验，效应量为 Hedges g",
    "the late part taking 30% of the trades",
    "檢驗",
  ],
  [
    "degradation.confidence",
    { n: 30 },
    "近期段共 30 笔交易；笔数越少，其指标变化越难说明策略本身的变化。",
    "The recent period holds 30 trades",
    "近期段",
  ],
];

// The second text of each data-quality issue, as the catalogue words it in each language.
const impacts = catalogue.flatMap((e) => (e.impact ? [[e.code, e.impact.zh, e.impact.en]] : []));

// The notes without figures, in the catalogue's own words (the engine writes the same Simplified
// words), and a part of each one's Traditional wording.
const plain = catalogue.filter((e) => !/\{\{\w+\}\}/.test(e.zh)).map((e) => [e.code, e.zh, e.en]);
const traditional: [string, string][] = [
  ["import.basis.from_summary", "資金"],
  ["import.basis.from_opening_balance", "餘額"],
  ["import.basis.from_first_deposit", "資金"],
  ["task.progress.computing", "計算"],
  ["task.progress.done", "完成"],
  ["task.progress.risk_budget_preparing", "樣本"],
  ["risk_budget.note.sizing", "風險"],
  ["risk_budget.note.shared_paths", "風險"],
  ["risk_budget.note.neutral", "區間"],
  ["risk_budget.limit.independence", "獨立"],
  ["risk_budget.limit.past", "歷史"],
  ["risk_budget.limit.typical_loss", "風險"],
  ["evidence.note.mean_interval", "區間"],
  ["evidence.note.bootstrap", "區間"],
  ["evidence.note.streaks", "檢驗"],
  ["evidence.note.budget", "樣本"],
  ["evidence.limit.independence", "獨立"],
  ["evidence.limit.future", "歷史"],
];

// The Monte Carlo sample warnings, whose wording the core fixes, and their English.
const warnings: [string, string][] = [
  ["样本少于 30 笔，结果只能作为压力观察，不能作为稳定概率。", "Fewer than 30 trades"],
  ["样本少于 100 笔，尾部概率容易被少数交易影响。", "Fewer than 100 trades"],
  ["无交易样本", "No trades in the sample"],
  [
    "重排(reshuffle)+固定手数下，终值与顺序无关、恒等于『初始资金+总盈亏』，因此终值分布退化为一个点、盈亏概率非 0 即 100%；此模式只反映『回撤路径』敏感性。若要看终值的分散度，请改用 bootstrap(有放回重抽样)模式。",
    "collapses to one point",
  ],
];

describe("the engine's coded notes", () => {
  beforeAll(() => initTranslations());

  describe("in Simplified Chinese", () => {
    it.each(notes)("%s %j reads as the engine wrote it", (code, params, zh) =>
      expect(messageText(coded(code, params), "fallback")).toBe(zh),
    );
    it.each(plain)("%s reads as the catalogue words it", (code, zh) =>
      expect(messageText(coded(code), "fallback")).toBe(zh),
    );
    it.each(impacts)("the impact of %s reads as the catalogue words it", (code, zh) =>
      expect(messageText(coded(code), "fallback", "impact")).toBe(zh),
    );
    it.each(warnings)("the sample warning %s stays as the core wrote it", (text) =>
      expect(monteCarloText(text)).toBe(text),
    );
  });

  describe("in English", () => {
    beforeAll(async () => {
      await i18next.changeLanguage("en");
    });
    afterAll(async () => {
      await i18next.changeLanguage("zh");
    });

    it.each(notes)("%s %j", (code, params, zh, en) => {
      const shown = messageText(coded(code, params), zh);
      expect(shown).toContain(en);
      expect(shown).not.toMatch(CJK);
    });
    it.each(plain)("%s", (code, zh, en) => {
      const shown = messageText(coded(code), zh);
      expect(shown).toBe(en);
      expect(shown).not.toMatch(CJK);
    });
    it.each(impacts)("the impact of %s", (code, zh, en) => {
      const shown = messageText(coded(code), zh, "impact");
      expect(shown).toBe(en);
      expect(shown).not.toMatch(CJK);
    });
    it.each(warnings)("the sample warning %s", (text, en) => {
      expect(monteCarloText(text)).toContain(en);
      expect(monteCarloText(text)).not.toMatch(CJK);
    });

    it.each<[string, unknown, unknown, string]>([
      ["a code the page does not know", coded("import.quality.new_kind", {}), "新提示", "新提示"],
      ["no code", undefined, "引擎文本", "引擎文本"],
      ["a code that is not a text", { code: 7 }, "引擎文本", "引擎文本"],
      ["figures that are not an object", { code: "task.progress.done", params: [1] }, "x", "Done"],
      ["no text either", null, undefined, ""],
    ])("keeps the engine's text for %s", (_, code, text, shown) =>
      expect(messageText(code, text)).toBe(shown),
    );

    it("reads a list by its codes only when every text has one", () => {
      const texts = ["正在计算", "已完成"];
      const codes = [coded("task.progress.computing", {}), coded("task.progress.done", {})];
      expect(messageTexts(texts, codes)).toEqual(["Computing", "Done"]);
      expect(messageTexts(texts, codes.slice(0, 1))).toEqual(texts);
      expect(messageTexts(undefined, codes)).toEqual([]);
      expect(monteCarloText(null)).toBe("");
      expect(monteCarloText("另一条提示")).toBe("另一条提示");
    });
  });

  describe("in Traditional Chinese", () => {
    beforeAll(async () => {
      await i18next.changeLanguage("zh-TW");
      await startTraditionalConversion();
    });
    afterAll(async () => {
      await i18next.changeLanguage("zh");
    });

    it.each(notes)("%s %j", (code, params, zh, _en, tw) => {
      const shown = shownText(messageText(coded(code, params), zh));
      expect(shown).toContain(tw);
    });
    it.each(traditional)("%s", (code, tw) => {
      expect(shownText(messageText(coded(code), "fallback"))).toContain(tw);
    });
  });
});

// Names the engine gives by an id, and raw values of its records: each in three languages.
const named: [string, () => string, string, string, string][] = [
  [
    "component kpi_grid",
    () => reportPartText("component.kpi_grid", "x"),
    "核心指标",
    "Key figures",
    "核心指標",
  ],
  [
    "component advanced_risk",
    () => reportPartText("component.advanced_risk", "x"),
    "高级风险指标",
    "Advanced risk figures",
    "風險指標",
  ],
  [
    "component equity_curve",
    () => reportPartText("component.equity_curve", "x"),
    "资金曲线概览",
    "Equity curve overview",
    "資金曲線概覽",
  ],
  [
    "component monthly_heatmap",
    () => reportPartText("component.monthly_heatmap", "x"),
    "月度收益热力图",
    "Monthly returns heat map",
    "月度收益熱力圖",
  ],
  [
    "component drawdown_table",
    () => reportPartText("component.drawdown_table", "x"),
    "回撤分析",
    "Drawdown analysis",
    "回撤分析",
  ],
  [
    "component trade_list",
    () => reportPartText("component.trade_list", "x"),
    "交易明细",
    "Trade details",
    "交易明細",
  ],
  [
    "component ai_summary",
    () => reportPartText("component.ai_summary", "x"),
    "AI 摘要",
    "AI summary",
    "AI 摘要",
  ],
  [
    "component behavior_patterns",
    () => reportPartText("component.behavior_patterns", "x"),
    "行为模式",
    "Behaviour patterns",
    "行為模式",
  ],
  [
    "template full_analysis",
    () => reportPartText("template.full_analysis", "x"),
    "完整分析",
    "Full analysis",
    "完整分析",
  ],
  [
    "template quick_summary",
    () => reportPartText("template.quick_summary", "x"),
    "快速摘要",
    "Quick summary",
    "快速摘要",
  ],
  [
    "template risk_review",
    () => reportPartText("template.risk_review", "x"),
    "风险复盘",
    "Risk review",
    "風險復盤",
  ],
  [
    "template trade_detail",
    () => reportPartText("template.trade_detail", "x"),
    "交易明细",
    "Trade details",
    "交易明細",
  ],
  [
    "template description",
    () => reportPartText("template.quick_summary_desc", "x"),
    "核心指标与资金曲线，适合快速分享",
    "for quick sharing",
    "資金曲線",
  ],
  [
    "an unknown template",
    () => reportPartText("template.mine", "我的模板"),
    "我的模板",
    "我的模板",
    "我的模板",
  ],
  [
    "a what-if rule by its type",
    () => ruleEffectLabel({ label: "缩放盈利", rule_type: "scale_win" }, t),
    "盈利打折",
    "Discount wins",
    "盈利打折",
  ],
  ["side buy", () => sideText("buy", t), "买入", "Buy", "買入"],
  ["side sell", () => sideText("sell", t), "卖出", "Sell", "賣出"],
  [
    "a filtered what-if trade",
    () => affectedRows([{ reason_code: "sample_filter", reason: "样本过滤" }], t)[0].reason,
    "样本过滤",
    "Sample filter",
    "樣本過濾",
  ],
];

describe("names by id and raw values", () => {
  beforeAll(() => initTranslations());
  afterAll(async () => {
    await i18next.changeLanguage("zh");
  });

  it.each(named)("%s in Simplified Chinese", async (_, shown, zh) => {
    await i18next.changeLanguage("zh");
    expect(shown()).toBe(zh);
  });
  it.each(named)("%s in English", async (_, shown, zh, en) => {
    await i18next.changeLanguage("en");
    expect(shown()).toContain(en);
    if (en === zh) return;
    expect(shown()).not.toMatch(CJK);
  });
  it.each(named)("%s in Traditional Chinese", async (_, shown, _zh, _en, tw) => {
    await i18next.changeLanguage("zh-TW");
    await startTraditionalConversion();
    expect(shownText(shown())).toContain(tw);
  });
});
