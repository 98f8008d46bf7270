// Where the small daily charts put their marks. Pure, so the drawings can be checked by numbers.
import { isFiniteNumber } from "../../lib/format";
import { DAILY_COLORS, pnlColor } from "./dailyTone";

const r1 = (v: number) => Math.round(v * 10) / 10;

/** The sparkline's points; non-finite values are skipped but keep their place on the x axis. */
export function sparklinePoints(
  values: readonly unknown[],
  width: number,
  height: number,
): { x: number; y: number }[] {
  const finite = values.filter(isFiniteNumber);
  if (finite.length < 2) return [];
  const min = Math.min(...finite);
  const max = Math.max(...finite);
  const range = max - min || 1;
  const step = values.length - 1 || 1;
  const points: { x: number; y: number }[] = [];
  values.forEach((v, i) => {
    if (!isFiniteNumber(v)) return;
    points.push({ x: r1((i / step) * width), y: r1(height - ((v - min) / range) * height) });
  });
  return points;
}

export interface BarRow {
  label: string;
  value: number;
  color: string;
  /** Share of the track, 0..100. */
  widthPct: number;
}

export function barRows(
  data: readonly { label: string; value: unknown; color?: string }[],
): BarRow[] {
  const values = data.map((d) => (isFiniteNumber(d.value) ? d.value : 0));
  const max = Math.max(1, ...values.map(Math.abs));
  return data.map((d, i) => ({
    label: d.label,
    value: values[i],
    color: d.color || pnlColor(values[i]),
    widthPct: (Math.abs(values[i]) / max) * 100,
  }));
}

export const SCATTER_MARGIN = { left: 50, right: 10, top: 10, bottom: 30 } as const;

export interface ScatterLayout {
  plotWidth: number;
  plotHeight: number;
  minX: number;
  maxX: number;
  minY: number;
  maxY: number;
  points: { cx: number; cy: number; color: string }[];
  /** The y of the zero line, when zero lies within the y range. */
  zeroY: number | null;
}

export function scatterLayout(
  points: readonly { x: unknown; y: unknown; color?: string }[],
  width: number,
  height: number,
): ScatterLayout | null {
  const kept = points.filter((p) => isFiniteNumber(p.x) && isFiniteNumber(p.y)) as {
    x: number;
    y: number;
    color?: string;
  }[];
  if (!kept.length) return null;
  const { left, right, top, bottom } = SCATTER_MARGIN;
  const plotWidth = width - left - right;
  const plotHeight = height - top - bottom;
  const xs = kept.map((p) => p.x);
  const ys = kept.map((p) => p.y);
  const minX = Math.min(...xs);
  const maxX = Math.max(...xs);
  const minY = Math.min(...ys);
  const maxY = Math.max(...ys);
  const spanX = maxX - minX || 1;
  const spanY = maxY - minY || 1;
  const yAt = (y: number) => top + plotHeight - ((y - minY) / spanY) * plotHeight;
  return {
    plotWidth,
    plotHeight,
    minX,
    maxX,
    minY,
    maxY,
    points: kept.map((p) => ({
      cx: left + ((p.x - minX) / spanX) * plotWidth,
      cy: yAt(p.y),
      color: p.color || (p.y >= 0 ? DAILY_COLORS.green : DAILY_COLORS.red),
    })),
    zeroY: minY <= 0 && maxY >= 0 ? yAt(0) : null,
  };
}
