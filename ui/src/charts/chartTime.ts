// Chart times: whole seconds since 1970 (at least 1), or positions counted from 1.

export function toChartTime(value: unknown, index: number): number {
  if (typeof value === "number" && Number.isFinite(value))
    return Math.max(1, Math.floor(value) + 1);
  if (value instanceof Date) {
    const ms = value.getTime();
    return Number.isFinite(ms) ? Math.max(1, Math.floor(ms / 1000)) : index + 1;
  }
  if (typeof value === "string" && value.trim() !== "") {
    const n = Number(value);
    if (Number.isFinite(n)) return Math.max(1, Math.floor(n) + 1);
    const ms = new Date(value).getTime();
    if (Number.isFinite(ms)) return Math.max(1, Math.floor(ms / 1000));
  }
  return Math.max(1, index + 1);
}

export interface ChartPoint {
  time: number;
  value: number;
}

export function normalizeChartSeries<R>(
  rows: R[],
  timeOf: (r: R) => unknown,
  valueOf: (r: R) => unknown,
): ChartPoint[] {
  const byTime = new Map<number, number>();
  rows.forEach((r, i) => {
    const v = Number(valueOf(r));
    if (!Number.isFinite(v)) return;
    byTime.set(toChartTime(timeOf(r), i), v);
  });
  return [...byTime.entries()]
    .sort((a, b) => a[0] - b[0])
    .map(([time, value]) => ({ time, value }));
}

export function arrayMin(values: ArrayLike<unknown>, fallback = Infinity): number {
  if (values.length === 0) return fallback;
  let m = Infinity;
  for (let i = 0; i < values.length; i++) {
    const v = values[i];
    if (typeof v === "number" && v < m) m = v;
  }
  return m;
}

export function arrayMax(values: ArrayLike<unknown>, fallback = -Infinity): number {
  if (values.length === 0) return fallback;
  let m = -Infinity;
  for (let i = 0; i < values.length; i++) {
    const v = values[i];
    if (typeof v === "number" && v > m) m = v;
  }
  return m;
}

export function arrayExtent(
  values: ArrayLike<unknown>,
  fallback: [number, number] = [Infinity, -Infinity],
): [number, number] {
  if (values.length === 0) return fallback;
  return [arrayMin(values), arrayMax(values)];
}

export function histogramBarDay(i: number): string {
  return new Date(Date.UTC(2020, 0, 1 + i)).toISOString().slice(0, 10);
}

// Fits the equity chart only for real width changes while the user has not scrolled or zoomed.
export class AutoFitController {
  width = 0;
  hasData = false;
  userControlled = false;
  resize(width: number): boolean {
    const changed = Math.abs(width - this.width) > 1;
    this.width = width;
    return changed && this.hasData && !this.userControlled;
  }
  setData(has: boolean): void {
    this.hasData = has;
    if (has) this.userControlled = false;
  }
}

export function themeColor(name: string, fallback = ""): string {
  try {
    const v = getComputedStyle(document.documentElement).getPropertyValue(name).trim();
    return v || fallback;
  } catch {
    return fallback;
  }
}

export function resolveColor(color: string): string {
  const m = /^var\(\s*(--[\w-]+)\s*(?:,\s*([^)]+))?\)$/.exec(color.trim());
  if (!m) return color;
  return themeColor(m[1]) || (m[2] ? m[2].trim() : "") || "#3b82f6";
}
