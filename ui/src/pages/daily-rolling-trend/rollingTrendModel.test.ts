// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { windowCards } from "./rollingTrendModel";

const t = (key: string, p?: Record<string, unknown>) => (p ? `${key}${JSON.stringify(p)}` : key);

describe("rolling windows", () => {
  it("keeps the engine's order and formats each window", () => {
    const cards = windowCards(
      {
        windows: [
          {
            window_days: 90,
            trades: 40,
            net_pnl: -10,
            win_rate: 45.55,
            avg_rr: 1.234,
            trend_vs_prev_pct: null,
            spark: [{ cum_pnl: -5 }, { cum_pnl: -10 }],
          },
          {
            window_days: 30,
            trades: 12,
            net_pnl: 250,
            win_rate: 60,
            avg_rr: null,
            trend_vs_prev_pct: 12.5,
            spark: [{ cum_pnl: 250 }],
          },
        ],
      },
      t,
    );
    expect(cards.map((c) => [c.title, c.count, c.net.value, c.net.tone, c.winRate, c.rr])).toEqual([
      [
        'daily_rolling_trend.window_title{"n":90}',
        'daily_rolling_trend.count{"n":40}',
        "-$10",
        "bad",
        "45.5%",
        "1.23",
      ],
      [
        'daily_rolling_trend.window_title{"n":30}',
        'daily_rolling_trend.count{"n":12}',
        "+$250",
        "good",
        "60.0%",
        "—",
      ],
    ]);
    expect(cards[0].spark).toEqual([-5, -10]);
    expect(cards[0].sparkColor).toBe("#ef4444");
    expect(cards[1].spark).toBeNull();
  });
  it.each<[number | null, string, string | null]>([
    [null, "—", null],
    [5, "5.0%", "#10b981"],
    [0, "0.0%", "#ef4444"],
    [-3, "-3.0%", "#ef4444"],
  ])("change against the window before: %s", (trend, v, color) => {
    const [card] = windowCards({ windows: [{ trend_vs_prev_pct: trend }] }, t);
    expect(card.vsPrev).toEqual({ text: `daily_rolling_trend.vs_prev{"v":"${v}"}`, color });
  });
  it("shows no cards without windows", () => expect(windowCards({}, t)).toEqual([]));
});
