// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { t } from "../../i18n";
import {
  causalKpis,
  causalParams,
  chooseModel,
  coverageTiles,
  derived,
  enabledLists,
  INITIAL_CONTROLS,
  qualityItems,
  traceRows,
} from "./causalModel";

describe("causal sizing controls", () => {
  it("optimal-f makes the history rolling and kelly keeps it", () => {
    const optimal = chooseModel(INITIAL_CONTROLS, "optimal_f");
    expect(optimal.mode).toBe("rolling");
    expect(enabledLists(optimal).window).toBe(true);
    expect(chooseModel(optimal, "kelly").mode).toBe("rolling");
  });

  it.each([
    [
      "kelly",
      "expanding",
      {
        minHistory: true,
        window: false,
        maxRisk: true,
        kellyMult: true,
        fixedRisk: false,
        fallback: false,
      },
    ],
    [
      "kelly",
      "rolling",
      {
        minHistory: true,
        window: true,
        maxRisk: true,
        kellyMult: true,
        fixedRisk: false,
        fallback: false,
      },
    ],
    [
      "optimal_f",
      "rolling",
      {
        minHistory: true,
        window: true,
        maxRisk: true,
        kellyMult: false,
        fixedRisk: false,
        fallback: false,
      },
    ],
    [
      "fixed_fractional",
      "rolling",
      {
        minHistory: false,
        window: false,
        maxRisk: false,
        kellyMult: false,
        fixedRisk: true,
        fallback: true,
      },
    ],
  ] as const)("%s in %s mode enables its lists", (model, mode, lists) => {
    expect(enabledLists({ ...INITIAL_CONTROLS, model, mode })).toEqual(lists);
  });

  it("a disabled list still sends its value and max lots is left to the command", () => {
    const sent = causalParams(
      { accountId: "a1" },
      { ...INITIAL_CONTROLS, model: "fixed_fractional" },
      5000,
    );
    expect(sent).toEqual({
      accountId: "a1",
      model: "fixed_fractional",
      mode: "expanding",
      initialBalance: 5000,
      minHistory: 20,
      window: 100,
      minLots: 0.01,
      maxRiskPct: 5,
      fractionMult: 0.5,
      riskPct: 1,
      fallbackSlPips: 50,
    });
    expect("maxLots" in sent).toBe(false);
  });
});

describe("causal sizing figures", () => {
  it("derives warm-ups, the average risk and the sources from the trace when the replay gives none", () => {
    const d = derived({
      trace: [
        { warmup: true, applied_fraction: 0.01, risk_source: "actual_stop" },
        { warmup: false, applied_fraction: 0.03, risk_source: "actual_stop" },
        { warmup: "yes", applied_fraction: null, risk_source: 7 },
      ],
    });
    expect(d.warmups).toBe(1);
    expect(d.avgFraction).toBeCloseTo(0.02, 12);
    expect(d.sources).toEqual([
      ["actual_stop", 2],
      ["unknown", 1],
    ]);
    expect(derived({ trace: [] }).sources).toEqual([]);
    expect(
      derived({ risk_source_counts: { a: 3, b: "x" }, trace: [{ risk_source: "z" }] }).sources,
    ).toEqual([["a", 3]]);
  });

  it("shows missing figures as dashes and counts a missing return as not negative", () => {
    const kpis = causalKpis({ replay: { max_drawdown_pct: 25 } }, "USD", t);
    expect(kpis.map((x) => [x.id, x.value, x.tone])).toEqual([
      ["final_equity", "—", "info"],
      ["return_pct", "—", "good"],
      ["max_drawdown", "25.0%", "warn"],
      ["avg_lots", "—", "neutral"],
    ]);
    const ruined = qualityItems({ replay: { ruined: true, trade_count: 12 } }, t);
    expect(ruined.find((c) => c.id === "ruined")?.tone).toBe("warn");
    expect(ruined.find((c) => c.id === "trades")?.value).toBe("12");
  });

  it("takes the top-level coverage first, shares over the total, none without members", () => {
    const tiles = coverageTiles(
      {
        stop_risk_coverage: { total_count: 4, actual_count: 3, fallback_count: 1 },
        replay: { stop_risk_coverage: { total_count: 9 } },
      },
      t,
    )!;
    expect(tiles.map((x) => [x.id, x.count, x.share])).toEqual([
      ["actual", "3", "75.0%"],
      ["fallback", "1", "25.0%"],
      ["unavailable", "—", "—"],
      ["legacy", "—", "—"],
    ]);
    expect(coverageTiles({ replay: {} }, t)).toBeNull();
    expect(
      coverageTiles({ replay: { stop_risk_coverage: { total_count: 0, actual_count: 0 } } }, t)![0]
        .share,
    ).toBe("—");
  });

  it("lists the last 12 decisions in trace order", () => {
    const trace = Array.from({ length: 15 }, (_, i) => ({ index: i, profit: i % 2 ? -1 : 1 }));
    const rows = traceRows({ replay: { trace } }, "USD");
    expect(rows.map((r) => r.index)).toEqual([
      "3",
      "4",
      "5",
      "6",
      "7",
      "8",
      "9",
      "10",
      "11",
      "12",
      "13",
      "14",
    ]);
    expect(rows[0].profitGood).toBe(false);
    expect(rows[0].source).toBe("—");
  });
});
