import i18next from "i18next";
import { beforeAll, describe, expect, it } from "vitest";
import { t } from "../../i18n";
import {
  moneyTone,
  readAttributionResult,
  waterfallRows,
  waterfallAxis,
  type Step,
} from "./attributionModel";

beforeAll(async () => {
  t("common.empty"); // initialises the tables
  await i18next.changeLanguage("en");
});

const step = (type: Step["type"], value: number | null, label = type): Step => ({
  label,
  type,
  value,
});

describe("waterfall", () => {
  it("walks start 100, +30, −50, end 80: each delta floats from the level it starts at", () => {
    const steps = [step("start", 100), step("delta", 30), step("delta", -50), step("end", 80)];
    expect(waterfallAxis(steps)).toEqual({ low: 0, high: 130 });
    const rows = waterfallRows(steps);
    expect(rows.map((r) => [r.left, r.width, r.text, r.side, r.barClass])).toEqual([
      [0, 76.92, "100", "→ 100", "bg-accent/40"],
      [76.92, 23.08, "+30", "(cumulative 130)", "bg-green-500/60"],
      [61.54, 38.46, "-50", "(cumulative 80)", "bg-red-500/60"],
      [0, 61.54, "80", "→ 80", "bg-accent/40"],
    ]);
  });

  it("reaches the net profit: the last delta's level is the end's value", () => {
    const steps = [
      step("start", 2443.4),
      step("delta", 120.4),
      step("delta", -80),
      step("delta", -646.79),
      step("delta", -13),
      step("end", 1823),
    ];
    const sides = waterfallRows(steps).map((r) => r.side);
    expect(sides).toEqual([
      "→ 2,443",
      "(cumulative 2,564)",
      "(cumulative 2,484)",
      "(cumulative 1,837)",
      "(cumulative 1,824)",
      "→ 1,823",
    ]);
  });

  it("draws levels below zero to the left of the zero line", () => {
    const rows = waterfallRows([step("start", 50), step("delta", -150), step("end", -100)]);
    expect(rows.map((r) => [r.left, r.width])).toEqual([
      [66.67, 33.33],
      [0, 100],
      [0, 66.67],
    ]);
  });

  it.each<[string, Step[], { low: number; high: number }]>([
    ["no steps", [], { low: 0, high: 1 }],
    ["small values", [step("start", 0.2), step("delta", 0.3)], { low: 0, high: 1 }],
    [
      "a running level beyond the ends",
      [step("start", 10), step("delta", 40), step("delta", 40)],
      { low: 0, high: 90 },
    ],
    ["a missing value", [step("start", null), step("delta", 5)], { low: 0, high: 5 }],
    ["a step of another type", [step("other", -300), step("end", 20)], { low: -300, high: 20 }],
  ])("axis with %s", (_, steps, axis) => expect(waterfallAxis(steps)).toEqual(axis));

  it("moves the level only by deltas, and shows a missing value as —", () => {
    const rows = waterfallRows([step("other", 4), step("delta", null), step("delta", 4)]);
    expect(rows.map((r) => [r.text, r.side, r.width])).toEqual([
      ["+4", "→ 4", 100],
      ["—", "(cumulative 0)", 0],
      ["+4", "(cumulative 4)", 100],
    ]);
  });
});

describe("reading the attribution", () => {
  const result = {
    available: true,
    net_profit: -120,
    factors: { timing_usd: 10, selection_usd: -40, sizing_usd: null, execution_usd: -90 },
    factor_pct: { timing_pct: 1500, selection_pct: -33.3, sizing_pct: null },
    narrative: "净利润 **-120.00**",
    narrative_code: {
      code: "attribution.narrative",
      params: { n: 7, net: -120, factor: "execution", value: -90, base: 0 },
    },
    waterfall: [
      { key: "base", label: "基础优势", type: "start", value: 0 },
      { label: "Custom", type: "delta", value: 5 },
    ],
    decomposition: {
      by_session: [{ session: "london", trades: 3, weight: 0.43, pnl: 5, pnl_per_trade: 1.67 }],
      by_symbol: Array.from({ length: 12 }, (_, i) => ({ symbol: `S${i}`, trades: 1 })),
      by_size_bucket: [
        { size_bucket: "small", trades: 2 },
        { size_bucket: "medium", trades: 2, avg_lots: 0.5 },
        { size_bucket: "huge", trades: 3 },
      ],
    },
  };

  it("keeps every figure the engine gives and nothing else", () => {
    const v = readAttributionResult(result);
    expect(v.netProfit).toBe(-120);
    expect(v.factors).toEqual([
      { id: "timing", value: 10, pct: 1500 },
      { id: "selection", value: -40, pct: -33.3 },
      { id: "sizing", value: null, pct: null },
      { id: "execution", value: -90, pct: null },
    ]);
    expect(v.buckets.map((b) => [b.name, b.avgLots])).toEqual([
      ["Small", null],
      ["Medium", 0.5],
      ["Large", null],
    ]);
    expect(v.sessions[0]).toMatchObject({ name: "London", share: 0.43, pnl: 5 });
  });

  it("shows the first ten symbols only", () => {
    const v = readAttributionResult(result);
    expect(v.symbols.map((s) => s.name)).toEqual(Array.from({ length: 10 }, (_, i) => `S${i}`));
  });

  it("names the steps and the summary in the reader's words", () => {
    const v = readAttributionResult(result);
    expect(v.steps.map((s) => s.label)).toEqual(["Base edge", "Custom"]);
    expect(v.narrative).toBe(
      "Net profit **-$120** over 7 trades; the largest factor is **Cost** (-$90), against a base edge of $0.",
    );
    expect(readAttributionResult({ narrative: "as **is**" }).narrative).toBe("as **is**");
  });

  it.each([
    [0, "good"],
    [3, "good"],
    [-0.01, "bad"],
    [null, "neutral"],
  ] as const)("money %s has tone %s", (v, tone) => expect(moneyTone(v)).toBe(tone));
});
