// Lines over an ordinal axis (trade numbers, grid values): position i of every series sits at
// the i-th label; a missing value leaves a gap that the line bridges.
import type { ISeriesApi } from "lightweight-charts";
import { useEffect, useRef } from "react";
import { useConversionReady } from "../../i18n/useConversionReady";
import { cx } from "../analysis/cx";
import { barTime, histogramBarIndex } from "./chartData";
import { replaceLines } from "./chartLines";
import type { AxisKind } from "./axisFormat";
import { baseOptions, useChart } from "./useChart";

export interface IndexLineSeries {
  label: string;
  color: string;
  values: readonly (number | null)[];
}

export interface IndexLineChartProps {
  series: readonly IndexLineSeries[];
  labels: readonly string[];
  height?: number;
  className?: string;
  /** What the value axis measures; a plain number unless said. */
  valueKind?: AxisKind;
}

export function IndexLineChart({
  series,
  labels,
  height = 240,
  className,
  valueKind = "number",
}: IndexLineChartProps) {
  const box = useRef<HTMLDivElement>(null);
  const lines = useRef<ISeriesApi<"Line">[]>([]);
  const labelsRef = useRef(labels);
  labelsRef.current = labels;
  const handle = useChart(
    box,
    (theme) => {
      const o = baseOptions(theme, height, valueKind);
      const label = (time: unknown) => {
        const i = histogramBarIndex(time);
        return i === null ? "" : (labelsRef.current[i] ?? "");
      };
      return {
        ...o,
        localization: { ...o.localization, timeFormatter: label },
        timeScale: { ...o.timeScale, visible: true, tickMarkFormatter: label },
      };
    },
    [height, valueKind],
  );
  const converted = useConversionReady();

  useEffect(() => {
    if (!handle) return;
    const { chart } = handle;
    lines.current = replaceLines(chart, lines.current, series, {
      lineWidth: 2,
      pointMarkersVisible: true,
    });
    series.forEach((entry, i) => {
      lines.current[i].setData(
        entry.values.flatMap((v, j) =>
          v !== null && Number.isFinite(v) ? [{ time: barTime(j), value: v }] : [],
        ),
      );
    });
    chart.timeScale().fitContent();
  }, [handle, series, converted]);

  useEffect(() => () => void (lines.current = []), [handle]);

  return <div ref={box} className={cx("kv-chart-box", className)} style={{ height }} />;
}
