import { describe, expect, it } from "vitest";
import {
  dayExtremes,
  noTradesText,
  summaryArgs,
  summaryKpis,
  symbolExtremes,
} from "./dailySummaryModel";

// Keys with their parameters, so the tests see what is asked of the tables.
const t = (key: string, p?: Record<string, unknown>) => (p ? `${key}${JSON.stringify(p)}` : key);

describe("period summary call", () => {
  it.each<[string, Parameters<typeof summaryArgs>, unknown[]]>([
    [
      "a week of an account",
      [{ accountId: "a" }, "this_week", 10000],
      ["a", null, null, "this_week", null, 10000],
    ],
    [
      "the last 30 days send nDays 30",
      [{ projectId: "p", filter: { x: 1 } }, "custom", 5000],
      [null, "p", { x: 1 }, "custom", 30, 5000],
    ],
    [
      "a balance that is not a number is left to the default",
      [{ accountId: "a" }, "today", NaN],
      ["a", null, null, "today", null, null],
    ],
  ])("%s", (_, args, want) => expect(summaryArgs(...args)).toEqual(want));
});

describe("period summary cards", () => {
  const kpi = {
    net_pnl: -120.4,
    trades: 7,
    wins: 3,
    losses: 4,
    win_rate: 42.857,
    avg_pnl: -17.2,
    max_drawdown: 300,
    best_pnl: 80,
    worst_pnl: -150,
  };
  it("formats the engine's figures and tones them", () => {
    const cards = summaryKpis({ kpi, comparison: { delta_pct: -12.34 } }, t)!;
    expect(cards.map((c) => [c.id, c.value, c.tone, c.hint])).toEqual([
      ["net_pnl", "-$120", "bad", 'daily_summary.vs_prev{"v":"-12.3%"}'],
      ["trades", "7", undefined, 'daily_summary.win_loss{"w":3,"l":4}'],
      ["win_rate", "42.9%", "warn", 'daily_summary.avg_pnl_hint{"v":"-$17"}'],
      ["max_dd", "$300", "warn", 'daily_summary.extreme{"worst":"-$150","best":"+$80"}'],
    ]);
  });
  it.each<[string, unknown, string]>([
    ["a null change", { delta_pct: null }, "—"],
    ["no comparison", undefined, "—"],
  ])("shows — for %s", (_, comparison, v) => {
    const cards = summaryKpis({ kpi, comparison: comparison as never }, t)!;
    expect(cards[0].hint).toBe(`daily_summary.vs_prev{"v":"${v}"}`);
  });
  it("tones an even win rate and zero profit good, and missing figures as —", () => {
    const cards = summaryKpis({ kpi: { net_pnl: 0, win_rate: 50 } }, t)!;
    expect([cards[0].value, cards[0].tone, cards[2].tone]).toEqual(["+$0", "good", "good"]);
    expect(cards[1].value).toBe("0");
    expect(cards[3].value).toBe("—");
    expect(summaryKpis({}, t)).toBeNull();
  });
});

describe("best and worst of the period", () => {
  it.each<[string, object, [string | null, string | null]]>([
    [
      "a losing worst day shows",
      { best_day: { date: "2024-05-01", pnl: 50 }, worst_day: { date: "2024-05-02", pnl: -20 } },
      ["+$50", "-$20"],
    ],
    [
      "a profitable worst day is hidden",
      { best_day: { date: "d", pnl: 50 }, worst_day: { date: "e", pnl: 5 } },
      ["+$50", null],
    ],
    [
      "a losing best day still shows",
      { best_day: { date: "d", pnl: -5 }, worst_day: { date: "e", pnl: -30 } },
      ["-$5", "-$30"],
    ],
    ["null days show nothing", { best_day: null, worst_day: null }, [null, null]],
  ])("%s", (_, r, [best, worst]) => {
    const d = dayExtremes(r);
    expect([d.best?.pnl ?? null, d.worst?.pnl ?? null]).toEqual([best, worst]);
  });
  it("hides a weakest symbol that made money", () => {
    const s = symbolExtremes({
      best_symbol: { symbol: "EURUSD", pnl: 9 },
      worst_symbol: { symbol: "XAUUSD", pnl: 0 },
    });
    expect([s.best?.name, s.worst]).toEqual(["EURUSD", null]);
  });
  it("says no trades only when the count is 0", () => {
    expect(noTradesText({ kpi: { trades: 0 } }, t)).toBe("daily_summary.no_trades");
    expect(noTradesText({ kpi: { trades: 2 } }, t)).toBe("");
    expect(noTradesText({}, t)).toBe("");
  });
});
