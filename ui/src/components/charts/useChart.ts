// Creates a chart in a container, keeps it as wide as the container and destroys it on unmount
// or when a creation input changes.
import {
  createChart,
  type DeepPartial,
  type ChartOptions,
  type IChartApi,
} from "lightweight-charts";
import { useEffect, useRef, useState, type DependencyList, type RefObject } from "react";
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
      observer?.disconnect();
      setHandle(null);
      chart.remove();
    };
  }, deps);

  return handle;
}

export function baseOptions(theme: ChartTheme, height: number): DeepPartial<ChartOptions> {
  return {
    height,
    layout: {
      background: { color: "transparent" },
      textColor: theme.textMuted,
      fontSize: 11,
      attributionLogo: false,
    },
    grid: { vertLines: { color: theme.gridLine }, horzLines: { color: theme.gridLine } },
    rightPriceScale: { borderColor: theme.borderSubtle },
    timeScale: { borderColor: theme.borderSubtle },
  };
}
