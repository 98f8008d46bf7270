// The path cloud: every simulated path drawn with transparency on one canvas, over the P5–P95
// and P25–P75 bands, with the P5 / P50 / P95 lines and the initial, target and ruin lines.
import { useEffect, useRef, useState } from "react";
import { cssVariable } from "../../components/charts/themeColors";
import { formatCurrency } from "../../lib/format";
import { t } from "../../i18n";
import { shownText } from "../../i18n/zhHant";
import { useConversionReady } from "../../i18n/useConversionReady";
import {
  pathColor,
  pathStroke,
  rightMargin,
  stepLabels,
  valueRange,
  type Bands,
} from "./pathBands";
import type { PathColoring } from "./monteCarloModel";

const HEIGHT = 400;
const MARGIN = { left: 16, top: 18, bottom: 34 };

interface Palette {
  muted: string;
  text: string;
  accent: string;
  success: string;
  danger: string;
  border: string;
  elevated: string;
}

const readPalette = (): Palette => ({
  muted: cssVariable("--text-muted") || "#64748b",
  text: cssVariable("--text-primary") || "#111827",
  accent: cssVariable("--accent") || "#2563eb",
  success: cssVariable("--success") || "#0f8b65",
  danger: cssVariable("--danger") || "#c83232",
  border: cssVariable("--border-subtle") || "rgba(148, 163, 184, 0.25)",
  elevated: cssVariable("--bg-elevated") || "#ffffff",
});

export interface PathCloudProps {
  paths: readonly number[][];
  bands: Bands;
  coloring: PathColoring;
  targetBalance: number | null;
  ruinFloor: number | null;
}

function draw(canvas: HTMLCanvasElement, width: number, p: PathCloudProps) {
  const ctx = canvas.getContext("2d");
  if (!ctx) return;
  const dpr = window.devicePixelRatio || 1;
  canvas.width = Math.round(width * dpr);
  canvas.height = Math.round(HEIGHT * dpr);
  canvas.style.width = `${width}px`;
  canvas.style.height = `${HEIGHT}px`;
  ctx.setTransform(dpr, 0, 0, dpr, 0, 0);
  ctx.clearRect(0, 0, width, HEIGHT);
  const c = readPalette();
  const { bands } = p;
  const [lo, hi] = valueRange(bands.min, bands.max);
  const grid = Array.from({ length: 6 }, (_, i) => lo + ((hi - lo) * i) / 5);
  const gridLabels = grid.map((v) => formatCurrency(v));
  ctx.font = "11px sans-serif";
  const left = MARGIN.left;
  const right =
    width -
    rightMargin(
      gridLabels.map((l) => ctx.measureText(l)?.width ?? 0),
      width,
    );
  const top = MARGIN.top;
  const bottom = HEIGHT - MARGIN.bottom;
  const plotW = Math.max(1, right - left);
  const plotH = bottom - top;
  const y = (v: number) => top + (plotH * (hi - v)) / (hi - lo);
  const xAt = (d: number, len: number) => left + (plotW * d) / Math.max(1, len - 1);
  const n = bands.steps;

  ctx.globalAlpha = 0.35;
  ctx.fillStyle = c.elevated;
  ctx.fillRect(left, top, plotW, plotH);
  ctx.globalAlpha = 1;
  ctx.strokeStyle = c.border;
  ctx.lineWidth = 1;
  for (const v of grid) {
    ctx.beginPath();
    ctx.moveTo(left, y(v));
    ctx.lineTo(right, y(v));
    ctx.stroke();
  }

  const band = (upper: number[], lower: number[]) => {
    ctx.beginPath();
    upper.forEach((v, d) => (d === 0 ? ctx.moveTo(xAt(d, n), y(v)) : ctx.lineTo(xAt(d, n), y(v))));
    for (let d = n - 1; d >= 0; d--) ctx.lineTo(xAt(d, n), y(lower[d]));
    ctx.closePath();
    ctx.fill();
  };
  const gradient = ctx.createLinearGradient(0, top, 0, bottom);
  gradient.addColorStop(0, c.success);
  gradient.addColorStop(0.5, c.accent);
  gradient.addColorStop(1, c.danger);
  ctx.globalAlpha = 0.1;
  ctx.fillStyle = gradient;
  band(bands.p95, bands.p5);
  ctx.globalAlpha = 0.18;
  ctx.fillStyle = c.accent;
  band(bands.p75, bands.p25);

  ctx.font = "11px sans-serif";
  const reference = (
    value: number | null,
    label: string,
    color: string,
    alpha: number,
    dash: number[],
  ) => {
    if (value === null || !Number.isFinite(value) || value < lo || value > hi) return;
    ctx.globalAlpha = alpha;
    ctx.strokeStyle = color;
    ctx.setLineDash(dash);
    ctx.beginPath();
    ctx.moveTo(left, y(value));
    ctx.lineTo(right, y(value));
    ctx.stroke();
    ctx.setLineDash([]);
    ctx.fillStyle = color;
    ctx.fillText(label, left + 4, y(value) - 4);
  };
  reference(bands.initial, shownText(t("montecarlo.chart_initial")), c.muted, 0.46, [4, 5]);
  reference(p.targetBalance, shownText(t("montecarlo.legend_target")), c.success, 0.72, [7, 4]);
  reference(p.ruinFloor, shownText(t("montecarlo.legend_ruin")), c.danger, 0.72, [7, 4]);

  const stroke = pathStroke(p.paths.length);
  ctx.globalAlpha = stroke.opacity;
  ctx.lineWidth = stroke.width;
  p.paths.forEach((path, i) => {
    ctx.strokeStyle = pathColor(i, path, p.coloring, bands);
    ctx.beginPath();
    path.forEach((v, d) =>
      d === 0 ? ctx.moveTo(xAt(d, path.length), y(v)) : ctx.lineTo(xAt(d, path.length), y(v)),
    );
    ctx.stroke();
  });

  const line = (values: number[], color: string, alpha: number, width: number, dash: number[]) => {
    ctx.globalAlpha = alpha;
    ctx.strokeStyle = color;
    ctx.lineWidth = width;
    ctx.setLineDash(dash);
    ctx.beginPath();
    values.forEach((v, d) => (d === 0 ? ctx.moveTo(xAt(d, n), y(v)) : ctx.lineTo(xAt(d, n), y(v))));
    ctx.stroke();
    ctx.setLineDash([]);
  };
  line(bands.p5, c.danger, 0.86, 1.1, [5, 5]);
  line(bands.p95, c.success, 0.86, 1.1, [5, 5]);
  line(bands.p50, c.accent, 1, 2.3, []);

  ctx.globalAlpha = 1;
  ctx.fillStyle = c.muted;
  ctx.textAlign = "left";
  grid.forEach((v, i) => ctx.fillText(gridLabels[i], right + 6, y(v) + 4));
  const edge = (v: number, label: string, color: string) => {
    const at = Math.min(bottom - 8, Math.max(top + 8, y(v)));
    ctx.fillStyle = color;
    ctx.textAlign = "right";
    ctx.fillText(label, right - 4, at);
  };
  edge(bands.p95[n - 1], "P95", c.success);
  edge(bands.p50[n - 1], "P50", c.accent);
  edge(bands.p5[n - 1], "P5", c.danger);
  ctx.fillStyle = c.muted;
  ctx.textAlign = "center";
  stepLabels(n).forEach((s) => ctx.fillText(String(s), xAt(s, n), bottom + 18));
  ctx.textAlign = "left";
}

export function PathCloudChart(props: PathCloudProps) {
  const box = useRef<HTMLDivElement>(null);
  const canvas = useRef<HTMLCanvasElement>(null);
  const [width, setWidth] = useState(0);

  useEffect(() => {
    const el = box.current;
    if (!el) return;
    setWidth(el.clientWidth);
    if (typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(() => setWidth(el.clientWidth));
    observer.observe(el);
    return () => observer.disconnect();
  }, []);

  const { paths, bands, coloring, targetBalance, ruinFloor } = props;
  const converted = useConversionReady();
  useEffect(() => {
    if (canvas.current && width > 0)
      draw(canvas.current, width, { paths, bands, coloring, targetBalance, ruinFloor });
  }, [width, paths, bands, coloring, targetBalance, ruinFloor, converted]);

  return (
    <div ref={box} className="w-full" style={{ height: HEIGHT }}>
      <canvas
        ref={canvas}
        role="img"
        aria-label={t("montecarlo.chart_aria")}
        data-testid="mc-path-canvas"
      />
    </div>
  );
}
