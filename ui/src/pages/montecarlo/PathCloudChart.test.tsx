// @vitest-environment jsdom
import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { afterEach, beforeAll, describe, expect, it } from "vitest";
import { computeBands } from "./pathBands";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

// jsdom has no canvas: a stand-in context records the texts drawn, and boxes get a width.
let drawn: string[] = [];
beforeAll(() => {
  const ctx = new Proxy(
    {},
    {
      get: (_, name) =>
        name === "fillText"
          ? (text: string) => drawn.push(text)
          : name === "createLinearGradient"
            ? () => ({ addColorStop: () => undefined })
            : () => undefined,
      set: () => true,
    },
  );
  HTMLCanvasElement.prototype.getContext = (() => ctx) as never;
  Object.defineProperty(HTMLElement.prototype, "clientWidth", {
    configurable: true,
    get: () => 600,
  });
});

let root: Root | null = null;
afterEach(() => {
  act(() => root?.unmount());
  root = null;
});

describe("path cloud", () => {
  it("draws its reference lines' names in Traditional characters once the page converts", async () => {
    const { initTranslations } = await import("../../i18n");
    initTranslations();
    const { PathCloudChart } = await import("./PathCloudChart");
    const { startTraditionalConversion } = await import("../../i18n/zhHant");
    const paths = [
      [1000, 1100, 1300],
      [1000, 900, 700],
    ];
    const bands = computeBands(paths)!;
    const el = document.createElement("div");
    document.body.append(el);
    root = createRoot(el);
    const chart = (
      <PathCloudChart
        paths={paths}
        bands={bands}
        coloring="spectrum"
        targetBalance={1200}
        ruinFloor={800}
      />
    );
    await act(async () => root!.render(chart));
    expect(drawn).toContain("目标线");
    expect(drawn).toContain("破产线");
    drawn = [];
    await act(async () => startTraditionalConversion());
    expect(drawn).toContain("目標線");
    expect(drawn).toContain("破產線");
  });
});
