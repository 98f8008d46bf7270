import { useEffect, useRef } from "react";
import {
  createChart,
  LineSeries,
  LineStyle,
  type IChartApi,
  type ISeriesApi,
  type UTCTimestamp,
} from "lightweight-charts";
import { AutoFitController, themeColor } from "./chartTime";

export interface EquityPoint {
  time: string;
  equity: number;
}

export function EquityCurveChart(props: {
  data: EquityPoint[];
  height?: number;
  className?: string;
  lineColor?: string;
  sequenceMode?: boolean;
}) {
  const { data, height = 400, className = "", lineColor, sequenceMode = false } = props;
  const box = useRef<HTMLDivElement>(null);
  const chart = useRef<{
    chart: IChartApi;
    series: ISeriesApi<"Line">;
    fit: AutoFitController;
    frame: number;
  } | null>(null);

  useEffect(() => {
    const el = box.current;
    if (!el) return;
    const color = lineColor ?? themeColor("--accent", "#2458d8");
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
      grid: { vertLines: { color: "transparent" }, horzLines: { color: "transparent" } },
      rightPriceScale: { borderColor: border },
      timeScale: {
        borderColor: border,
        visible: !sequenceMode,
        timeVisible: !sequenceMode,
        rightOffset: 0,
        fixLeftEdge: true,
        fixRightEdge: true,
      },
      crosshair: {
        vertLine: { color, style: LineStyle.Dashed, labelVisible: !sequenceMode },
        horzLine: { color, style: LineStyle.Dashed },
      },
    });
    const series = c.addSeries(LineSeries, {
      color,
      lineWidth: 2,
      priceLineVisible: false,
      lastValueVisible: true,
    });
    const fit = new AutoFitController();
    fit.width = Math.max(1, el.clientWidth);
    const state = { chart: c, series, fit, frame: 0 };
    chart.current = state;
    const mark = () => (fit.userControlled = true);
    el.addEventListener("pointerdown", mark);
    el.addEventListener("wheel", mark, { passive: true });
    const ro = new ResizeObserver((entries) => {
      const w = Math.max(1, Math.floor(entries[0].contentRect.width));
      c.applyOptions({ width: w });
      if (fit.resize(w)) {
        cancelAnimationFrame(state.frame);
        state.frame = requestAnimationFrame(() => c.timeScale().fitContent());
      }
    });
    ro.observe(el);
    return () => {
      ro.disconnect();
      cancelAnimationFrame(state.frame);
      el.removeEventListener("pointerdown", mark);
      el.removeEventListener("wheel", mark);
      c.remove();
      chart.current = null;
    };
  }, [height, lineColor, sequenceMode]);

  useEffect(() => {
    const s = chart.current;
    if (!s) return;
    if (!data || data.length === 0) {
      s.series.setData([]);
      s.fit.setData(false);
      return;
    }
    const byTime = new Map<number, number>();
    data.forEach((p, i) => {
      const v = Number(p.equity);
      if (!Number.isFinite(v)) return;
      const time = sequenceMode ? i + 1 : Math.floor(new Date(p.time).getTime() / 1000);
      if (Number.isFinite(time)) byTime.set(time, v);
    });
    const points = [...byTime.entries()]
      .sort((a, b) => a[0] - b[0])
      .map(([time, value]) => ({ time: time as UTCTimestamp, value }));
    s.series.setData(points);
    s.fit.setData(true);
    cancelAnimationFrame(s.frame);
    s.frame = requestAnimationFrame(() => s.chart.timeScale().fitContent());
  }, [data, sequenceMode, height, lineColor]);

  return (
    <div
      ref={box}
      className={`overflow-hidden rounded-lg border border-border-subtle bg-bg-surface ${className}`}
      style={{ height }}
    />
  );
}
