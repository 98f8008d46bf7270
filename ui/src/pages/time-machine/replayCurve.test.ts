import { describe, expect, it } from "vitest";
import { normalizeChartSeries, pointsForColumns } from "../../components/charts/chartData";
import type { ReplayTrade } from "./replayModel";
import {
  equityPoints,
  futureDrawn,
  reachedDrawn,
  replayCurve,
  runningSeries,
  splitAt,
} from "./formerReplay.testing";

// A seeded draw, so that a failing case can be read again.
function draws(seed: number) {
  let s = seed >>> 0;
  return () => {
    s = (Math.imul(s, 1664525) + 1013904223) >>> 0;
    return s / 2 ** 32;
  };
}

// Trades closing in order, several often in one second, with repeated and zero results so that
// equal extremes and flat runs occur.
function history(n: number, seed: number): ReplayTrade[] {
  const r = draws(seed);
  let ms = Date.UTC(2024, 0, 2, 9);
  return Array.from({ length: n }, (_, i) => {
    ms += r() < 0.4 ? 0 : Math.floor(r() * 5000);
    const profit = r() < 0.2 ? 0 : Math.round((r() - 0.45) * 20) * 5;
    return { id: i, index: i, close_time_utc: new Date(ms).toISOString(), profit_net: profit };
  });
}

// What the chart draws from every trade: the page's former reading.
function drawnFromRows(trades: ReplayTrade[], balance: number, k: number, columns: number) {
  const { reached, future } = splitAt(equityPoints(trades, runningSeries(trades, balance)), k);
  const draw = (rows: typeof reached) =>
    pointsForColumns(
      normalizeChartSeries(
        rows,
        (p) => p.time,
        (p) => p.value,
      ),
      columns,
    );
  return { reached: draw(reached), future: draw(future) };
}

describe("the replay curve drawn per pixel column", () => {
  const cases = [
    { n: 1, columns: 10, seed: 1 },
    { n: 7, columns: 1, seed: 2 },
    { n: 40, columns: 10, seed: 3 }, // exactly four points a column: nothing dropped
    { n: 41, columns: 10, seed: 4 },
    { n: 600, columns: 13, seed: 5 },
    { n: 3000, columns: 97, seed: 6 },
    { n: 3000, columns: 0, seed: 7 }, // no box yet: every point
  ];
  it.each(cases)("matches the drawing from every trade: $n trades, $columns columns", (c) => {
    const trades = history(c.n, c.seed);
    const series = runningSeries(trades, 10_000);
    const curve = replayCurve(trades, series);
    expect(curve).not.toBeNull();
    const r = draws(c.seed + 100);
    const positions = [
      0,
      c.n - 1,
      Math.floor(c.n / 2),
      ...Array.from({ length: 25 }, () => Math.floor(r() * c.n)),
    ];
    for (const k of positions) {
      const want = drawnFromRows(trades, 10_000, k, c.columns);
      expect(reachedDrawn(curve!, k, c.columns), `reached at ${k}`).toEqual(want.reached);
      expect(futureDrawn(curve!, k, c.columns), `future at ${k}`).toEqual(want.future);
    }
  });

  it("keeps every column's lowest and highest equity however many trades fall in it", () => {
    const trades = history(20_000, 9);
    const series = runningSeries(trades, 10_000);
    const drawn = reachedDrawn(replayCurve(trades, series)!, trades.length - 1, 50);
    expect(drawn.length).toBeLessThanOrEqual(200);
    const values = drawn.map((p) => p.value);
    expect(Math.min(...values)).toBe(Math.min(...series.equity));
    expect(Math.max(...values)).toBe(Math.max(...series.equity));
  });

  it("an empty history draws nothing", () => {
    const curve = replayCurve([], runningSeries([], 10_000))!;
    expect(reachedDrawn(curve, 0, 100)).toEqual([]);
    expect(futureDrawn(curve, 0, 100)).toEqual([]);
  });

  const general: { what: string; trades: ReplayTrade[] }[] = [
    {
      what: "a time that does not read as a moment",
      trades: [
        { id: 0, close_time_utc: "2024-01-02T09:00:00Z", profit_net: 5 },
        { id: 1, close_time_utc: "", profit_net: 5 },
      ],
    },
    {
      what: "times out of order",
      trades: [
        { id: 0, close_time_utc: "2024-01-02T09:00:05Z", profit_net: 5 },
        { id: 1, close_time_utc: "2024-01-02T09:00:00Z", profit_net: 5 },
      ],
    },
  ];
  it.each(general)("leaves $what to the chart's general reading", ({ trades }) => {
    expect(replayCurve(trades, runningSeries(trades, 10_000))).toBeNull();
  });
});
