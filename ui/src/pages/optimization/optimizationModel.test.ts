import { describe, expect, it } from "vitest";
import {
  canAnalyse,
  correlationText,
  extent,
  kpisText,
  normaliseScatter,
  optFiles,
  overfitCards,
  paramsText,
  plateauView,
  ratingView,
  startChoice,
  surfaceColour,
  surfaceValue,
  ticks,
} from "./optimizationModel";

const t = (key: string, p?: Record<string, unknown>) => (p ? `${key} ${JSON.stringify(p)}` : key);

describe("optimisation files", () => {
  const [file, single, bare] = optFiles({
    items: [
      {
        id: "f1",
        name: "sweep.csv",
        file_path: "/x/sweep.csv",
        n_rows: 40,
        param_columns: ["A", "B", "C", "D"],
        kpi_columns: { profit: "Profit", trades: "Trades" },
      },
      { id: "f2", name: "one.csv", file_path: "/x/one.csv", param_columns: ["A"], kpi_columns: {} },
      { id: "f3", file_path: "/x/bare.xlsx" },
      { name: "no id" },
    ],
  });

  it("lists the first three parameters and the result keys", () => {
    expect(paramsText(file)).toBe("A, B, C");
    expect(kpisText(file)).toBe("profit, trades");
    expect(bare).toMatchObject({ name: "f3", nRows: null, paramColumns: [], kpiColumns: [] });
  });

  it("starts a file on its first columns, Y empty for one parameter, profit without results", () => {
    expect(startChoice(file)).toEqual({ paramX: "A", paramY: "B", kpiField: "profit" });
    expect(startChoice(single)).toEqual({ paramX: "A", paramY: "", kpiField: "profit" });
    expect(canAnalyse(startChoice(bare))).toBe(false);
    expect(canAnalyse({ paramX: "A", paramY: "", kpiField: " " })).toBe(false);
  });
});

describe("scatter answer", () => {
  it("accepts param for x and numeric texts, and drops points without a result", () => {
    const s = normaliseScatter({
      available: true,
      param_x: "A",
      kpi: "profit",
      points: [
        { param: "1.5", kpi: "10" },
        { x: 2, kpi: null },
        { x: 3, kpi: -4 },
      ],
    });
    expect(s.points).toEqual([
      { x: 1.5, kpi: 10 },
      { x: 3, kpi: -4 },
    ]);
    expect(s).toMatchObject({ surface: false, kpiField: "profit", paramX: "A" });
    expect(s.paramY).toBeUndefined();
  });

  it("reads a surface from either key names and keeps finite axis values only", () => {
    const s = normaliseScatter({
      type: "surface_3d",
      x: [1, "x", 2],
      y_vals: [10],
      z: [[5], [null]],
    });
    expect(s).toMatchObject({ surface: true, xVals: [1, 2], yVals: [10] });
    expect(surfaceValue(s.zVals, 0, 0)).toBe(5);
    expect(surfaceValue(s.zVals, 1, 0)).toBeNull();
    expect(surfaceValue(s.zVals, 5, 0)).toBeNull();
  });

  it("widens a zero span to 1 and spaces ticks evenly", () => {
    expect(extent([3, 3])).toEqual({ lo: 3, hi: 3, span: 1 });
    expect(ticks(0, 10, 5)).toEqual([0, 2, 4, 6, 8, 10]);
  });

  it.each<[number | null, string]>([
    [0, "rgba(148,163,184,0.1)"],
    [null, "rgba(148,163,184,0.1)"],
    [10, "rgba(16,185,129,0.750)"],
    [-10, "rgba(244,63,94,0.750)"],
  ])("surface cell %j is %s", (v, colour) => expect(surfaceColour(v, -10, 20)).toBe(colour));
});

describe("plateau and degradation", () => {
  it("shows the top share of the rows and each parameter's median and quartiles", () => {
    const v = plateauView({
      top_pct: 20,
      best_kpi: 123.456,
      threshold_kpi: 50,
      n_top: 3,
      n_total: 0,
      center: { A: 1.5 },
      spread: { A: { p25: 1, p75: 2 }, B: { p25: 5 } },
    });
    expect(v).toMatchObject({ topPct: "20", best: "123.46", match: "3 / 0", ratio: "300.0%" });
    expect(v.params).toEqual([
      { name: "A", center: "1.50", p25: "1.00", p75: "2.00" },
      { name: "B", center: "—", p25: "5.00", p75: "—" },
    ]);
  });

  it.each<[unknown, string]>([
    [0.7, "bad"],
    [0.71, "good"],
    [null, "neutral"],
  ])("retention %j is %s", (ratio, tone) => {
    const card = overfitCards({ degradation_ratio: ratio }, t).find((c) => c.id === "degradation")!;
    expect(card.tone).toBe(tone);
    if (ratio === null)
      expect(card).toMatchObject({ value: "—", hint: "optimization.reason_ratio" });
  });

  it.each<[unknown, unknown, string, string, string]>([
    [undefined, "x", "optimization.rating_none", "", "x"],
    [
      "severe_overfitting",
      "engine",
      "optimization.rating_severe",
      "text-danger",
      "optimization.rating_advice.severe_overfitting",
    ],
    [
      "mild_overfitting",
      "",
      "optimization.rating_mild",
      "text-warning opacity-70",
      "optimization.rating_advice.mild_overfitting",
    ],
    [
      "brand_new_rating",
      "engine advice",
      'optimization.rating_new {"rating":"brand new rating"}',
      "",
      "engine advice",
    ],
  ])("rating %j", (rating, advice, label, className, shown) =>
    expect(ratingView(rating, advice, t)).toEqual({ label, className, advice: shown }),
  );

  it("shows a missing correlation as a dash", () => {
    expect(correlationText({ is_oos_correlation: 0.456 })).toBe("0.46");
    expect(correlationText({ is_oos_correlation: null })).toBe("—");
  });
});
