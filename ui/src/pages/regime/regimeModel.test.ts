// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import {
  bestWorst,
  cellShade,
  probabilityText,
  readRegimeResult,
  regimeColor,
  regimeQualityItem,
} from "./regimeModel";

const rows = (byRegime: unknown[]) => readRegimeResult({ by_regime: byRegime, n_trades: 10 }).rows;

describe("regime reading", () => {
  it.each([
    [{ win_rate: 0.55 }, 0.55],
    [{ win_rate: 55 }, 0.55],
    [{ win_rate_pct: 40, win_rate: 0.9 }, 0.4],
    [{}, null],
  ])("win rate of %j", (row, rate) => {
    const got = rows([row])[0].winRate;
    if (rate === null) expect(got).toBeNull();
    else expect(got).toBeCloseTo(rate);
  });

  it("falls back on trade counts, shares, names and expectancy", () => {
    const [a, b] = rows([
      { regime: "weak_up", trade_count: 4, avg_profit: 2.5, label_zh: "温和盈利" },
      { regime: "odd", name: "Odd one", trades: 1, share: 0.5 },
    ]);
    expect([a.trades, a.share, a.expectancy, a.name]).toEqual([4, 0.4, 2.5, "温和盈利"]);
    expect([b.trades, b.share, b.expectancy, b.name]).toEqual([1, 0.5, null, "Odd one"]);
  });

  it("reads an object of counts as the four performance cells", () => {
    const v = readRegimeResult({
      transition_matrix: [{ from: "strong_up", to: { strong_up: 3, quiet: 1 } }],
    });
    expect(v.transitions[0].cells.map((c) => [c.id, c.count, c.probability])).toEqual([
      ["strong_up", 3, 1],
      ["weak_up", 0, 0],
      ["weak_down", 0, 0],
      ["strong_down", 0, 0],
    ]);
  });

  it("reads an object without performance ids cell by key, in order", () => {
    const v = readRegimeResult({
      transition_matrix: [
        { from: "quiet", total: 4, to: { volatile: 1, quiet: 3 } },
        { from: "x" },
      ],
    });
    expect(v.transitions[0].cells.map((c) => [c.id, c.count, c.probability])).toEqual([
      ["volatile", 1, 0.25],
      ["quiet", 3, 0.75],
    ]);
    expect(v.transitions[1].cells).toEqual([]);
  });

  it("builds the timeline from its entries when the series is empty", () => {
    const v = readRegimeResult({
      regimes_over_time: { dates: [], regimes: [] },
      timeline: [{ time: "2024-01-02", regime: "quiet" }, { regime: 3 }],
    });
    expect(v.timeline).toEqual({ dates: ["2024-01-02", "2"], regimes: ["quiet", null] });
  });

  it.each([
    [[1, 3, 3, -2], 1, 3],
    [[null, null], 0, 0],
    [[2, null, 2], 0, 0],
  ])("best and worst of expectancies %j", (exps, best, worst) => {
    const r = rows(exps.map((e, i) => ({ regime: `r${i}`, expectancy: e })));
    const bw = bestWorst(r);
    expect(r.indexOf(bw.best!)).toBe(best);
    expect(r.indexOf(bw.worst!)).toBe(worst);
  });

  it.each([
    [59, "estimated"],
    [60, "ok"],
  ])("%i trades on a window of 20 give %s", (n, level) => {
    expect(regimeQualityItem(readRegimeResult({ n_trades: n, window: 20 })).level).toBe(level);
  });

  it.each([
    [0.75, "rgba(59, 130, 246, 0.75)", true, "75%"],
    [0.5, "rgba(59, 130, 246, 0.5)", false, "50%"],
    [0, "rgba(59, 130, 246, 0)", false, "—"],
    [null, "rgba(59, 130, 246, 0)", false, "—"],
  ])("transition cell of %s", (p, background, light, text) => {
    expect(cellShade(p)).toEqual({ background, light });
    expect(probabilityText(p)).toBe(text);
  });

  it("colours known ids and leaves others to the caller", () => {
    expect(regimeColor("quiet", "#666")).toBe("#6b7280");
    expect(regimeColor("toString", "#666")).toBe("#666");
  });
});

describe("regime narrative", () => {
  it("words the coded summary with the best regime's display name", () => {
    const v = readRegimeResult({
      narrative: "engine text",
      narrative_code: {
        code: "regime.narrative",
        params: { n: 402, window: 20, best: "weak_down", trades: 62 },
      },
    });
    expect(v.narrative).toBe(
      "在按此前 20 笔结果归类的 402 笔交易中，表现最好的状态是**温和回撤**（62 笔）。",
    );
  });

  it("shows an uncoded summary as the engine wrote it", () => {
    expect(readRegimeResult({ narrative: " plain **text** " }).narrative).toBe("plain **text**");
    expect(readRegimeResult({}).narrative).toBe("");
  });
});
