import { HistogramSeries, type ISeriesApi } from "lightweight-charts";
import { useEffect, useRef } from "react";
import { cx } from "../analysis/cx";
import { histogramBars } from "./chartData";
import { baseOptions, useChart } from "./useChart";

export interface HistogramChartProps {
  bins: readonly unknown[];
  counts: readonly unknown[];
  height?: number;
  className?: string;
  barColor?: string;
}

export function HistogramChart({
  bins,
  counts,
  height = 300,
  className,
  barColor,
}: HistogramChartProps) {
  const box = useRef<HTMLDivElement>(null);
  const series = useRef<ISeriesApi<"Histogram"> | null>(null);
  const handle = useChart(
    box,
    (theme) => {
      const o = baseOptions(theme, height);
      return { ...o, timeScale: { ...o.timeScale, visible: false } };
    },
    [height, barColor],
  );

  useEffect(() => {
    if (!handle) return;
    series.current = handle.chart.addSeries(HistogramSeries, {
      color: barColor ?? handle.theme.accent,
      priceLineVisible: false,
    });
    return () => {
      series.current = null;
    };
  }, [handle, barColor]);

  useEffect(() => {
    if (!handle || !series.current || bins.length === 0) return;
    series.current.setData(histogramBars(bins, counts, barColor ?? handle.theme.accent));
    handle.chart.timeScale().fitContent();
  }, [handle, bins, counts, barColor]);

  return <div ref={box} className={cx("kv-chart-box", className)} style={{ height }} />;
}
