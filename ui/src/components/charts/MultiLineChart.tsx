// Several named line series on one time axis, for comparisons.
import { LineStyle, type ISeriesApi, type UTCTimestamp } from "lightweight-charts";
import { useEffect, useRef } from "react";
import { useConversionReady } from "../../i18n/useConversionReady";
import { cx } from "../analysis/cx";
import {
  normalizeChartSeries,
  pointsForColumns,
  type ChartPoint,
  type SameTimeRule,
} from "./chartData";
import { replaceLines } from "./chartLines";
import type { AxisKind } from "./axisFormat";
import { baseOptions, useChart } from "./useChart";

export interface LineSeriesInput {
  label: string;
  color: string;
  data: ReadonlyArray<{ time: unknown; value: unknown }>;
  /** Rows sharing a chart second: the later one (default) or the lowest. */
  sameTime?: SameTimeRule;
  /**
   * The line already in chart points, as `pointsForColumns` would keep them for the columns the
   * box has: a page that holds its curve in that form draws a move without reading every row.
   * `data` is not read when this is given.
   */
  drawn?: (columns: number) => readonly ChartPoint[];
}

export interface MultiLineChartProps {
  series: readonly LineSeriesInput[];
  height?: number;
  className?: string;
  /** What the value axis measures; a plain number unless said. */
  valueKind?: AxisKind;
  /** Told the device pixels across the box each time the lines are drawn. */
  onColumns?: (columns: number) => void;
}

export function MultiLineChart({
  series,
  height = 400,
  className,
  valueKind = "number",
  onColumns,
}: MultiLineChartProps) {
  const box = useRef<HTMLDivElement>(null);
  const lines = useRef<ISeriesApi<"Line">[]>([]);
  const handle = useChart(
    box,
    (theme) => {
      const o = baseOptions(theme, height, valueKind);
      const dashed = { color: theme.accent, style: LineStyle.Dashed };
      return {
        ...o,
        timeScale: { ...o.timeScale, visible: true, timeVisible: true },
        crosshair: { vertLine: dashed, horzLine: dashed },
      };
    },
    [height, valueKind],
  );

  const converted = useConversionReady();

  useEffect(() => {
    if (!handle) return;
    const { chart } = handle;
    lines.current = replaceLines(chart, lines.current, series);
    // A line cannot show more points than the box has device pixels across.
    const columns = (box.current?.clientWidth ?? 0) * (window.devicePixelRatio || 1);
    series.forEach((entry, i) => {
      const points = entry.drawn
        ? entry.drawn(columns)
        : pointsForColumns(
            normalizeChartSeries(
              entry.data,
              (r) => r.time,
              (r) => r.value,
              entry.sameTime,
            ),
            columns,
          );
      lines.current[i].setData(
        points.map((p) => ({ time: p.time as UTCTimestamp, value: p.value })),
      );
    });
    chart.timeScale().fitContent();
    onColumns?.(columns);
  }, [handle, series, converted, onColumns]);

  useEffect(() => () => void (lines.current = []), [handle]);

  return <div ref={box} className={cx("kv-chart-box", className)} style={{ height }} />;
}
