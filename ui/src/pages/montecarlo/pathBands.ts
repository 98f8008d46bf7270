// The path cloud's geometry: usable paths, the percentile bands over the steps, and the style of
// each drawn path. Computed once per result; the canvas only draws what this gives.

const roundHalfUp = (x: number) => Math.floor(x + 0.5);

/** The values of each path with non-finite ones dropped; paths of fewer than 2 values left out. */
export function usablePaths(curves: unknown): number[][] {
  if (curves === null || typeof curves !== "object") return [];
  const out: number[][] = [];
  for (const path of Object.values(curves as Record<string, unknown>)) {
    if (!Array.isArray(path)) continue;
    const values: number[] = [];
    for (const point of path) {
      const v =
        point !== null && typeof point === "object"
          ? (point as { value?: unknown }).value
          : undefined;
      if (typeof v === "number" && Number.isFinite(v)) values.push(v);
    }
    if (values.length >= 2) out.push(values);
  }
  return out;
}

/** Linear interpolation at position (count - 1) × q of ascending values. */
export function percentileOf(sorted: readonly number[], q: number): number {
  if (sorted.length === 0) return Number.NaN;
  if (sorted.length === 1) return sorted[0];
  const pos = (sorted.length - 1) * q;
  const lo = Math.floor(pos);
  const hi = Math.min(sorted.length - 1, lo + 1);
  return sorted[lo] + (sorted[hi] - sorted[lo]) * (pos - lo);
}

export interface Bands {
  steps: number;
  p5: number[];
  p25: number[];
  p50: number[];
  p75: number[];
  p95: number[];
  min: number;
  max: number;
  initial: number;
  minFinal: number;
  maxFinal: number;
}

/** The value a path contributes at step d of n (spread over its own length). */
export const valueAtStep = (path: readonly number[], d: number, n: number): number =>
  path[roundHalfUp(((path.length - 1) * d) / Math.max(1, n - 1))];

export function computeBands(paths: readonly number[][]): Bands | null {
  if (paths.length === 0) return null;
  const n = Math.max(...paths.map((p) => p.length));
  const bands: Bands = {
    steps: n,
    p5: [],
    p25: [],
    p50: [],
    p75: [],
    p95: [],
    min: Infinity,
    max: -Infinity,
    initial: paths[0][0],
    minFinal: Infinity,
    maxFinal: -Infinity,
  };
  for (let d = 0; d < n; d++) {
    const column = paths
      .map((p) => valueAtStep(p, d, n))
      .filter(Number.isFinite)
      .sort((a, b) => a - b);
    bands.p5.push(percentileOf(column, 0.05));
    bands.p25.push(percentileOf(column, 0.25));
    bands.p50.push(percentileOf(column, 0.5));
    bands.p75.push(percentileOf(column, 0.75));
    bands.p95.push(percentileOf(column, 0.95));
  }
  for (const p of paths) {
    for (const v of p) {
      if (v < bands.min) bands.min = v;
      if (v > bands.max) bands.max = v;
    }
    const last = p[p.length - 1];
    if (last < bands.minFinal) bands.minFinal = last;
    if (last > bands.maxFinal) bands.maxFinal = last;
  }
  return bands;
}

/** Whether the bands can be drawn: at least 2 steps and finite extremes. */
export const drawable = (b: Bands | null): b is Bands =>
  b !== null && b.steps >= 2 && Number.isFinite(b.min) && Number.isFinite(b.max);

/** The plotted value range: the extremes (±1 when equal) widened by 5 % at both ends. */
export function valueRange(min: number, max: number): [number, number] {
  const lo = min === max ? min - 1 : min;
  const hi = min === max ? max + 1 : max;
  const pad = (hi - lo) * 0.05;
  return [lo - pad, hi + pad];
}

export function pathStroke(count: number): { opacity: number; width: number } {
  const opacity = count >= 800 ? 0.13 : count >= 500 ? 0.16 : count >= 200 ? 0.2 : 0.28;
  const width = count >= 700 ? 0.75 : count >= 300 ? 0.9 : 1.15;
  return { opacity, width };
}

export const SPECTRUM = [
  "#2563eb",
  "#0f8b65",
  "#f59e0b",
  "#e11d48",
  "#7c3aed",
  "#0891b2",
  "#16a34a",
  "#db2777",
  "#ea580c",
  "#475569",
  "#14b8a6",
  "#8b5cf6",
] as const;

/** Risk colouring: hue from red (worst final) to green (best final). */
export function riskColor(final: number, minFinal: number, maxFinal: number): string {
  const y =
    maxFinal === minFinal
      ? 0.5
      : Math.min(1, Math.max(0, (final - minFinal) / (maxFinal - minFinal)));
  const lightness = y > 0.62 ? 40 : y < 0.28 ? 51 : 46;
  return `hsl(${4 + 142 * y}, 76%, ${lightness}%)`;
}

export function pathColor(
  index: number,
  path: readonly number[],
  coloring: "spectrum" | "risk",
  bands: Bands,
): string {
  if (coloring === "spectrum") return SPECTRUM[index % SPECTRUM.length];
  return riskColor(path[path.length - 1], bands.minFinal, bands.maxFinal);
}

/** The seven step labels under the plot. */
export const stepLabels = (n: number): number[] =>
  Array.from({ length: 7 }, (_, i) => roundHalfUp(((n - 1) * i) / 6));

/** Room the plot leaves on its right for the value labels: the usual 78 px, or more when the
 *  widest label (large balances, longer currency forms) needs it, but never over a third of the
 *  canvas, so that a narrow panel keeps a plot. */
export const MIN_RIGHT_MARGIN = 78;
const LABEL_GAP = 6;
const LABEL_PAD = 6;
export function rightMargin(labelWidths: readonly number[], width: number): number {
  let widest = 0;
  for (const w of labelWidths) if (Number.isFinite(w) && w > widest) widest = w;
  const needed = Math.ceil(widest) + LABEL_GAP + LABEL_PAD;
  const cap = Math.max(MIN_RIGHT_MARGIN, Math.floor(width / 3));
  return Math.min(cap, Math.max(MIN_RIGHT_MARGIN, needed));
}
