import { describe, expect, it } from "vitest";
import type { ReplayTrade } from "./replayModel";
import {
  futureDrawn,
  reachedDrawn,
  replayCurve,
  runningSeries,
  snapshotAt,
} from "./formerReplay.testing";
import {
  VIEW_WINDOW,
  emptyFigures,
  futurePart,
  heldAt,
  reachedPart,
  snapshotOf,
  takeWindow,
  viewCurve,
  windowToAsk,
} from "./replayView";
import { replayViewOf } from "./replayView.testing";

// Trades closing in order, runs of them in one second, flat and repeated results, and a deep
// loss taking the equity below zero.
function history(n: number, seed: number): ReplayTrade[] {
  let s = seed >>> 0;
  const r = () => ((s = (Math.imul(s, 1664525) + 1013904223) >>> 0), s / 2 ** 32);
  let ms = Date.UTC(2024, 0, 2, 9);
  return Array.from({ length: n }, (_, i) => {
    ms += r() < 0.4 ? 0 : Math.floor(r() * 5000) * 1000;
    const profit = i === Math.floor(n / 2) ? -20_000 : Math.round((r() - 0.45) * 20) * 5;
    return {
      id: i,
      index: i,
      close_time_utc: new Date(ms).toISOString().replace(".000Z", "Z"),
      profit_net: r() < 0.1 ? 0 : profit,
    };
  });
}

// The view read window by window, as the page reads it.
function readView(list: ReplayTrade[], balance: number, columns: number) {
  const first = replayViewOf(list, { balance, columns, from: -VIEW_WINDOW, to: -1 });
  const f = emptyFigures(first.count, balance);
  takeWindow(f, first.window);
  for (let from = 0; from < f.count; from += VIEW_WINDOW)
    takeWindow(f, replayViewOf(list, { balance, from, to: from + VIEW_WINDOW - 1 }).window);
  return { f, curve: viewCurve(first, columns, balance)! };
}

describe("the bounded view against the reading of every trade", () => {
  const cases = [
    { n: 1, columns: 10, balance: 5000, seed: 1 },
    { n: 2, columns: 1, balance: 10_000, seed: 2 },
    { n: 600, columns: 13, balance: 10_000, seed: 3 },
    { n: 1300, columns: 500, balance: 0.5, seed: 4 }, // the whole curve fits the columns
    { n: 3000, columns: 97, balance: 25_000, seed: 5 },
  ];
  it.each(cases)("shows the same figures at every position: $n trades", (c) => {
    const list = history(c.n, c.seed);
    const s = runningSeries(list, c.balance);
    const { f } = readView(list, c.balance, c.columns);
    for (let k = 0; k < c.n; k++) {
      const old = snapshotAt(list, s, k)!;
      const now = snapshotOf(f, k)!;
      expect(now).toEqual({
        ...old,
        recent: old.recent.map((t) => ({ ...t, id: t.index })),
      });
    }
  });

  it.each(cases)(
    "draws the curve as before at both ends, and everywhere when it fits: $n trades, $columns columns",
    (c) => {
      const list = history(c.n, c.seed);
      const old = replayCurve(list, runningSeries(list, c.balance))!;
      const { f, curve } = readView(list, c.balance, c.columns);
      const fits = old.times.length <= 4 * c.columns;
      // Both ends, and where it fits, 40 positions spread between them.
      const between = fits ? Array.from({ length: 40 }, (_, i) => Math.floor((i * c.n) / 40)) : [];
      for (const k of [0, c.n - 1, ...between]) {
        expect(reachedPart(curve, f, k, c.columns)).toEqual(reachedDrawn(old, k, c.columns));
        expect(futurePart(curve, f, k, c.columns)).toEqual(futureDrawn(old, k, c.columns));
      }
    },
  );

  it("keeps each part's extremes of the whole history's columns between the ends", () => {
    const list = history(3000, 9);
    const { f, curve } = readView(list, 10_000, 50);
    const values = curve.points.map((p) => p.value);
    const lowest = Math.min(...values);
    const highest = Math.max(...values);
    for (const k of [1, 700, 1500, 2998]) {
      const both = [...reachedPart(curve, f, k, 50), ...futurePart(curve, f, k, 50)];
      expect(Math.min(...both.map((p) => p.value))).toBe(lowest);
      expect(Math.max(...both.map((p) => p.value))).toBe(highest);
    }
  });
});

describe("the windows the page asks for", () => {
  it("asks for the position, its recent trades and a margin each side, then nothing", () => {
    const f = emptyFigures(2000, 100);
    const asked = new Uint8Array(2000);
    expect(heldAt(f, 1999)).toBe(false);
    const want = windowToAsk(f, asked, 1000)!;
    expect(want.from).toBeLessThanOrEqual(1000 - 64);
    expect(want.to).toBeGreaterThanOrEqual(1000 + 64);
    expect(want.to - want.from + 1).toBe(VIEW_WINDOW);
    asked.fill(1, want.from, want.to + 1);
    expect(windowToAsk(f, asked, 1000)).toBeNull();
    expect(windowToAsk(f, asked, 1999)).toEqual({ from: 2000 - VIEW_WINDOW, to: 1999 });
    expect(windowToAsk(emptyFigures(3, 1), new Uint8Array(3), 2)).toEqual({ from: 0, to: 2 });
  });
});
