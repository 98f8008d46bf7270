import { describe, expect, it } from "vitest";
import { t } from "../../i18n";
import { lotBuckets, lotCards, lotPoints, regressionText } from "./lotPnlModel";

describe("heavy and light cards", () => {
  it("shows both cards only when both sides are present", () => {
    expect(lotCards({ heavy_threshold: 1, heavy_stats: { count: 2 } }, t)).toEqual([]);
    const cards = lotCards(
      {
        heavy_threshold: 0.5,
        heavy_stats: { count: 4, win_rate: 25, avg_pnl: -40 },
        light_stats: { count: 10, win_rate: 60, avg_pnl: 0 },
      },
      t,
    );
    expect(cards.map((c) => [c.id, c.label, c.value, c.hint, c.tone])).toEqual([
      [
        "heavy",
        t("lot_pnl_scatter.heavy", { n: "0.50" }),
        "-$40",
        t("lot_pnl_scatter.sub_hint", { n: 4, wr: "25.0%" }),
        "bad",
      ],
      [
        "light",
        t("lot_pnl_scatter.light", { n: "0.50" }),
        "+$0",
        t("lot_pnl_scatter.sub_hint", { n: 10, wr: "60.0%" }),
        "good",
      ],
    ]);
  });
});

describe("regression and scatter", () => {
  it("writes no slope text without a regression", () => {
    expect(regressionText(undefined, t)).toBeNull();
    expect(regressionText({ slope: 12.345, r_squared: 0.12345 }, t)).toBe(
      t("lot_pnl_scatter.regression", { slope: "12.35", r2: "0.123" }),
    );
  });

  it("colours points by the engine's winner flag", () => {
    expect(
      lotPoints([
        { lots: 1, pnl: 0, is_winner: false },
        { lots: 2, pnl: 5, is_winner: true },
      ]).map((p) => p.color),
    ).toEqual(["#ef4444", "#10b981"]);
  });
});

describe("lot buckets", () => {
  it("shows dashes for a bucket without trades", () => {
    expect(
      lotBuckets([
        { label: "<0.1", count: 0, win_rate: 0, avg_pnl: 0, total_pnl: 0 },
        { label: "0.1–0.5", count: 3, win_rate: 66.666, avg_pnl: 1234.4, total_pnl: 3703.2 },
      ]).map((b) => [b.label, b.count, b.winRate, b.avg, b.total]),
    ).toEqual([
      ["<0.1", 0, "—", "—", "—"],
      ["0.1–0.5", 3, "66.7%", "+$1,234", "+$3,703"],
    ]);
  });
});
