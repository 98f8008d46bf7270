import { afterEach, describe, expect, it } from "vitest";
import { setDefaultCurrency } from "../../lib/format";
import {
  axisText,
  axisTickTexts,
  axisValueText,
  niceTicks,
  plotDomain,
  stepDecimals,
  type AxisKind,
} from "./axisFormat";
import { axisTicks } from "./ValueAxis";

afterEach(() => setDefaultCurrency("USD"));

describe("axis decimals", () => {
  it.each<[number, number]>([
    [500000, 0],
    [1, 0],
    [0.5, 1],
    [0.25, 2],
    [0.1 + 0.2, 1],
    [0.01, 2],
    [0.005, 3],
    [1e-7, 4],
    [0, 0],
    [Number.NaN, 0],
  ])("a step of %d needs %d", (step, decimals) => expect(stepDecimals(step)).toBe(decimals));
});

describe("axis ticks", () => {
  it.each<[string, number[], AxisKind, string, string[]]>([
    // A yen equity of three million reads grouped, without decimals, in the account's currency.
    [
      "yen equity",
      [3_000_000, 3_500_000, 4_000_000],
      "money",
      "JPY",
      ["¥3,000,000", "¥3,500,000", "¥4,000,000"],
    ],
    ["dollar steps below one", [-0.5, 0, 0.5], "money", "USD", ["-$0.50", "$0.00", "$0.50"]],
    [
      "a small drawdown in percent",
      [-0.03, -0.02, -0.01, 0],
      "percent",
      "USD",
      ["-0.03%", "-0.02%", "-0.01%", "0.00%"],
    ],
    ["a win rate as a fraction", [0.4, 0.5, 0.6], "fraction", "USD", ["40%", "50%", "60%"]],
    ["counts", [0, 5, 10], "count", "USD", ["0", "5", "10"]],
    ["a ratio", [-0.5, 0, 0.5, 1], "number", "USD", ["-0.5", "0.0", "0.5", "1.0"]],
    ["large plain numbers grouped", [1000, 2000], "number", "USD", ["1,000", "2,000"]],
  ])("%s", (_, values, kind, currency, texts) => {
    setDefaultCurrency(currency);
    expect(axisTickTexts(values, kind)).toEqual(texts);
  });

  it.each<[number, AxisKind, string]>([
    [3003600, "money", "$3,003,600.00"],
    [-0.0001, "percent", "0.00%"],
    [-0.004, "money", "$0.00"],
    [12.5, "count", "13"],
    [0.555, "fraction", "55.50%"],
  ])("a lone value %d on a %s axis reads %s", (v, kind, text) =>
    expect(axisValueText(v, kind)).toBe(text),
  );

  it("writes nothing for a value that is not a number", () =>
    expect(axisText(Number.NaN, "money", 2)).toBe(""));
});

describe("nice ticks and the drawing's range", () => {
  it.each<[number, number, number[]]>([
    [0, 100, [0, 20, 40, 60, 80, 100]],
    [-0.034, 0, [-0.03, -0.02, -0.01, 0]],
    [2_950_000, 3_010_000, [2_960_000, 2_980_000, 3_000_000]],
    [0.37, 0.62, [0.4, 0.45, 0.5, 0.55, 0.6]],
    [0.37, 0.52, [0.4, 0.45, 0.5]],
    [5, 5, [5]],
    [Number.NaN, 1, []],
  ])("%d to %d", (lo, hi, ticks) => expect(niceTicks(lo, hi)).toEqual(ticks));

  it.each<[number[], { bottom: number; top: number } | null]>([
    [[3, 1, 2], { bottom: 1, top: 3 }],
    [[5, 5], { bottom: 5, top: 6 }],
    [[Number.NaN, 2], { bottom: 2, top: 3 }],
    [[], null],
  ])("%j spans %j", (values, domain) => expect(plotDomain(values)).toEqual(domain));

  it("places each tick where the drawing puts its value", () => {
    const ticks = axisTicks(-0.04, 0, "percent");
    expect(ticks.map((t) => [t.text, t.offsetPct])).toEqual([
      ["-0.04%", 100],
      ["-0.03%", 75],
      ["-0.02%", 50],
      ["-0.01%", 25],
      ["0.00%", 0],
    ]);
  });
});
