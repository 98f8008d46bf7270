import { describe, expect, it } from "vitest";
import { t } from "../../i18n";
import { sampleRows, spanCard, SPANS } from "./overnightModel";

describe("holding span cards", () => {
  it("keeps each span's tone whatever its figures", () => {
    expect(SPANS.map((s) => [s.id, s.tone])).toEqual([
      ["intraday", "good"],
      ["overnight", "warn"],
      ["weekend", "bad"],
    ]);
  });

  it("shows no sample for a missing or empty pack", () => {
    expect(spanCard(undefined, t)).toBeNull();
    expect(spanCard({ count: 0, ratio: 0 }, t)).toBeNull();
  });

  it("formats the engine's figures", () => {
    const card = spanCard(
      {
        count: 12,
        ratio: 33.333,
        win_rate: 41.7,
        avg_pnl: -8.2,
        total_pnl: -98.4,
        total_swap: 0,
        avg_hold_hours: 19.25,
      },
      t,
    )!;
    expect(card.countRatio).toBe(t("overnight_weekend.count_ratio", { n: 12, ratio: "33.3%" }));
    expect(card.winRate).toBe("41.7%");
    expect(card.pairs.map((p) => p.value)).toEqual(["-$8", "-$98", "+$0"]);
    expect(card.avgHold).toBe(t("overnight_weekend.hours", { n: "19.3" }));
    expect(spanCard({ count: 1 }, t)!.avgHold).toBe("—");
  });
});

describe("worst-loss rows", () => {
  it("leaves out the swap cell of a trade without swap", () => {
    const rows = sampleRows([
      { trade_id: 7, symbol: "EURUSD", side: "buy", hold_hours: 30.04, swap: -1.6, pnl: -120 },
      { trade_id: 9, symbol: "XAUUSD", side: "sell", hold_hours: 2, swap: 0, pnl: -50 },
    ]);
    expect(rows.map((r) => [r.key, r.hold, r.swap, r.pnl])).toEqual([
      ["7", "30.0h", "-$2", "-$120"],
      ["9", "2.0h", null, "-$50"],
    ]);
  });
});
