// @vitest-environment jsdom
import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { afterEach, describe, expect, it, vi } from "vitest";

// The chart library draws on a canvas jsdom lacks: a stand-in counts the fits and lets the test
// change the width of the plot area as the library does once it has measured the price labels.
const chart = vi.hoisted(() => ({
  fits: 0,
  laid: [] as Array<Array<{ time: number; value: number }>>,
  plotSize: [] as Array<(width: number, height: number) => void>,
}));
vi.mock("lightweight-charts", () => ({
  LineSeries: "Line",
  LineStyle: { Dashed: 2 },
  createChart: () => ({
    addSeries: () => ({
      setData: (d: Array<{ time: number; value: number }>) => void chart.laid.push(d),
    }),
    timeScale: () => ({
      fitContent: () => void chart.fits++,
      subscribeSizeChange: (h: (w: number, ht: number) => void) => chart.plotSize.push(h),
      unsubscribeSizeChange: (h: (w: number, ht: number) => void) =>
        (chart.plotSize = chart.plotSize.filter((x) => x !== h)),
    }),
    applyOptions: () => undefined,
    remove: () => undefined,
  }),
}));

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;
const frame = () => new Promise((resolve) => requestAnimationFrame(() => resolve(null)));

let root: Root | null = null;
afterEach(() => {
  act(() => root?.unmount());
  root = null;
});

describe("equity curve chart", () => {
  it("fits its view again when the plot narrows after the data came, unless the user took control", async () => {
    const { EquityCurveChart } = await import("./EquityCurveChart");
    const data = [
      { time: "2025-01-21T10:00:00Z", equity: 8000 },
      { time: "2025-01-22T18:15:48Z", equity: 8464.26 },
    ];
    const el = document.createElement("div");
    document.body.append(el);
    root = createRoot(el);
    await act(async () => root!.render(<EquityCurveChart data={data} />));
    await act(frame);
    expect(chart.fits).toBe(1);
    expect(chart.plotSize).toHaveLength(1);
    // The price scale took the width of the new labels: the plot is 60 px narrower.
    await act(async () => chart.plotSize.forEach((h) => h(940, 370)));
    await act(frame);
    expect(chart.fits).toBe(2);
    await act(async () => chart.plotSize.forEach((h) => h(941, 370)));
    await act(frame);
    expect(chart.fits).toBe(2);
    el.firstElementChild!.dispatchEvent(new Event("pointerdown"));
    await act(async () => chart.plotSize.forEach((h) => h(880, 370)));
    await act(frame);
    expect(chart.fits).toBe(2);
  });

  it("lays out, when bounded, the points the box's pixels show apart, keeping its extremes", async () => {
    const { EquityCurveChart } = await import("./EquityCurveChart");
    const start = Date.UTC(2025, 0, 1);
    // A rising curve with one deep trough and one high peak among 1,000 points.
    const data = Array.from({ length: 1000 }, (_, i) => ({
      time: new Date(start + i * 3_600_000).toISOString(),
      equity: i === 377 ? -500 : i === 611 ? 9000 : 1000 + i,
    }));
    const width = vi.spyOn(HTMLElement.prototype, "clientWidth", "get").mockReturnValue(20);
    const el = document.createElement("div");
    document.body.append(el);
    root = createRoot(el);
    for (const [boundedPoints, most] of [
      [false, 1000],
      [true, 80],
    ] as const) {
      chart.laid = [];
      await act(async () =>
        root!.render(<EquityCurveChart data={data} boundedPoints={boundedPoints} />),
      );
      const shown = chart.laid.at(-1)!;
      expect(shown.length).toBeLessThanOrEqual(most);
      expect(shown.length).toBeGreaterThan(boundedPoints ? 20 : 999);
      const values = shown.map((p) => p.value);
      expect([Math.min(...values), Math.max(...values)]).toEqual([-500, 9000]);
      expect(shown[0].value).toBe(1000);
      expect(shown.at(-1)!.value).toBe(1999);
      expect(shown.every((p, i) => i === 0 || p.time > shown[i - 1].time)).toBe(true);
    }
    width.mockRestore();
  });
});
