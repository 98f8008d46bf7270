import { useEffect, useRef } from "react";
import {
  createChart,
  LineSeries,
  LineStyle,
  type IChartApi,
  type ISeriesApi,
  type UTCTimestamp,
} from "lightweight-charts";
import { normalizeChartSeries, resolveColor, themeColor } from "./chartTime";

export interface LineSeriesInput {
  label: string;
  color: string;
  data: { time: unknown; value: unknown }[];
}

export function MultiLineChart(props: {
  series: LineSeriesInput[];
  height?: number;
  className?: string;
}) {
  const { series, height = 400, className = "" } = props;
  const box = useRef<HTMLDivElement>(null);
  const ref = useRef<{ chart: IChartApi; lines: ISeriesApi<"Line">[] } | null>(null);
  useEffect(() => {
    const el = box.current;
    if (!el) return;
    const accent = themeColor("--accent", "#2458d8");
    const grid = themeColor("--grid-line", "#d8e0ea");
    const border = themeColor("--border-subtle", "#d9e1ec");
    const c = createChart(el, {
      width: Math.max(1, el.clientWidth),
      height,
      layout: {
        background: { color: "transparent" },
        textColor: themeColor("--text-muted", "#718096"),
        fontSize: 11,
        attributionLogo: false,
      },
      grid: { vertLines: { color: grid }, horzLines: { color: grid } },
      rightPriceScale: { borderColor: border },
      timeScale: { borderColor: border, visible: true, timeVisible: true },
      crosshair: {
        vertLine: { color: accent, style: LineStyle.Dashed },
        horzLine: { color: accent, style: LineStyle.Dashed },
      },
    });
    ref.current = { chart: c, lines: [] };
    const ro = new ResizeObserver((e) =>
      c.applyOptions({ width: Math.max(1, Math.floor(e[0].contentRect.width)) }),
    );
    ro.observe(el);
    return () => {
      ro.disconnect();
      c.remove();
      ref.current = null;
    };
  }, [height]);
  useEffect(() => {
    const r = ref.current;
    if (!r) return;
    for (const l of r.lines) {
      try {
        r.chart.removeSeries(l);
      } catch {
        // already gone
      }
    }
    r.lines = (series ?? []).map((s) => {
      const line = r.chart.addSeries(LineSeries, {
        color: resolveColor(s.color),
        lineWidth: 1,
        priceLineVisible: false,
        lastValueVisible: false,
        title: s.label,
      });
      line.setData(
        normalizeChartSeries(
          s.data,
          (d) => d.time,
          (d) => d.value,
        ).map((p) => ({ time: p.time as UTCTimestamp, value: p.value })),
      );
      return line;
    });
    r.chart.timeScale().fitContent();
  }, [series, height]);
  return (
    <div
      ref={box}
      className={`overflow-hidden rounded-lg border border-border-subtle bg-bg-surface ${className}`}
      style={{ height }}
    />
  );
}
