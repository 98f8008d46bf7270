// The figures of the report-card poster, derived from the metric record alone.
import { formatCurrency, formatNumber, formatPercent, formatCount } from "../../lib/format";
import {
  shownDailyRatio,
  primaryDrawdown,
  selectEquityCurve,
  standardizedSharpe,
  type Metrics,
} from "../../features/metric-views";

type ReturnKey = "cashflow_adjusted" | "report_initial" | "standardized";
const RETURN_KEYS: readonly ReturnKey[] = ["cashflow_adjusted", "report_initial", "standardized"];

const num = (v: unknown): number | null => (typeof v === "number" && Number.isFinite(v) ? v : null);
const obj = (v: unknown): Record<string, unknown> | null =>
  v !== null && typeof v === "object" && !Array.isArray(v) ? (v as Record<string, unknown>) : null;

export interface ChosenReturn {
  key: ReturnKey | null;
  labelKey: string;
  view: Record<string, unknown> | null;
}

const LABEL_KEYS: Record<ReturnKey, string> = {
  cashflow_adjusted: "components.share_poster.return_cashflow",
  report_initial: "components.share_poster.return_report",
  standardized: "components.share_poster.return_standardized",
};

export function chooseReturnView(metrics: Metrics | null | undefined): ChosenReturn {
  const views = obj(metrics?.return_views);
  const available = (k: ReturnKey) => {
    const v = obj(views?.[k]);
    return v?.available === true ? v : null;
  };
  const preferred = RETURN_KEYS.find((k) => k === views?.preferred);
  const key =
    preferred && available(preferred) ? preferred : (RETURN_KEYS.find((k) => available(k)) ?? null);
  return {
    key,
    labelKey: key ? LABEL_KEYS[key] : LABEL_KEYS.standardized,
    view: key ? available(key) : null,
  };
}

export function totalReturnPct(metrics: Metrics | null | undefined, chosen: ChosenReturn): number {
  const fromView = num(chosen.view?.return_pct);
  if (fromView !== null) return fromView;
  const initial = num(metrics?.initial_balance);
  const final = num(metrics?.final_balance);
  if (initial !== null && final !== null && Math.abs(initial) >= 1e-9) {
    return ((final - initial) / Math.abs(initial)) * 100;
  }
  return 0;
}

export function sparklineValues(metrics: Metrics | null | undefined): number[] {
  const curve = selectEquityCurve(metrics);
  const source: unknown = curve ? curve.points : metrics?.equity_curve;
  const values: number[] = [];
  if (Array.isArray(source)) {
    for (const p of source) {
      const v = num(obj(p)?.equity);
      if (v !== null) values.push(v);
    }
  }
  if (values.length >= 2) return values;
  const initial = num(curve?.initial_balance) ?? num(metrics?.initial_balance);
  const final = num(curve?.final_balance) ?? num(metrics?.final_balance);
  return initial !== null && final !== null ? [initial, final] : [];
}

export const SPARK_WIDTH = 380;
export const SPARK_HEIGHT = 138;
export const RISING = "#58e69b";
export const FALLING = "#ff6d6d";

export interface SparklineGeometry {
  line: string;
  area: string;
  color: string;
  last: { x: number; y: number };
}

export function sparklineGeometry(values: readonly number[]): SparklineGeometry | null {
  const n = values.length;
  if (n < 2) return null;
  let min = values[0];
  let max = values[0];
  for (const v of values) {
    if (v < min) min = v;
    if (v > max) max = v;
  }
  const range = max - min === 0 ? 1 : max - min;
  const pts = values.map((v, i) => ({
    x: (i / (n - 1)) * SPARK_WIDTH,
    y: SPARK_HEIGHT - 18 - ((v - min) / range) * (SPARK_HEIGHT - 36),
  }));
  const line = pts
    .map((p, i) => `${i === 0 ? "M" : "L"}${p.x.toFixed(2)},${p.y.toFixed(2)}`)
    .join(" ");
  return {
    line,
    area: `${line} L${SPARK_WIDTH.toFixed(2)},${SPARK_HEIGHT} L0.00,${SPARK_HEIGHT} Z`,
    color: values[n - 1] >= values[0] ? RISING : FALLING,
    last: pts[n - 1],
  };
}

export function posterFileName(baseName: string, now: Date = new Date()): string {
  return `${baseName}_${now.toISOString().slice(0, 10)}.png`;
}

export function dateLocale(language: string | undefined): string {
  return (language ?? "").startsWith("en") ? "en-US" : "zh-CN";
}

export function websiteHost(url: string): string {
  try {
    return new URL(url).host;
  } catch {
    return url;
  }
}

export type Translate = (key: string, params?: Record<string, unknown>) => string;

export interface PosterTile {
  labelKey: string;
  value: string;
  detail?: string;
  tone?: "good" | "bad";
  color?: string;
}

export function posterTiles(
  metrics: Metrics,
  t: Translate,
): { large: PosterTile[]; small: PosterTile[] } {
  const chosen = chooseReturnView(metrics);
  const dd = primaryDrawdown(metrics, t);
  const net = num(metrics.net_profit);
  const expectancy = num(metrics.expectancy);
  const pf = num(metrics.profit_factor);
  const trades = num(metrics.trade_count);
  const dash = (v: unknown) => (num(v) === null ? "—" : formatNumber(v));
  return {
    large: [
      {
        labelKey: "components.share_poster.net_profit",
        value: formatCurrency(metrics.net_profit),
        detail: t("components.share_poster.total_return_basis", {
          basis: t(chosen.labelKey),
          value: formatPercent(totalReturnPct(metrics, chosen)),
        }),
        tone: net !== null && net >= 0 ? "good" : "bad",
      },
      {
        labelKey: "components.share_poster.max_drawdown",
        value: dd.maxDrawdownPct === null ? "—" : formatPercent(dd.maxDrawdownPct),
        detail: t("components.share_poster.recovery_factor", {
          value: dd.recoveryFactor === null ? "—" : formatNumber(dd.recoveryFactor),
        }),
        tone: "bad",
      },
    ],
    small: [
      { labelKey: "components.share_poster.win_rate", value: formatPercent(metrics.win_rate) },
      {
        labelKey: "components.share_poster.profit_factor",
        value: pf !== null && pf > 0 ? formatNumber(pf) : "N/A",
      },
      {
        labelKey: "components.share_poster.trade_count",
        value: formatCount(trades),
      },
      {
        labelKey: "components.share_poster.expectancy",
        value: formatCurrency(metrics.expectancy),
        color: expectancy !== null && expectancy >= 0 ? "#088653" : "#c54141",
      },
      {
        labelKey: "components.share_poster.standardized_sharpe",
        value: dash(shownDailyRatio(metrics, standardizedSharpe(metrics))),
      },
      {
        labelKey: "components.share_poster.sortino",
        value: dash(shownDailyRatio(metrics, metrics.sortino)),
      },
    ],
  };
}
