// Lines over an ordinal axis (trade numbers, grid values): position i of every series sits at
// the i-th label; a missing value leaves a gap that the line bridges.
import { LineSeries, type ISeriesApi } from "lightweight-charts";
import { useEffect, useRef } from "react";
import { shownText } from "../../i18n/zhHant";
import { useConversionReady } from "../../i18n/useConversionReady";
import { cx } from "../analysis/cx";
import { barTime, histogramBarIndex } from "./chartData";
import { resolveColor } from "./themeColors";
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
}

export function IndexLineChart({ series, labels, height = 240, className }: IndexLineChartProps) {
  const box = useRef<HTMLDivElement>(null);
  const lines = useRef<ISeriesApi<"Line">[]>([]);
  const labelsRef = useRef(labels);
  labelsRef.current = labels;
  const handle = useChart(
    box,
    (theme) => {
      const o = baseOptions(theme, height);
      const label = (time: unknown) => {
        const i = histogramBarIndex(time);
        return i === null ? "" : (labelsRef.current[i] ?? "");
      };
      return {
        ...o,
        localization: { timeFormatter: label },
        timeScale: { ...o.timeScale, visible: true, tickMarkFormatter: label },
      };
    },
    [height],
  );
  const converted = useConversionReady();

  useEffect(() => {
    if (!handle) return;
    const { chart } = handle;
    for (const line of lines.current) {
      try {
        chart.removeSeries(line);
      } catch {
        // Already gone with an earlier chart.
      }
    }
    lines.current = series.map((entry) => {
      const line = chart.addSeries(LineSeries, {
        color: resolveColor(entry.color),
        lineWidth: 2,
        priceLineVisible: false,
        lastValueVisible: false,
        pointMarkersVisible: true,
        title: shownText(entry.label),
      });
      const points = entry.values.flatMap((v, i) =>
        v !== null && Number.isFinite(v) ? [{ time: barTime(i), value: v }] : [],
      );
      line.setData(points);
      return line;
    });
    chart.timeScale().fitContent();
  }, [handle, series, converted]);

  useEffect(() => () => void (lines.current = []), [handle]);

  return <div ref={box} className={cx("kv-chart-box", className)} style={{ height }} />;
}
