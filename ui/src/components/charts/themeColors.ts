// Theme colours as the document holds them when a chart is created.

export const FALLBACK_LINE_COLOR = "#3b82f6";

export function cssVariable(name: string): string {
  try {
    return getComputedStyle(document.documentElement).getPropertyValue(name).trim();
  } catch {
    return "";
  }
}

export interface ChartTheme {
  accent: string;
  gridLine: string;
  textMuted: string;
  borderSubtle: string;
}

export function readChartTheme(): ChartTheme {
  return {
    accent: cssVariable("--accent") || FALLBACK_LINE_COLOR,
    gridLine: cssVariable("--grid-line") || "rgba(128, 128, 128, 0.15)",
    textMuted: cssVariable("--text-muted") || "#718096",
    borderSubtle: cssVariable("--border-subtle") || "rgba(128, 128, 128, 0.3)",
  };
}

const VAR_REF = /^var\(\s*(--[\w-]+)\s*(?:,\s*(.+?)\s*)?\)$/;

/** var(--name) or var(--name, fallback) becomes the variable's value, the fallback, or a blue. */
export function resolveColor(color: string, read: (name: string) => string = cssVariable): string {
  const m = VAR_REF.exec(color.trim());
  if (!m) return color;
  return read(m[1]) || m[2] || FALLBACK_LINE_COLOR;
}
