import { useEffect, useRef } from "react";
import { createChart, HistogramSeries, type IChartApi, type ISeriesApi } from "lightweight-charts";
import { histogramBarDay, themeColor } from "./chartTime";

export function HistogramChart(props: {
  bins: number[];
  counts: number[];
  height?: number;
  className?: string;
  barColor?: string;
}) {
  const { bins, counts, height = 300, className = "", barColor } = props;
  const box = useRef<HTMLDivElement>(null);
  const ref = useRef<{ chart: IChartApi; series: ISeriesApi<"Histogram">; color: string } | null>(
    null,
  );
  useEffect(() => {
    const el = box.current;
    if (!el) return;
    const color = barColor ?? themeColor("--accent", "#2458d8");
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
      timeScale: { borderColor: border, visible: false },
    });
    const series = c.addSeries(HistogramSeries, { color, priceLineVisible: false });
    ref.current = { chart: c, series, color };
    const ro = new ResizeObserver((e) =>
      c.applyOptions({ width: Math.max(1, Math.floor(e[0].contentRect.width)) }),
    );
    ro.observe(el);
    return () => {
      ro.disconnect();
      c.remove();
      ref.current = null;
    };
  }, [height, barColor]);
  useEffect(() => {
    const r = ref.current;
    if (!r || !bins || bins.length === 0) return;
    r.series.setData(
      bins.map((b, i) => ({
        time: histogramBarDay(i),
        value: Number(counts[i] ?? 0),
        color: b < 0 ? "rgba(239, 68, 68, 0.7)" : r.color,
      })),
    );
    r.chart.timeScale().fitContent();
  }, [bins, counts, height, barColor]);
  return (
    <div
      ref={box}
      className={`overflow-hidden rounded-lg border border-border-subtle bg-bg-surface ${className}`}
      style={{ height }}
    />
  );
}
