import { describe, expect, it } from "vitest";
import { chaseTone, entryBins } from "./entryPercentileModel";

describe("chasing ratios", () => {
  it.each<[unknown, string]>([
    [35, "good"],
    [35.1, "bad"],
    [0, "good"],
    [undefined, "good"],
    [80, "bad"],
  ])("%s is %s", (v, tone) => expect(chaseTone(v)).toBe(tone));
});

describe("entry buckets", () => {
  it.each<[number, number, string]>([
    [120, 100, "#10b981"],
    [-5, 0, "#ef4444"],
    [50, 50, "#10b981"],
    [49.9, 49.9, "#ef4444"],
  ])("win rate %s fills %s%%", (wr, fill, color) => {
    const [bin] = entryBins([{ label: "Top 20%", count: 3, win_rate: wr, avg_pnl: 1 }]);
    expect(bin.fillPct).toBe(fill);
    expect(bin.color).toBe(color);
  });

  it("marks an empty bucket and keeps the engine's order", () => {
    const bins = entryBins([
      { label: "Bottom 20%", count: 0 },
      { label: "20–40%", count: 2, win_rate: 50, avg_pnl: -3.2 },
    ]);
    expect(bins.map((b) => [b.label, b.empty, b.winRate, b.avg])).toEqual([
      ["Bottom 20%", true, "—", "—"],
      ["20–40%", false, "50.0%", "-$3"],
    ]);
  });
});
