// A histogram as bars with whole-number counts on the value axis.
import { HistogramSeries, type AutoscaleInfo, type ISeriesApi } from "lightweight-charts";
import { useEffect, useRef } from "react";
import { cx } from "../analysis/cx";
import { histogramBars, histogramBinLabel } from "./chartData";
import { baseOptions, useChart } from "./useChart";

export interface HistogramChartProps {
  bins: readonly unknown[];
  counts: readonly unknown[];
  height?: number;
  className?: string;
  barColor?: string;
}

// Counts are whole and never below zero: the count axis shows integers from 0 up.
const COUNT_FORMAT = { type: "price", precision: 0, minMove: 1 } as const;

export function HistogramChart({
  bins,
  counts,
  height = 300,
  className,
  barColor,
}: HistogramChartProps) {
  const box = useRef<HTMLDivElement>(null);
  const series = useRef<ISeriesApi<"Histogram"> | null>(null);
  // The bins are read through a ref so that the axis formatters, set once, see the current ones.
  const binsRef = useRef(bins);
  binsRef.current = bins;
  const handle = useChart(
    box,
    (theme) => {
      const o = baseOptions(theme, height, "count");
      const label = (time: unknown) => histogramBinLabel(binsRef.current, time);
      return {
        ...o,
        localization: { ...o.localization, timeFormatter: label },
        rightPriceScale: { ...o.rightPriceScale, scaleMargins: { top: 0.1, bottom: 0 } },
        timeScale: { ...o.timeScale, visible: true, tickMarkFormatter: label },
      };
    },
    [height, barColor],
  );

  useEffect(() => {
    if (!handle) return;
    series.current = handle.chart.addSeries(HistogramSeries, {
      color: barColor ?? handle.theme.accent,
      priceLineVisible: false,
      priceFormat: COUNT_FORMAT,
      autoscaleInfoProvider: (original: () => AutoscaleInfo | null) => {
        const info = original();
        if (!info?.priceRange) return info;
        return { ...info, priceRange: { ...info.priceRange, minValue: 0 } };
      },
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
