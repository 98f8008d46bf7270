// @vitest-environment jsdom
import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { afterEach, describe, expect, it, vi } from "vitest";

// The chart library draws on a canvas jsdom lacks: a stand-in records the series it is given.
const titles: string[][] = [];
vi.mock("lightweight-charts", () => ({
  LineSeries: "Line",
  LineStyle: { Dashed: 2 },
  createChart: () => {
    let current: string[] = [];
    return {
      addSeries: (_kind: unknown, options: { title: string }) => {
        current.push(options.title);
        return { setData: () => undefined };
      },
      removeSeries: () => {
        current = [];
      },
      timeScale: () => ({
        fitContent: () => {
          titles.push([...current]);
          current = [];
        },
      }),
      applyOptions: () => undefined,
      remove: () => undefined,
    };
  },
}));

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let root: Root | null = null;
afterEach(() => {
  act(() => root?.unmount());
  root = null;
});

describe("multi-line chart", () => {
  it("draws its series titles in Traditional characters once the page converts to them", async () => {
    const { MultiLineChart } = await import("./MultiLineChart");
    const { startTraditionalConversion } = await import("../../i18n/zhHant");
    const series = [
      { label: "未来轨迹 (灰)", color: "#999", data: [{ time: 0, value: 1 }] },
      { label: "当前进度", color: "#00f", data: [{ time: 0, value: 1 }] },
    ];
    const el = document.createElement("div");
    document.body.append(el);
    root = createRoot(el);
    await act(async () => root!.render(<MultiLineChart series={series} />));
    expect(titles.at(-1)).toEqual(["未来轨迹 (灰)", "当前进度"]);
    await act(async () => startTraditionalConversion());
    expect(titles.at(-1)).toEqual(["未來軌跡 (灰)", "當前進度"]);
  });
});
