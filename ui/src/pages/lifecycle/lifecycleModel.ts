// Reads the lifecycle analysis: the stage of the strategy, the recent window's figures against
// its history, the alerts and the rolling series. Figures are the engine's; the page only formats
// and draws them, and a figure the engine does not give shows "—".
import type { QualityItem } from "../../components/analysis";
import { t } from "../../i18n";
import { messageText } from "../../i18n/engineLabels";
import { formatFixed } from "../../lib/format";
import type { InsightTone } from "../insights-kit";
import { asList, asObject, finite, keyedLabel } from "../keyedLabel";
import { plotDomain } from "../../components/charts/axisFormat";

export const STAGES = ["incubating", "growing", "stable", "decaying", "dying", "unknown"] as const;
export type Stage = (typeof STAGES)[number];

const STAGE_TONE: Record<Stage, InsightTone> = {
  incubating: "info",
  growing: "good",
  stable: "good",
  decaying: "warn",
  dying: "bad",
  unknown: "neutral",
};

/** One of the six stages; any other value reads as "unknown". */
export const knownStage = (stage: unknown): Stage =>
  (STAGES as readonly unknown[]).includes(stage) ? (stage as Stage) : "unknown";

export const stageTone = (stage: unknown): InsightTone => STAGE_TONE[knownStage(stage)];

export const stageName = (stage: unknown): string => t(`lifecycle.stages.${knownStage(stage)}`);

/** The badge beside the stage's name: the raw stage in upper case, in the reader's script. */
export const stageBadge = (stage: unknown): string =>
  keyedLabel(`lifecycle.badges.${String(stage)}`, String(stage).toUpperCase());

// The stage box: tinted by tone; info and neutral stay on the surface.
const BOX_CLASS: Record<InsightTone, string> = {
  good: "border-success/30 bg-success/5",
  warn: "border-warning/30 bg-warning/5",
  bad: "border-danger/30 bg-danger/5",
  info: "border-border-subtle bg-bg-surface",
  neutral: "border-border-subtle bg-bg-surface",
};
export const stageBoxClass = (tone: InsightTone): string => BOX_CLASS[tone];

/** Sharpe deviation from its history: bad below −2, warn below −1, good above 1.5. */
export function zTone(z: number | null): InsightTone {
  if (z === null) return "neutral";
  if (z < -2) return "bad";
  if (z < -1) return "warn";
  if (z > 1.5) return "good";
  return "neutral";
}

export interface RollingSeries {
  window: string;
  values: (number | null)[];
}

export interface LifecycleAlert {
  high: boolean;
  text: string;
}

export interface LifecycleView {
  available: boolean;
  nTrades: number;
  stage: string;
  stageReason: string;
  sharpeRecent: number | null;
  nRecent: number | null;
  winRateRecent: number | null;
  pfRecent: number | null;
  zScore: number | null;
  alerts: LifecycleAlert[];
  dates: string[];
  sharpe: RollingSeries[];
  winRate: RollingSeries[];
  cumulative: (number | null)[];
}

// Window sizes in the object's order, which for keys that are whole numbers is ascending.
const seriesOf = (raw: unknown): RollingSeries[] =>
  Object.entries(asObject(raw)).map(([window, values]) => ({
    window,
    values: asList(values).map(finite),
  }));

export function readLifecycleResult(raw: unknown): LifecycleView {
  const r = asObject(raw);
  const current = asObject(r.current_metrics);
  const history = asObject(r.historical_metrics);
  const rolling = asObject(r.rolling);
  return {
    available: r.available === true,
    nTrades: finite(r.n_trades) ?? 0,
    stage: typeof r.lifecycle_stage === "string" ? r.lifecycle_stage : "unknown",
    stageReason: messageText(r.stage_reason_code, r.stage_reason ?? "").trim(),
    sharpeRecent: finite(current.sharpe_recent),
    nRecent: finite(current.n_recent),
    winRateRecent: finite(current.win_rate_recent),
    pfRecent: finite(current.pf_recent),
    zScore: finite(history.z_score_sharpe),
    alerts: asList(r.alerts)
      .map(asObject)
      .map((a) => ({ high: a.level === "high", text: messageText(a.msg_code, a.msg ?? "").trim() }))
      .filter((a) => a.text !== ""),
    dates: asList(rolling.dates).map((d) => (typeof d === "string" ? d : "")),
    sharpe: seriesOf(rolling.sharpe),
    winRate: seriesOf(rolling.win_rate),
    cumulative: asList(rolling.cumulative_pnl).map(finite),
  };
}

export const lifecycleQualityItem = (nTrades: number): QualityItem =>
  nTrades >= 180
    ? {
        label: t("lifecycle.quality_label"),
        level: "ok",
        detail: t("lifecycle.quality_detail_ok"),
      }
    : {
        label: t("lifecycle.quality_label"),
        level: "estimated",
        detail: t("lifecycle.quality_detail_estimated"),
      };

export const SERIES_COLORS = ["#3b82f6", "#a855f7", "#10b981"];
export const CHART_W = 800;

/** The last value of a series that is there, or null. */
export function latestValue(values: readonly (number | null)[]): number | null {
  for (let i = values.length - 1; i >= 0; i--) if (values[i] !== null) return values[i];
  return null;
}

export interface ChartLine {
  window: string;
  color: string;
  points: string;
  latest: string;
}

export interface RollingChart {
  lines: ChartLine[];
  refY: number | null;
}

const xAt = (g: number, n: number) => (g / Math.max(1, n - 1)) * CHART_W;
const coord = (v: number) => String(Math.round(v * 100) / 100);

/** The values at the bottom and top of a rolling chart: one scale for all its series. */
export const rollingDomain = (series: readonly RollingSeries[]) =>
  plotDomain(series.flatMap((s) => s.values.filter((v): v is number => v !== null)));

/**
 * The rolling chart of a set of series: one line per series through its values that are there,
 * on one scale; null when no series holds a value.
 */
export function rollingChart(
  series: readonly RollingSeries[],
  format: (v: number) => string,
  height: number,
  reference?: number,
): RollingChart | null {
  const domain = rollingDomain(series);
  if (!domain) return null;
  const low = domain.bottom;
  const span = domain.top - domain.bottom;
  const yAt = (v: number) => height - ((v - low) / span) * height;
  return {
    lines: series.map((s, i) => {
      const latest = latestValue(s.values);
      return {
        window: s.window,
        color: SERIES_COLORS[i % SERIES_COLORS.length],
        points: s.values
          .flatMap((v, g) =>
            v === null ? [] : [`${coord(xAt(g, s.values.length))},${coord(yAt(v))}`],
          )
          .join(" "),
        latest: latest === null ? "—" : format(latest),
      };
    }),
    refY: reference === undefined ? null : yAt(reference),
  };
}

export const sharpeText = (v: number): string => formatFixed(v, 2);
export const winRateText = (v: number): string => `${formatFixed(v * 100, 0)}%`;

export interface EquityCurve {
  points: string;
  low: number;
  high: number;
  /** The values at the curve's two ends, written beside its first and last dates. */
  first: number;
  last: number;
}

/**
 * The cumulative result as one line on the scale of its low and high, with the values it starts
 * and ends at; null when nothing can be drawn.
 */
export function equityCurve(
  values: readonly (number | null)[],
  height: number,
): EquityCurve | null {
  const shown = values.filter((v): v is number => v !== null);
  const domain = plotDomain(shown);
  if (!domain) return null;
  const low = domain.bottom;
  const high = Math.max(...shown);
  const span = domain.top - domain.bottom;
  return {
    points: values
      .flatMap((v, i) =>
        v === null
          ? []
          : [`${coord(xAt(i, values.length))},${coord(height - ((v - low) / span) * height)}`],
      )
      .join(" "),
    low,
    high,
    first: shown[0],
    last: shown[shown.length - 1],
  };
}
