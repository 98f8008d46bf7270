import { describe, expect, it } from "vitest";
import {
  availableTests,
  baselineCards,
  deltaView,
  distributionRows,
  fieldNumber,
  reversalText,
  ROBUSTNESS_DEFAULTS,
  testTitle,
} from "./robustnessModel";

const t = (key: string, p?: Record<string, unknown>) => (p ? `${key} ${JSON.stringify(p)}` : key);

describe("robustness fields", () => {
  it.each<[string, number]>([
    ["", 0],
    ["  ", 0],
    ["abc", 0],
    ["2.5", 2.5],
    ["-1", -1],
    ["1e2", 100],
  ])("%j reads as %d", (text, v) => expect(fieldNumber(text)).toBe(v));

  it("titles use the typed values, the skip share as a whole percentage", () => {
    const inputs = { ...ROBUSTNESS_DEFAULTS, skipPct: 0.125 };
    expect(testTitle("skip_random", inputs, t)).toBe('robustness.skip_title {"pct":"13"}');
    expect(testTitle("spread_mult", inputs, t)).toBe('robustness.spread_title {"mult":1.5}');
  });
});

describe("robustness result", () => {
  it("shows each baseline figure the engine gave and a reason for each it did not", () => {
    const cards = baselineCards(
      {
        baseline: { net_profit: -12.5, win_rate: 55.55, max_drawdown_pct: 3, profit_factor: null },
      },
      t,
    );
    const by = Object.fromEntries(cards.map((c) => [c.id, c]));
    expect(by.net_profit.value).toBe("-$12.50");
    expect(by.win_rate.value).toBe("55.6%");
    expect(by.max_drawdown_pct).toMatchObject({ value: "3.00%", tone: "bad" });
    expect(by.profit_factor).toMatchObject({ value: "—", hint: "robustness.reason_pf" });
    expect(by.sharpe).toMatchObject({ value: "—", hint: "robustness.reason_missing" });
  });

  it("lists distribution rows in fixed order and leaves out those the engine lacks", () => {
    const rows = distributionRows(
      {
        metrics: {
          sharpe: { mean: 0.1, p5: -0.2, p95: 0.3 },
          net_profit: { mean: 1 },
          max_drawdown_pct: { mean: 20, p5: 10, p95: 35 },
        },
      },
      t,
    );
    expect(rows.map((r) => r.id)).toEqual(["net_profit", "max_drawdown_pct", "sharpe"]);
    expect(rows[0]).toMatchObject({ mean: "1.00", worse: "—", better: "—" });
    // The deeper drawdown is the worse one; for the other figures the lower value is.
    expect(rows[1]).toMatchObject({ worse: "35.00", better: "10.00" });
    expect(rows[2]).toMatchObject({ worse: "-0.20", better: "0.30" });
  });

  it.each<[unknown, string, boolean | null]>([
    [0, "+0.00", true],
    [-3.456, "-3.46", false],
    [12, "+12.00", true],
    [null, "—", null],
  ])("delta %j reads %s", (delta, text, good) =>
    expect(deltaView({ net_profit: 10 }, {}, delta)).toMatchObject({
      base: "$10.00",
      stressed: "—",
      delta: text,
      good,
    }),
  );

  it("signs the reversal change and keeps only the tests the engine could run", () => {
    expect(reversalText({ delta_max_drawdown_pct: 0 })).toBe("+0.00%");
    expect(reversalText({})).toBe("—");
    const tests = availableTests({
      tests: {
        order_reversal: { available: true },
        slippage: { available: false },
        skip_random: { available: true },
      },
    });
    expect(tests.map(([id]) => id)).toEqual(["skip_random", "order_reversal"]);
  });
});
