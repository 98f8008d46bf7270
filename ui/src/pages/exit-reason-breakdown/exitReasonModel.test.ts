import { describe, expect, it } from "vitest";
import { exitBars, exitColor, exitRows } from "./exitReasonModel";

describe("exit method colours", () => {
  it.each([
    ["TP", "#10b981"],
    ["SL", "#ef4444"],
    ["Manual", "#f59e0b"],
    ["Unknown", "#64748b"],
    ["StopOut", "#64748b"],
    [undefined, "#64748b"],
  ])("%s", (key, color) => expect(exitColor(key)).toBe(color));
});

describe("exit method rows", () => {
  const rows = exitRows([
    {
      key: "TP",
      label: "Take profit",
      count: 4,
      pct: 40,
      win_rate: 100,
      avg_pnl: 25,
      total_pnl: 100,
    },
    { key: "SL", label: "Stop loss", count: 0, pct: 0, win_rate: 0, avg_pnl: 0, total_pnl: 0 },
    {
      key: "Margin",
      label: "Stop out",
      count: 6,
      pct: 60,
      win_rate: 0,
      avg_pnl: -10.6,
      total_pnl: -64,
    },
  ]);

  it("keeps the engine's order and shows dashes for a method without trades", () => {
    expect(rows.map((r) => [r.key, r.count, r.share, r.winRate, r.avg, r.total])).toEqual([
      ["TP", 4, "40.0%", "100.0%", "+$25", "+$100"],
      ["SL", 0, "0.0%", "—", "—", "—"],
      ["Margin", 6, "60.0%", "0.0%", "-$11", "-$64"],
    ]);
  });

  it("draws an unknown key slate in the bar list too", () => {
    expect(exitBars(rows)).toEqual([
      { label: "Take profit", value: 4, color: "#10b981" },
      { label: "Stop loss", value: 0, color: "#ef4444" },
      { label: "Stop out", value: 6, color: "#64748b" },
    ]);
  });
});
