// Creates a chart in a container, keeps it as wide as the container and destroys it on unmount
// or when a creation input changes.
import {
  createChart,
  type DeepPartial,
  type ChartOptions,
  type IChartApi,
} from "lightweight-charts";
import { useEffect, useRef, useState, type DependencyList, type RefObject } from "react";
import { axisTickTexts, axisValueText, type AxisKind } from "./axisFormat";
import { readChartTheme, type ChartTheme } from "./themeColors";

export interface ChartHandle {
  chart: IChartApi;
  theme: ChartTheme;
}

export function useChart(
  container: RefObject<HTMLDivElement | null>,
  options: (theme: ChartTheme) => DeepPartial<ChartOptions>,
  deps: DependencyList,
  onResize?: (width: number, handle: ChartHandle) => void,
): ChartHandle | null {
  const [handle, setHandle] = useState<ChartHandle | null>(null);
  const latest = useRef({ options, onResize });
  latest.current = { options, onResize };

  useEffect(() => {
    const el = container.current;
    if (!el) return;
    const theme = readChartTheme();
    const chart = createChart(el, {
      width: Math.max(1, el.clientWidth),
      ...latest.current.options(theme),
    });
    const created = { chart, theme };
    setHandle(created);
    // The theme's colours are read when the chart is made; a switch of the document's theme
    // repaints its text and lines in the new theme's colours.
    const themeWatch =
      typeof MutationObserver === "undefined"
        ? null
        : new MutationObserver(() => chart.applyOptions(themeOptions(readChartTheme())));
    themeWatch?.observe(document.documentElement, { attributes: true, attributeFilter: ["class"] });
    let observer: ResizeObserver | null = null;
    if (typeof ResizeObserver !== "undefined") {
      observer = new ResizeObserver((entries) => {
        const width = Math.max(1, Math.floor(entries[0]?.contentRect.width ?? el.clientWidth));
        chart.applyOptions({ width });
        latest.current.onResize?.(width, created);
      });
      observer.observe(el);
    }
    return () => {
      themeWatch?.disconnect();
      observer?.disconnect();
      setHandle(null);
      chart.remove();
    };
  }, deps);

  return handle;
}

/** The colours a chart takes from the theme: its text, grid and scale borders. */
export function themeOptions(theme: ChartTheme): DeepPartial<ChartOptions> {
  return {
    layout: { textColor: theme.textMuted },
    grid: { vertLines: { color: theme.gridLine }, horzLines: { color: theme.gridLine } },
    rightPriceScale: { borderColor: theme.borderSubtle },
    timeScale: { borderColor: theme.borderSubtle },
  };
}

/**
 * A chart's common options; its value axis reads as `kind` says, through the shared formatters,
 * each tick with the decimals the spacing of the ticks needs.
 */
export function baseOptions(
  theme: ChartTheme,
  height: number,
  kind: AxisKind = "number",
): DeepPartial<ChartOptions> {
  const colours = themeOptions(theme);
  return {
    ...colours,
    height,
    layout: {
      ...colours.layout,
      background: { color: "transparent" },
      fontSize: 11,
      attributionLogo: false,
    },
    localization: {
      priceFormatter: (v: number) => axisValueText(v, kind),
      tickmarksPriceFormatter: (vs: number[]) => axisTickTexts(vs, kind),
    },
  };
}
