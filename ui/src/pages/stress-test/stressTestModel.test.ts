import { describe, expect, it } from "vitest";
import {
  curveValues,
  overlay,
  readStressResult,
  scenarioColor,
  scenarioName,
  signedPercent,
  signTone,
  sparkPoints,
  unavailableText,
} from "./stressTestModel";

describe("stress test reading", () => {
  it("builds the comparison from the replays when the table is empty, against the baseline", () => {
    const v = readStressResult({
      available: true,
      initial_balance: 1000,
      results: [
        { scenario: "higher_costs", stats: { final_balance: 900, max_dd_pct: 12, ruined: false } },
        { scenario: "baseline", final_equity: 1200, max_drawdown_pct: 5 },
        { scenario: "", net_profit: -1000, ruined: true },
      ],
      comparison_table: [],
    });
    expect(v.scenarios.map((s) => [s.id, s.final, s.totalReturn, s.maxDdPct, s.ruined])).toEqual([
      ["higher_costs", 900, -10, 12, false],
      ["baseline", 1200, 20, 5, false],
      ["scenario_3", 0, -100, 0, true],
    ]);
    expect(v.comparison.map((c) => [c.id, c.final, c.change, c.ddChange, c.ruined])).toEqual([
      ["higher_costs", 900, -25, 7, false],
      ["baseline", 1200, 0, 0, false],
      ["scenario_3", 0, -100, -5, true],
    ]);
  });

  it("without a baseline compares against the first scenario", () => {
    const v = readStressResult({
      available: true,
      results: [
        { scenario: "a", stats: { final_balance: 2000, max_dd_pct: 10 } },
        { scenario: "b", stats: { final_balance: 1000, max_dd_pct: 15 } },
      ],
    });
    expect(v.start).toBe(10000);
    expect(v.comparison.map((c) => [c.change, c.ddChange])).toEqual([
      [0, 0],
      [-50, 5],
    ]);
  });

  it("takes the engine's table figures and matches rows by id", () => {
    const v = readStressResult({
      available: true,
      results: [
        { scenario: "baseline", final_equity: 11000, max_drawdown_pct: 4, ruined: false },
        { scenario: "tail_loss", final_equity: 8000, max_drawdown_pct: 30, ruined: true },
      ],
      comparison_table: [
        { scenario: "tail_loss", final_equity: 8000, delta_vs_baseline_pct: -1500 },
        {
          scenario: "baseline",
          final_equity: 11000,
          max_drawdown_pct: 4,
          delta_vs_baseline_pct: 0,
        },
      ],
    });
    expect(v.comparison.map((c) => [c.id, c.maxDd, c.change, c.ddChange, c.ruined])).toEqual([
      ["tail_loss", 30, -1500, 26, true],
      ["baseline", 4, 0, 0, false],
    ]);
  });

  it("is empty when not available", () => {
    const v = readStressResult({ available: false, results: [{ scenario: "baseline" }] });
    expect(v.scenarios).toEqual([]);
    expect(v.comparison).toEqual([]);
  });

  it.each([
    [1500, 1, true, ">+999%"],
    [-1500, 1, false, "<-999%"],
    [0, 1, true, "+0.0%"],
    [0, 1, false, "0.0%"],
    [-2.345, 1, false, "-2.3%"],
    [Number.NaN, 1, false, "—"],
  ])("signed percent of %s", (v, d, plus, text) => {
    expect(signedPercent(v, d, plus)).toBe(text);
  });

  it.each([
    [1, "pos", "pos"],
    [-1, "pos", "neg"],
    [0, "pos", "pos"],
    [0, "neg", "neg"],
    [null, "pos", "muted"],
  ] as const)("sign tone of %s", (v, zero, tone) => {
    expect(signTone(v, zero)).toBe(tone);
  });

  it("reads curve entries that are numbers or objects holding one", () => {
    expect(
      curveValues([1, { equity: 10250 }, { value: "x" }, "text", { balance: 3 }, null]),
    ).toEqual([1, 10250, 3]);
  });

  it("names scenarios by the page's texts, the engine's label, the id", () => {
    expect(scenarioName("tail_loss", "尾部")).toBe("尾部亏损");
    expect(scenarioName("custom_x", " My shock ")).toBe("My shock");
    expect(scenarioName("custom_x", "")).toBe("custom_x");
    expect(scenarioName("", "")).toBe("未知场景");
  });

  it("draws every curve on one scale", () => {
    const rows = readStressResult({
      available: true,
      results: [
        { scenario: "baseline", equity_curve: [100, 200] },
        { scenario: "x", equity_curve: [150] },
        { scenario: "y", equity_curve: [] },
      ],
    }).scenarios;
    const d = overlay(rows)!;
    expect([d.low, d.high]).toEqual([100, 200]);
    expect(d.lines.map((l) => [l.id, l.points])).toEqual([
      ["baseline", "0.00,240.00 800.00,0.00"],
      ["x", "0.00,120.00"],
    ]);
    expect(overlay(rows.slice(2))).toBeNull();
    expect(sparkPoints([5])).toBeNull();
    expect(sparkPoints([5, 5])).toBe("0.00,60.00 400.00,60.00");
    expect(scenarioColor(6)).toBe(scenarioColor(0));
  });

  it.each([
    [{ available: false, message: "" }, "样本不足，无法回放压力场景。"],
    [
      { available: false, message: "至少需要 2 笔交易才能运行压力测试" },
      "至少需要 2 笔交易才能运行压力测试",
    ],
    [{ available: false, message: "engine says no" }, "engine says no"],
  ])("unavailable text of %j", (raw, text) => {
    expect(unavailableText(readStressResult(raw))).toBe(text);
  });
});
