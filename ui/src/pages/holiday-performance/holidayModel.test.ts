import { describe, expect, it } from "vitest";
import { t } from "../../i18n";
import { DAY_KINDS, dayKindCard, holidayRows } from "./holidayModel";

describe("day kind cards", () => {
  it("reads the three packs in order with their tones", () => {
    expect(DAY_KINDS.map((d) => [d.key, d.tone])).toEqual([
      ["summary", "warn"],
      ["around_holiday", "warn"],
      ["non_holiday_baseline", "good"],
    ]);
  });

  it("shows no sample without trades and the figures otherwise", () => {
    expect(dayKindCard({ trades: 0 }, t)).toBeNull();
    expect(dayKindCard(null, t)).toBeNull();
    expect(dayKindCard({ trades: 5, win_rate: 60, avg_pnl: 3.5, trades_per_day: 2.5 }, t)).toEqual({
      count: t("holiday_performance.count", { n: 5 }),
      winRate: "60.0%",
      avg: "+$4",
      avgValue: 3.5,
      perDay: "2.5",
    });
  });
});

describe("holiday rows", () => {
  it("shows a dash for a holiday without a name and reads known impact levels", () => {
    const [row, other] = holidayRows(
      [
        {
          date: "2024-12-25",
          name: "",
          impact: "high",
          trades: 2,
          win_rate: 50,
          avg_pnl: -1,
          total_pnl: -2,
        },
        { date: "2024-12-26", name: "Boxing Day", impact: "regional", trades: 0 },
      ],
      t,
    );
    expect([row.date, row.name, row.impact, row.trades, row.winRate, row.total]).toEqual([
      "2024-12-25",
      "—",
      t("economic_event_impact.impact_high"),
      2,
      "50.0%",
      "-$2",
    ]);
    expect([other.name, other.impact, other.winRate, other.avg]).toEqual([
      "Boxing Day",
      "regional",
      "—",
      "—",
    ]);
  });
});
