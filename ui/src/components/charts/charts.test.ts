import { describe, expect, it } from "vitest";
import { AutoFitController } from "./autoFit";
import {
  arrayExtent,
  arrayMax,
  arrayMin,
  equitySeries,
  histogramBarIndex,
  histogramBars,
  histogramBinLabel,
  NEGATIVE_BAR_COLOR,
  normalizeChartSeries,
  pointsForColumns,
  toChartTime,
  utcSecondMs,
  type ChartPoint,
} from "./chartData";
import { heatCell, heatRow } from "./heatmap";
import { resolveColor } from "./themeColors";

describe("toChartTime", () => {
  it.each([
    [0, 0, 1],
    [-5, 3, 1],
    [4.7, 0, 5],
    ["5", 0, 6],
    ["  ", 2, 3],
    ["not a date", 4, 5],
    ["1970-01-01T00:00:00Z", 9, 1],
    ["2024-03-05T07:00:00Z", 0, 1709622000],
    [new Date("2024-03-05T07:00:00.900Z"), 0, 1709622000],
    [new Date("invalid"), 6, 7],
    [Number.NaN, 2, 3],
    [null, 0, 1],
    [{}, 8, 9],
  ])("%j at %d gives %d", (value, index, want) => expect(toChartTime(value, index)).toBe(want));
});

describe("the engine's time text read without the date parser", () => {
  it.each([
    "1970-01-01T00:00:00Z",
    "2024-02-29T23:59:59Z",
    "2000-02-29T12:00:00Z",
    "2023-12-31T23:59:59Z",
    "2026-06-30T08:05:09Z",
    "9999-12-31T23:59:59Z",
  ])("reads %s as Date.parse does", (text) => {
    expect(utcSecondMs(text)).toBe(Date.parse(text));
  });

  it("reads every hour of a run of days across a leap day as Date.parse does", () => {
    for (let ms = Date.UTC(2024, 1, 27); ms < Date.UTC(2024, 2, 3); ms += 3_599_000) {
      const text = new Date(ms).toISOString().slice(0, 19) + "Z";
      expect(utcSecondMs(text), text).toBe(Date.parse(text));
    }
  });

  it.each([
    ["a month's 31st in a 30-day month", "2024-04-31T00:00:00Z"],
    ["a 29 February outside a leap year", "1900-02-29T00:00:00Z"],
    ["a year before 1970", "1969-12-31T23:59:59Z"],
    ["hour 24", "2024-01-01T24:00:00Z"],
    ["milliseconds", "2024-01-01T00:00:00.000Z"],
    ["no zone", "2024-01-01T00:00:00"],
    ["a space for the T", "2024-01-01 00:00:00Z"],
    ["a letter among the digits", "2024-0a-01T00:00:00Z"],
  ])("leaves %s to the general parser", (_what, text) => {
    expect(utcSecondMs(text)).toBeNull();
    expect(toChartTime(text, 0)).toBe(
      Number.isFinite(Date.parse(text)) ? Math.max(1, Math.floor(Date.parse(text) / 1000)) : 1,
    );
  });
});

describe("normalizeChartSeries", () => {
  it("keeps the last row of a shared time once, drops non-finite values and sorts", () => {
    const rows = [
      { t: "2024-01-02T00:00:00Z", v: 1 },
      { t: "2024-01-01T00:00:00Z", v: "2" },
      { t: "2024-01-02T00:00:00Z", v: 3 },
      { t: "2024-01-02T00:00:00Z", v: 4 },
      { t: "2024-01-03T00:00:00Z", v: null },
      { t: "2024-01-04T00:00:00Z", v: "x" },
    ];
    expect(
      normalizeChartSeries(
        rows,
        (r) => r.t,
        (r) => r.v,
      ),
    ).toEqual([
      { time: 1704067200, value: 2 },
      { time: 1704153600, value: 4 },
    ]);
    expect(
      normalizeChartSeries(
        undefined,
        () => 0,
        () => 0,
      ),
    ).toEqual([]);
  });

  it("keeps the deepest row of a shared time for a trough curve", () => {
    // Trades closing in one second: the trough at -2.59 must not vanish behind the recovery.
    const rows = [
      { t: "2024-01-02T10:00:00Z", v: -0.4 },
      { t: "2024-01-02T10:00:00Z", v: -2.59 },
      { t: "2024-01-02T10:00:00Z", v: 0 },
      { t: "2024-01-02T11:00:00Z", v: -0.6 },
    ];
    expect(
      normalizeChartSeries(
        rows,
        (r) => r.t,
        (r) => r.v,
        "min",
      ),
    ).toEqual([
      { time: 1704189600, value: -2.59 },
      { time: 1704193200, value: -0.6 },
    ]);
  });
});

describe("points for a line of so many columns", () => {
  const wave = (n: number): ChartPoint[] =>
    Array.from({ length: n }, (_, i) => ({ time: i + 1, value: Math.sin(i / 7) * 100 + (i % 5) }));
  // A lone spike and a lone trough between flat stretches, each alone in its column.
  const spikes = Array.from({ length: 5000 }, (_, i) => ({
    time: i + 1,
    value: i === 1234 ? 900 : i === 3777 ? -900 : 1,
  }));

  it.each<[string, ChartPoint[], number]>([
    ["a wave over 37 columns", wave(10_000), 37],
    ["a wave over 1000 columns", wave(50_000), 1000],
    ["a spike and a trough", spikes, 50],
    ["barely more than four points a column", wave(401), 100],
  ])("%s: each column keeps its first, lowest, highest and last point", (_, points, columns) => {
    const kept = pointsForColumns(points, columns);
    expect(kept.length).toBeLessThanOrEqual(4 * columns);
    expect(kept.length).toBeLessThan(points.length);
    // Kept in order, every one a point of the series as it was.
    expect(kept.every((p, i) => i === 0 || p.time > kept[i - 1].time)).toBe(true);
    const at = new Set(kept);
    expect(kept.every((p) => points.includes(p))).toBe(true);
    for (let c = 0; c < columns; c++) {
      const run = points.slice(
        Math.floor((c * points.length) / columns),
        Math.floor(((c + 1) * points.length) / columns),
      );
      const values = run.map((p) => p.value);
      const inColumn = run.filter((p) => at.has(p));
      expect(inColumn[0]).toBe(run[0]);
      expect(inColumn.at(-1)).toBe(run.at(-1));
      expect(Math.min(...inColumn.map((p) => p.value))).toBe(Math.min(...values));
      expect(Math.max(...inColumn.map((p) => p.value))).toBe(Math.max(...values));
    }
  });

  it.each<[string, number, number]>([
    ["at most four points a column", 400, 100],
    ["no width known yet", 5000, 0],
    ["an empty series", 0, 10],
  ])("leaves the series whole with %s", (_, n, columns) => {
    const points = wave(n);
    expect(pointsForColumns(points, columns)).toBe(points);
  });
});

describe("array extremes", () => {
  it("walks once and ignores non-numbers", () => {
    expect(arrayMin([3, 1, 2])).toBe(1);
    expect(arrayMax([3, 1, 2])).toBe(3);
    expect(arrayExtent([3, "9", 1, null, 2])).toEqual([1, 3]);
    expect(arrayMin([], 0)).toBe(0);
    expect(arrayMax([], 0)).toBe(0);
    expect(arrayExtent([], [0, 1])).toEqual([0, 1]);
    expect(arrayMin(["a", null], 0)).toBe(Number.POSITIVE_INFINITY);
    expect(arrayMax([Number.NaN], 0)).toBe(Number.NEGATIVE_INFINITY);
    const big = Float64Array.from({ length: 300_000 }, (_, i) => i);
    expect(arrayExtent(big)).toEqual([0, 299_999]);
  });
});

describe("histogram bars", () => {
  it("colours negative bins red and orders bars by consecutive days", () => {
    const bars = histogramBars([-2, -1, 0, 1], [5, 6, 7, 8], "#123456");
    expect(bars.map((b) => b.color)).toEqual([
      NEGATIVE_BAR_COLOR,
      NEGATIVE_BAR_COLOR,
      "#123456",
      "#123456",
    ]);
    expect(bars.map((b) => b.time)).toEqual([
      "2020-01-01",
      "2020-01-02",
      "2020-01-03",
      "2020-01-04",
    ]);
    expect(bars.map((b) => b.value)).toEqual([5, 6, 7, 8]);
    expect(histogramBars([1], [undefined], "#fff")).toEqual([{ time: "2020-01-01" }]);
  });
});

describe("histogram axis", () => {
  it.each<[string, unknown, number | null]>([
    ["day text", "2020-01-03", 2],
    ["business day", { year: 2020, month: 1, day: 4 }, 3],
    ["seconds", Date.UTC(2020, 0, 2) / 1000, 1],
    ["before the first bar", "2019-12-31", null],
    ["not a time", "bin", null],
  ])("bar index of a %s", (_, time, index) => expect(histogramBarIndex(time)).toBe(index));

  it.each<[string, number[], unknown, string]>([
    ["money bins, grouped, whole", [-1250, 0, 1250, 2500], "2020-01-04", "2,500"],
    ["a negative bin", [-1250, 0, 1250], "2020-01-01", "-1,250"],
    ["half-unit steps keep one decimal", [0.5, 1, 1.5], "2020-01-03", "1.5"],
    ["fine steps keep their decimals", [0.12, 0.13], "2020-01-02", "0.13"],
    ["past the last bin", [1, 2], "2020-01-05", ""],
  ])("%s", (_, bins, time, label) => expect(histogramBinLabel(bins, time)).toBe(label));

  it("labels the very bars it draws", () => {
    const bins = [-10, 0, 10];
    const bars = histogramBars(bins, [1, 2, 3], "#000");
    expect(bars.map((b) => histogramBinLabel(bins, b.time))).toEqual(["-10", "0", "10"]);
  });
});

describe("equity series", () => {
  const pts = [
    { time: "2024-01-01T00:00:00Z", equity: 100 },
    { time: "2024-01-01T00:00:00Z", equity: 110 },
    { time: "2023-12-31T00:00:00Z", equity: 90 },
    { time: "bad", equity: 1 },
    { time: "2024-01-02T00:00:00Z", equity: Number.NaN },
  ];
  it("shows the later of two points at one moment, sorted", () => {
    expect(equitySeries(pts, false)).toEqual([
      { time: 1703980800, value: 90 },
      { time: 1704067200, value: 110 },
    ]);
  });
  it("spaces points by position in sequence mode", () => {
    expect(equitySeries(pts, true).map((p) => p.time)).toEqual([1, 2, 3, 4]);
  });
});

describe("auto fit", () => {
  it("refits for changes over 1 px with data, unless the user took control", () => {
    const c = new AutoFitController(500);
    expect(c.resize(520)).toBe(false); // no data yet
    c.setHasData(true);
    expect(c.resize(521)).toBe(false);
    expect(c.resize(523)).toBe(true);
    c.markUserControlled();
    expect(c.resize(600)).toBe(false);
    c.setHasData(true);
    expect(c.resize(610)).toBe(true);
    expect(new AutoFitController(0).width).toBe(1);
  });
});

describe("colour references", () => {
  const vars: Record<string, string> = { "--accent": "#2458d8" };
  const read = (n: string) => vars[n] ?? "";
  it.each([
    ["var(--accent)", "#2458d8"],
    ["var(--missing, #ff0000)", "#ff0000"],
    ["var(--missing)", "#3b82f6"],
    ["#abcdef", "#abcdef"],
    ["rgba(1, 2, 3, 0.5)", "rgba(1, 2, 3, 0.5)"],
  ])("%s", (color, want) => expect(resolveColor(color, read)).toBe(want));
});

describe("monthly heatmap cells", () => {
  it("leaves months without results blank and signs the returns", () => {
    const { months, ytd } = heatRow({
      year: 2024,
      cells: [
        { month: 1, pnl: 120.5, return_pct: 1.234 },
        { month: 2, pnl: -50, return_pct: -0.56 },
        { month: 4, pnl: 0, return_pct: 0 },
        { month: 5, pnl: 0, return_pct: 0.4 },
      ],
      year_pnl: 70.5,
      year_return_pct: 0.7,
    });
    // March has no cell and April only the engine's zero filler: both blank.
    expect(months.map((c) => c.text).slice(0, 5)).toEqual(["+1.2%", "-0.6%", "", "", "+0.4%"]);
    expect(months.map((c) => c.tone).slice(0, 5)).toEqual([
      "positive",
      "negative",
      "missing",
      "missing",
      "zero",
    ]);
    expect(months[0].title).toBe("$120.50 (1.2%)");
    expect(months[11].text).toBe("");
    expect(ytd).toMatchObject({ text: "+0.7%", tone: "positive" });
    expect(heatCell(5, null)).toEqual({ text: "—", tone: "missing" });
  });
});
