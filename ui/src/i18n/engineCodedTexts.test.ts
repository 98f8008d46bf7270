// The engine's texts that pages show, read by their codes: every code the engine defines has its
// Simplified and English wording with the same placeholders, and the pages that show the
// clues, the discipline scorecard, a symbol's insights, the out-of-sample warnings and the names
// the engine gives by a key write them in the reader's language, with the engine's figures.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import i18next from "i18next";
import { zhJoined as zh } from "./locales/zh.pages";
import en from "./locales/en";
import { t } from "./index";
import { formatMoney } from "../lib/format";
import { disciplineView } from "../pages/discipline/disciplineModel";
import { insightsOf } from "../pages/symbol-deep-dive/symbolDeepDiveModel";
import { hints } from "../pages/strategy-meta/strategyMetaModel";
import { warningsOf } from "../pages/oos-consistency/oosModel";
import { bucketRows, styleName } from "../pages/trading-style/tradingStyleModel";
import { stageBadge } from "../pages/lifecycle/lifecycleModel";
import { diagnosticRows } from "../pages/causal-positioning/causalModel";
import { searchNoteText } from "../pages/portfolio-master/portfolioMasterModel";
import { matrixView, curveSeries } from "../pages/compare/compareModel";
import { fieldsProblem, startFields } from "../pages/risk-of-ruin/riskOfRuinModel";

const catalogue = JSON.parse(
  readFileSync(join(__dirname, "..", "..", "..", "common", "messages", "messages.json"), "utf8"),
) as { groups: { messages: { code: string; name?: string }[] }[] };
// The codes the engine sends: the catalogue's entries that name an engine code.
const CODES = catalogue.groups.flatMap((g) => g.messages.filter((m) => m.name).map((m) => m.code));
const placeholders = (s: string | undefined) =>
  [...(s ?? "").matchAll(/\{\{(\w+)\}\}/g)].map((m) => m[1]).sort();

describe("the engine's message codes", () => {
  it("are read from the message catalogue", () => {
    expect(CODES.length).toBeGreaterThan(150);
    expect(CODES).toContain("discipline.detail.stop_loss");
  });

  it.each(CODES)("%s has a Simplified and an English text with the same placeholders", (code) => {
    const key = `messages.${code}`;
    expect(zh[key], key).toBeTypeOf("string");
    expect(en[key], key).toBeTypeOf("string");
    expect(placeholders(en[key])).toEqual(placeholders(zh[key]));
  });
});

const coded = (code: string, params: Record<string, unknown> = {}) => ({ code, params });

// Answers as the engine sends them: the English text members beside their codes and figures.
const scorecard = {
  available: true,
  overall_score: 81,
  grade: "B",
  items: [
    {
      key: "stop_loss",
      label: "Stop-loss usage",
      weight: 0.25,
      score: 100,
      detail: "85 of 85 trades had a stop loss set.",
      detail_code: coded("discipline.detail.stop_loss", { kept: 85, judged: 85 }),
    },
    {
      key: "risk_per_trade",
      label: "Risk per trade",
      weight: 0.2,
      score: 90,
      detail: "9 of 10 losing trades lost at most 1.00% of the balance before them.",
      detail_code: coded("discipline.detail.risk_per_trade", { kept: 9, judged: 10, pct: 1 }),
    },
    {
      key: "daily_loss_limit",
      label: "Daily loss limit",
      weight: 0.2,
      score: 100,
      detail: "6 of 6 trading days stayed within the 3.00% daily loss limit.",
      detail_code: coded("discipline.detail.daily_loss_limit", { kept: 6, judged: 6, pct: 3 }),
    },
    {
      key: "weekend_holding",
      label: "Weekend holding",
      weight: 0.15,
      score: 100,
      detail: "Weekend holding is allowed.",
      detail_code: coded("discipline.detail.weekend_allowed"),
    },
    {
      key: "sizing_after_loss",
      label: "Position size after a loss",
      weight: 0.2,
      score: 50,
      detail: "1 of 2 trades opened after a loss kept the size within 10% of the previous one.",
      detail_code: coded("discipline.detail.sizing_after_loss", { kept: 1, judged: 2, pct: 10 }),
    },
  ],
};

const dive = {
  insights: [
    "EURUSD holds 60.0% of the selection's trades and wins 100.0% of them, against 80.0% over all symbols.",
    "Sell trades did better: net 12.50 over 5 trades, win rate 60.0%.",
    "Best session: London, net 60.00 over 6 trades.",
    "Weakest session: Asia, net -3.20 over 5 trades.",
    "Median holding time 10.0 minutes.",
  ],
  insight_codes: [
    coded("symbol.insight.share", {
      symbol: "EURUSD",
      share_pct: 60,
      win_pct: 100,
      all_win_pct: 80,
    }),
    coded("symbol.insight.sell_better", { net: 12.5, n: 5, win_pct: 60 }),
    coded("symbol.insight.best_session", { session: "london", net: 60, n: 6 }),
    coded("symbol.insight.weakest_session", { session: "asia", net: -3.2, n: 5 }),
    coded("symbol.insight.median_holding", { minutes: 10 }),
  ],
};

const rules = {
  hints: [
    "Median holding time 30 min: a intraday style.",
    "Holding times are nearly fixed around 30 min: the exit is likely time-based.",
    "100% of entries open in the UTC hour 9: likely a session filter.",
    "100% of trades are buys: a long-only bias.",
    "Fixed lot size of about 0.10 lots.",
    "A stop loss is set on only 0% of trades.",
    "100% of trades are on EURUSD: a single-symbol strategy.",
    "Lots after a loss average 2.00x the lots after a win: martingale-like sizing.",
  ],
  hint_codes: [
    coded("rules.hint.holding_style", { minutes: 30, style: "intraday" }),
    coded("rules.hint.fixed_holding", { minutes: 30 }),
    coded("rules.hint.session_filter", { pct: 100, hours: "9" }),
    coded("rules.hint.long_only", { pct: 100 }),
    coded("rules.hint.fixed_lots", { lots: 0.1 }),
    coded("rules.hint.stops_rare", { pct: 0 }),
    coded("rules.hint.single_symbol", { pct: 100, symbol: "EURUSD" }),
    coded("rules.hint.martingale", { ratio: 2 }),
  ],
};

const oos = {
  warnings: [
    "The later segment spans too few days for a Sharpe ratio.",
    "The later segment's balance never rose above zero, so it has no drawdown in percent.",
    "The smaller segment holds only 1 trades; the comparison is very uncertain.",
  ],
  warning_codes: [
    coded("oos.warning.later_too_short"),
    coded("oos.warning.later_no_drawdown"),
    coded("oos.warning.few_trades", { n: 1 }),
  ],
};

const style = {
  style: "scalper",
  style_label: "Scalper",
  duration_distribution: [
    { key: "under_5m", label: "< 5 min", count: 2, share: 0.2 },
    { key: "5m_30m", label: "5-30 min", count: 8, share: 0.8 },
    { key: "over_5d", label: "> 5 d", count: 0, share: 0 },
  ],
};

const compare = {
  accounts: [{ id: "a1", name: "回测 XAUUSD · 导入账户" }],
  rows: [],
  series: [{ account_id: "a1", name: "回测 XAUUSD · 导入账户", points: [] }],
};

// Every text these pages show of the answers above, as the page writes it.
function shown(): string[] {
  const card = disciplineView(scorecard).items;
  return [
    ...card.map((i) => i.label),
    ...card.map((i) => i.detail),
    ...insightsOf(dive),
    ...hints(rules),
    ...warningsOf(oos),
    styleName(style.style, style.style_label),
    ...(bucketRows(style, t) ?? []).map((b) => b.label),
    stageBadge("incubating"),
    t("lifecycle.window_legend", { n: 30 }),
    ...diagnosticRows({ full_sample_diagnostic: { method: "kelly" } }, "USD", t)
      .filter((r) => r.id === "method")
      .map((r) => `${r.label} ${r.value}`),
    searchNoteText("没有组合满足当前约束"),
    searchNoteText("no portfolios matched constraints"),
    searchNoteText("组合数量 5000 超过 2000，已用随机抽样搜索替代简单截断"),
    ...matrixView(compare).accounts.map((a) => a.name),
    ...curveSeries(compare).series.map((s) => s.name),
    fieldsProblem({ ...startFields(10000, 2), horizon: 10001 }, t) ?? "",
  ];
}

// Latin words a Chinese page may hold: symbols, the estimator's proper name, units.
const ALLOWED_LATIN = new Set(["EURUSD", "XAUUSD", "UTC", "Kelly", "Sharpe"]);
const englishWords = (text: string) =>
  (text.match(/[A-Za-z]{2,}/g) ?? []).filter((w) => !ALLOWED_LATIN.has(w));

describe("engine texts on a Chinese page", () => {
  it("hold no English word of the engine", () => {
    const texts = shown();
    expect(texts.filter((s) => englishWords(s).length > 0)).toEqual([]);
    expect(texts.filter((s) => s.trim() === "")).toEqual([]);
  });

  it.each<[string, () => string, string]>([
    ["a scorecard item", () => disciplineView(scorecard).items[0].label, "止损使用"],
    [
      "a scorecard detail",
      () => disciplineView(scorecard).items[0].detail,
      "85 笔交易中有 85 笔设置了止损。",
    ],
    ["a holding clue", () => hints(rules)[0], "持仓时间中位数 30 分钟，属于日内风格。"],
    ["the lots of a clue", () => hints(rules)[4], "固定手数，约 0.10 手。"],
    [
      "a session insight",
      () => insightsOf(dive)[2],
      `最佳时段：伦敦，6 笔净盈亏 ${formatMoney(60)}。`,
    ],
    [
      "a few-trades warning",
      () => warningsOf(oos)[2],
      "较小的一段只有 1 笔交易，比较结果非常不确定。",
    ],
    ["a style", () => styleName("scalper", "Scalper"), "剥头皮交易者"],
    ["a lifecycle badge", () => stageBadge("incubating"), "孵化"],
    ["a backtest account", () => matrixView(compare).accounts[0].name, "回测 XAUUSD · 导入账户"],
  ])("writes %s with the engine's figures", (_, text, zhText) => expect(text()).toBe(zhText));
});

describe("engine texts on an English page", () => {
  beforeAll(async () => {
    await i18next.changeLanguage("en");
  });
  afterAll(async () => {
    await i18next.changeLanguage("zh");
  });

  it("hold no Han character", () => {
    expect(shown().filter((s) => /[\u3400-\u9fff]/.test(s))).toEqual([]);
  });

  it.each<[string, () => string, string]>([
    [
      "a scorecard detail",
      () => disciplineView(scorecard).items[0].detail,
      scorecard.items[0].detail,
    ],
    [
      "a holding clue, with its article fixed",
      () => hints(rules)[0],
      "Median holding time 30 min; style: intraday.",
    ],
    [
      "a session insight",
      () => insightsOf(dive)[3],
      `Weakest session: Asia, net ${formatMoney(-3.2)} over 5 trades.`,
    ],
    [
      "a one-trade warning in the singular",
      () => warningsOf(oos)[2],
      "The smaller segment holds only 1 trade; the comparison is very uncertain.",
    ],
    ["a holding bucket", () => bucketRows(style, t)![0].label, "< 5 min"],
    ["a lifecycle badge", () => stageBadge("incubating"), "INCUBATING"],
    ["the window legend", () => t("lifecycle.window_legend", { n: 30 }), "window=30"],
    [
      "the legend of a backtest account",
      () => curveSeries(compare).series[0].name,
      "Backtest XAUUSD · Imported account",
    ],
    [
      "an unmatched search",
      () => searchNoteText("没有组合满足当前约束"),
      "No portfolio meets the current constraints",
    ],
    [
      "a future trade count out of bounds, in the field's own name",
      () => fieldsProblem({ ...startFields(10000, 2), horizon: 10001 }, t) ?? "",
      "The future trade count must be a whole number from 1 to 2000.",
    ],
  ])("writes %s", (_, text, enText) => expect(text()).toBe(enText));

  it("keeps a text the engine sent without a code as it came", () => {
    expect(warningsOf({ warnings: ["A new warning."] })).toEqual(["A new warning."]);
    expect(hints({ hints: ["A clue.", 3, ""], hint_codes: [] })).toEqual(["A clue."]);
    expect(searchNoteText("另一条提示")).toBe("另一条提示");
    expect(stageBadge("hibernating")).toBe("HIBERNATING");
  });
});
