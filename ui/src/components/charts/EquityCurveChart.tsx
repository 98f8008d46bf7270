// The equity curve chart; `sequenceMode` spaces the points by their order
// instead of by time, without a time axis.
import { LineSeries, LineStyle, type ISeriesApi, type UTCTimestamp } from "lightweight-charts";
import { useEffect, useRef } from "react";
import { cx } from "../analysis/cx";
import { AutoFitController } from "./autoFit";
import {
  equitySeries,
  pointsForColumns,
  type ChartPoint,
  type EquityPointInput,
} from "./chartData";
import { baseOptions, useChart, type ChartHandle } from "./useChart";

export interface EquityCurveChartProps {
  data: readonly EquityPointInput[] | null | undefined;
  height?: number;
  className?: string;
  lineColor?: string;
  sequenceMode?: boolean;
  /** Lays out only the points the box's device pixels can show apart (each column's first,
   *  lowest, highest and last), for curves of thousands of points drawn while a page starts. */
  boundedPoints?: boolean;
}

export function EquityCurveChart({
  data,
  height = 400,
  className,
  lineColor,
  sequenceMode = false,
  boundedPoints = false,
}: EquityCurveChartProps) {
  const box = useRef<HTMLDivElement>(null);
  const series = useRef<ISeriesApi<"Line"> | null>(null);
  const fit = useRef<AutoFitController>(new AutoFitController(0));
  const frame = useRef<number | null>(null);
  // The curve's points and the columns they were laid out for, so that a wider box lays them
  // out again.
  const laid = useRef<{ points: ChartPoint[]; columns: number }>({ points: [], columns: 0 });

  const columnsOf = (width: number) =>
    boundedPoints ? Math.floor(width * (window.devicePixelRatio || 1)) : 0;
  const lay = (points: ChartPoint[], columns: number) => {
    laid.current = { points, columns };
    const shown = columns > 0 ? pointsForColumns(points, columns) : points;
    series.current?.setData(shown.map((p) => ({ time: p.time as UTCTimestamp, value: p.value })));
  };

  const scheduleFit = (handle: ChartHandle) => {
    if (frame.current !== null) cancelAnimationFrame(frame.current);
    frame.current = requestAnimationFrame(() => {
      frame.current = null;
      handle.chart.timeScale().fitContent();
    });
  };

  const handle = useChart(
    box,
    (theme) => {
      fit.current = new AutoFitController(box.current?.clientWidth ?? 1);
      const color = lineColor ?? theme.accent;
      const o = baseOptions(theme, height, "money");
      const dashed = { color, style: LineStyle.Dashed };
      return {
        ...o,
        grid: { vertLines: { color: "transparent" }, horzLines: { color: "transparent" } },
        timeScale: {
          ...o.timeScale,
          visible: !sequenceMode,
          timeVisible: !sequenceMode,
          rightOffset: 0,
          fixLeftEdge: true,
          fixRightEdge: true,
        },
        crosshair: { vertLine: { ...dashed, labelVisible: !sequenceMode }, horzLine: dashed },
      };
    },
    [height, lineColor, sequenceMode],
    (width, h) => {
      const columns = columnsOf(width);
      if (laid.current.columns > 0 && columns > laid.current.columns)
        lay(laid.current.points, columns);
      if (fit.current.resize(width)) scheduleFit(h);
    },
  );

  useEffect(() => {
    if (!handle) return;
    series.current = handle.chart.addSeries(LineSeries, {
      color: lineColor ?? handle.theme.accent,
      lineWidth: 2,
      priceLineVisible: false,
      lastValueVisible: true,
    });
    const el = box.current;
    const takeControl = () => fit.current.markUserControlled();
    el?.addEventListener("pointerdown", takeControl);
    el?.addEventListener("wheel", takeControl, { passive: true });
    return () => {
      el?.removeEventListener("pointerdown", takeControl);
      el?.removeEventListener("wheel", takeControl);
      if (frame.current !== null) cancelAnimationFrame(frame.current);
      frame.current = null;
      series.current = null;
    };
  }, [handle, lineColor]);

  // A fit made before the price scale took the width of the new labels leaves the newest points
  // out of view: the narrowed plot is fitted again.
  useEffect(() => {
    if (!handle) return;
    const scale = handle.chart.timeScale();
    const onPlotSize = (width: number) => {
      if (fit.current.resizePlot(width)) scheduleFit(handle);
    };
    scale.subscribeSizeChange(onPlotSize);
    return () => scale.unsubscribeSizeChange(onPlotSize);
  }, [handle]);

  useEffect(() => {
    if (!handle || !series.current) return;
    const points = equitySeries(data ?? [], sequenceMode);
    lay(points, columnsOf(box.current?.clientWidth ?? 0));
    if (points.length === 0) {
      fit.current.setHasData(false);
      return;
    }
    fit.current.setHasData(true);
    scheduleFit(handle);
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [handle, data, sequenceMode, boundedPoints]);

  return <div ref={box} className={cx("kv-chart-box", className)} style={{ height }} />;
}
