// @vitest-environment jsdom
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import i18next from "i18next";
import { initTranslations } from "../../i18n";
import { shownText, startTraditionalConversion } from "../../i18n/zhHant";
import { engineNote } from "../../i18n/messageCatalogue.testing";
import { mount } from "../../lib/render-hook.testing";
import { DailyVerdictBanner, dailyNote, dailyNotes, verdictTone, type DailyTone } from "./index";

const CJK = /[\u3400-\u9fff]/;
// A note as the engine sends it, with the tone the catalogue gives a verdict.
const coded = engineNote;

// A daily note as the engine sends it (code, raw figures, its Simplified text) and how the page
// shows it in Simplified Chinese and in English, with the tone its banner takes.
const notes: [string, Record<string, unknown>, string, string, string, DailyTone][] = [
  [
    "daily.summary.headline",
    { net_signed: 5.51, count: 18, wins: 10, losses: 8, win_rate_pct: 55.555 },
    "净盈亏 +$5.51，共 18 笔交易（10 胜 / 8 负，胜率 55.6%）。",
    "净盈亏 +$5.51，共 18 笔交易（10 胜 / 8 负，胜率 55.6%）。",
    "+$5.51 net from 18 trades (10 W / 8 L, win rate 55.6%).",
    "neutral",
  ],
  [
    "daily.summary.headline",
    { net_signed: -357, count: 1, wins: 0, losses: 1, win_rate_pct: 0 },
    "净盈亏 -$357.00，共 1 笔交易（0 胜 / 1 负，胜率 0.0%）。",
    "净盈亏 -$357，共 1 笔交易（0 胜 / 1 负，胜率 0.0%）。",
    "-$357 net from 1 trade (0 W / 1 L, win rate 0.0%).",
    "neutral",
  ],
  [
    "daily.summary.headline_none",
    {},
    "本期暂无已平仓交易。",
    "本期暂无已平仓交易。",
    "No trades closed in this period yet.",
    "neutral",
  ],
  [
    "daily.summary.label_last_days",
    { n: 30 },
    "最近 30 天",
    "最近 30 天",
    "Last 30 days",
    "neutral",
  ],
  [
    "daily.summary.highlight_previous",
    { net_signed: -1234.5, count: 4 },
    "上一周期同期：-$1234.50，共 4 笔交易。",
    "上一周期同期：-$1,234.5，共 4 笔交易。",
    "Same span of the previous period: -$1,234.5 from 4 trades.",
    "neutral",
  ],
  [
    "daily.target.behind",
    { remaining_money: 1045, required_signed: 130.625, pace_signed: -9 },
    "⚠️ 落后于目标：还差 $1045.00，每个交易日需要 +$130.63，当前速度为 -$9.00。",
    "落后于目标：还差 $1,045，每个交易日需要 +$130.63，当前速度为 -$9。",
    "Behind target: $1,045 to go, +$130.63 needed per trading day against a pace of -$9.",
    "bad",
  ],
  [
    "daily.target.on_track",
    { pace_signed: 35, eta_date: "2024-02-20" },
    "✓ 进度达标：按每个交易日 +$35.00 的当前速度，将于 2024-02-20 前达成目标。",
    "进度达标：按每个交易日 +$35 的当前速度，将于 2024-02-20 前达成目标。",
    "On track: the current pace of +$35 per trading day reaches the target by 2024-02-20.",
    "good",
  ],
  [
    "daily.holding.longer",
    { ratio: 1.5 },
    "亏损单的持仓时间略长于盈利单（1.50 倍）。",
    "亏损单的持仓时间略长于盈利单（1.50 倍）。",
    "Losers are held somewhat longer than winners (1.50x).",
    "neutral",
  ],
  [
    "daily.top_worst.top_heavy",
    { top: 3, worst: 2, top_share: 91.4, worst_share: 40 },
    "⚠️ 前 3 笔盈利交易贡献了全部利润的 91%：结果依赖少数交易。",
    "前 3 笔盈利交易贡献了全部利润的 91%：结果依赖少数交易。",
    "The top 3 winners made 91% of all profit: results hang on a few trades.",
    "bad",
  ],
  [
    "daily.overnight.weekend_weak",
    { count: 1, weekend_signed: -100, intraday_signed: -50 },
    "⚠️ 1 笔跨周末持仓平均亏损 -$100.00，差于日内交易（-$50.00）。",
    "1 笔跨周末持仓平均亏损 -$100，差于日内交易（-$50）。",
    "1 position held over the weekend lost -$100 on average, worse than intraday trades (-$50).",
    "bad",
  ],
  [
    "daily.lot.heavy_losing",
    { threshold_lots: 0.75, heavy_signed: -12.5 },
    "⚠️ 重仓（≥ 0.75 手）平均亏损（-$12.50），而轻仓没有亏损。",
    "重仓（≥ 0.75 手）平均亏损（-$12.5），而轻仓没有亏损。",
    "Heavy positions (>= 0.75 lots) lose on average (-$12.5) while lighter ones do not.",
    "bad",
  ],
  [
    "daily.margin.low",
    { avg_pct: 3.21, p90_pct: 5, peak_pct: 8.04, leverage: 100 },
    "✓ 保证金占用较低：平均 3.2%，峰值 8.0%。",
    "保证金占用较低：平均 3.2%，峰值 8.0%。",
    "Margin use stays low: average 3.2%, peak 8.0%.",
    "good",
  ],
  [
    "daily.whipsaw.none",
    { minutes: 60 },
    "✓ 60 分钟内没有在同一品种上快速反手。",
    "60 分钟内没有在同一品种上快速反手。",
    "No quick reversal on the same symbol within 60 minutes.",
    "good",
  ],
  [
    "daily.exit.spread",
    { tp: 2, sl: 1, manual: 4, unknown: 0 },
    "离场方式：止盈 2 笔，止损 1 笔，手动 4 笔，未知 0 笔。",
    "离场方式：止盈 2 笔，止损 1 笔，手动 4 笔，未知 0 笔。",
    "Exits: 2 take profit, 1 stop loss, 4 manual, 0 unknown.",
    "neutral",
  ],
  ["daily.exit.label_tp", {}, "止盈", "止盈", "Take profit", "neutral"],
  ["daily.cooling.bucket_hours", { from: 1, to: 4 }, "1-4 小时", "1-4 小时", "1-4 h", "neutral"],
  [
    "daily.holiday.name.washington",
    {},
    "华盛顿诞辰日",
    "华盛顿诞辰日",
    "Washington's Birthday",
    "neutral",
  ],
  [
    "daily.entry.bin_high",
    {},
    "80-100%（日内高位）",
    "80-100%（日内高位）",
    "80-100% (day high)",
    "neutral",
  ],
  [
    "daily.timezone.each",
    { offsets: "UTC, UTC+02:00" },
    "各账户自身的时区（UTC, UTC+02:00）",
    "各账户自身的时区（UTC, UTC+02:00）",
    "each account's own offset (UTC, UTC+02:00)",
    "neutral",
  ],
  [
    "daily.no_trades",
    {},
    "当前选择中没有已平仓的交易。",
    "当前选择中没有已平仓的交易。",
    "No closed trades in the current selection.",
    "neutral",
  ],
];

beforeAll(() => initTranslations());

describe("daily notes in Simplified Chinese", () => {
  it.each(notes)("%s %j", (code, params, engine, zh) => {
    expect(dailyNote(coded(code, params), engine)).toBe(zh);
  });
  it.each(notes)(
    "%s takes the tone of the engine's own markers",
    (code, params, engine, _, __, tone) => {
      expect(verdictTone(engine)).toBe(tone);
      expect(verdictTone(engine, coded(code, params))).toBe(tone);
    },
  );
});

describe("daily notes in English", () => {
  beforeAll(async () => {
    await i18next.changeLanguage("en");
  });
  afterAll(async () => {
    await i18next.changeLanguage("zh");
  });

  it.each(notes)("%s %j", (code, params, engine, _, en) => {
    const shown = dailyNote(coded(code, params), engine);
    expect(shown).toBe(en);
    expect(shown).not.toMatch(CJK);
  });

  it.each(notes)(
    "%s keeps its tone without the engine's markers",
    (code, params, _, __, en, tone) => expect(verdictTone(en, coded(code, params))).toBe(tone),
  );

  it.each<[string, unknown, unknown, string]>([
    ["a code the page does not know", coded("daily.new_kind"), "新结论", "新结论"],
    ["no code", null, "引擎文本", "引擎文本"],
    ["no text and no code", null, undefined, ""],
  ])("keeps the engine's text for %s", (_, code, text, shown) =>
    expect(dailyNote(code, text)).toBe(shown),
  );

  it("reads a daily code the page does not know as neutral, not by the text's markers", () =>
    expect(verdictTone("⚠️ 新结论", coded("daily.new_kind"))).toBe("neutral"));

  it("reads highlights by their codes only when every text has one", () => {
    const texts = ["最长连胜：4 笔。", "期内最深回撤：$12.00。"];
    const codes = [
      coded("daily.summary.highlight_win_run", { count: 4 }),
      coded("daily.summary.highlight_dip", { dip_money: 12 }),
    ];
    expect(dailyNotes(texts, codes)).toEqual([
      "Longest winning run: 4 trades.",
      "Deepest dip within the period: $12.",
    ]);
    expect(dailyNotes(texts, codes.slice(0, 1))).toEqual(texts);
  });

  it("shows the banner's verdict and advice in English, toned by the code", async () => {
    const shown = await mount(
      <DailyVerdictBanner
        verdict="⚠️ 亏损后 5 分钟内再入场的胜率为 0.0%，冷静期后入场为 50.0%。"
        verdictCode={coded("daily.cooling.revenge", { revenge_pct: 0, calm_pct: 50 })}
        advice="亏损后至少等待 30 分钟再开下一笔。"
        adviceCode={coded("daily.cooling.revenge_advice")}
      />,
    );
    const banner = shown.container.querySelector<HTMLElement>("[data-testid=daily-verdict]");
    expect(banner?.dataset.tone).toBe("bad");
    expect(banner?.textContent).toBe(
      "Re-entries within 5 minutes of a loss win 0.0% against 50.0% after a calm spell." +
        "After a loss, wait at least 30 minutes before the next entry.",
    );
  });
});

describe("daily notes in Traditional Chinese", () => {
  beforeAll(async () => {
    await i18next.changeLanguage("zh-TW");
    await startTraditionalConversion();
  });
  afterAll(async () => {
    await i18next.changeLanguage("zh");
  });

  it.each<[string, Record<string, unknown>, string]>([
    ["daily.summary.label_this_week", {}, "本週"],
    ["daily.holding.much_longer_advice", {}, "止損"],
    ["daily.exit.label_manual", {}, "手動平倉"],
  ])("%s", (code, params, tw) => {
    const shown = shownText(dailyNote(coded(code, params), "引擎文本"));
    expect(shown).toContain(tw);
    expect(shown).not.toMatch(/[a-z]{3}/);
  });
});
