// Reads the parameter stress test's answer: scenario replays and their comparison against the
// baseline. Figures are the engine's; only where a row lacks one does the page fall back as the
// comparison's definition says (final balance against the base's, drawdown in points).
import { t } from "../../i18n";
import { asList, asObject, finite, keyedLabel } from "../keyedLabel";

import { formatFixed } from "../../lib/format";
export interface ScenarioRow {
  id: string;
  name: string;
  final: number;
  totalReturn: number;
  maxDdAbs: number;
  maxDdPct: number;
  ruined: boolean;
  curve: number[];
}

export interface ComparisonRow {
  id: string;
  name: string;
  final: number;
  maxDd: number;
  change: number;
  ddChange: number;
  ruined: boolean;
}

export interface StressView {
  available: boolean;
  nTrades: number;
  message: string;
  start: number;
  scenarios: ScenarioRow[];
  comparison: ComparisonRow[];
}

export const DEFAULT_START = 10000;

const first = (...values: unknown[]): number | null => {
  for (const v of values) {
    const n = finite(v);
    if (n !== null) return n;
  }
  return null;
};
const flag = (...values: unknown[]): boolean | null => {
  for (const v of values) if (typeof v === "boolean") return v;
  return null;
};

/**
 * A scenario's display name: the page's own by id (the engine's label is Simplified Chinese),
 * then the engine's label, then the id.
 */
export function scenarioName(id: string, label: unknown): string {
  if (id === "") return t("stress_test.unknown_scenario");
  return keyedLabel(`stress_test.scenarios.${id}`, label, id).trim();
}

const CURVE_FIELDS = ["equity", "value", "balance", "final_balance"] as const;

export function curveValues(raw: unknown): number[] {
  const out: number[] = [];
  for (const e of asList(raw)) {
    if (finite(e) !== null) {
      out.push(e as number);
      continue;
    }
    const o = asObject(e);
    const key = CURVE_FIELDS.find((k) => k in o && o[k] !== undefined && o[k] !== null);
    const v = key ? finite(o[key]) : null;
    if (v !== null) out.push(v);
  }
  return out;
}

const relative = (value: number, base: number): number =>
  base === 0 ? 0 : ((value - base) / Math.abs(base)) * 100;

export function readStressResult(raw: unknown): StressView {
  const r = asObject(raw);
  const available = r.available === true;
  const start = finite(r.initial_balance) ?? DEFAULT_START;
  const labels = new Map<string, unknown>();
  const scenarios: ScenarioRow[] = !available
    ? []
    : asList(r.results).map((e, i) => {
        const o = asObject(e);
        const s = asObject(o.stats);
        const id =
          typeof o.scenario === "string" && o.scenario !== "" ? o.scenario : `scenario_${i + 1}`;
        labels.set(id, o.label_zh);
        const final =
          first(s.final_balance, o.final_balance, o.final_equity) ??
          start + (finite(o.net_profit) ?? 0);
        return {
          id,
          name: scenarioName(id, o.label_zh),
          final,
          totalReturn: first(s.total_return_pct) ?? relative(final, start),
          maxDdAbs: first(s.max_dd_abs, o.max_dd_abs, o.max_drawdown_abs) ?? 0,
          maxDdPct: first(s.max_dd_pct, o.max_dd_pct, o.max_drawdown_pct) ?? 0,
          ruined: flag(s.ruined, o.ruined) ?? false,
          curve: curveValues(o.equity_curve),
        };
      });
  const base = scenarios.find((s) => s.id === "baseline") ?? scenarios[0];
  const baseBalance = base ? base.final : start;
  const baseDd = base ? base.maxDdPct : 0;
  const table = asList(r.comparison_table);
  const comparison: ComparisonRow[] = !available
    ? []
    : (table.length > 0 ? table : scenarios.map(() => ({}))).map((e, i) => {
        const o = asObject(e);
        const id =
          typeof o.scenario === "string" && o.scenario !== ""
            ? o.scenario
            : (scenarios[i]?.id ?? `scenario_${i + 1}`);
        const match = scenarios.find((s) => s.id === id) ?? scenarios[i];
        const final = first(o.final_balance, o.final_equity) ?? match?.final ?? baseBalance;
        const maxDd = first(o.max_dd_pct, o.max_drawdown_pct) ?? match?.maxDdPct ?? 0;
        return {
          id,
          name: scenarioName(id, o.label_zh ?? (match ? labels.get(match.id) : undefined)),
          final,
          maxDd,
          change: first(o.delta_vs_baseline_pct) ?? relative(final, baseBalance),
          ddChange: first(o.delta_dd_pct) ?? maxDd - baseDd,
          ruined: flag(o.ruined) ?? match?.ruined ?? false,
        };
      });
  return {
    available,
    nTrades: finite(r.n_trades) ?? 0,
    message: typeof r.message === "string" ? r.message.trim() : "",
    start,
    scenarios,
    comparison,
  };
}

/** A change in per cent with its sign; beyond ±999 % it is only said to be beyond. */
export function signedPercent(v: unknown, digits: number, plusAtZero = false): string {
  const n = finite(v);
  if (n === null) return "—";
  if (n > 999) return ">+999%";
  if (n < -999) return "<-999%";
  return `${n > 0 || (n === 0 && plusAtZero) ? "+" : ""}${formatFixed(n, digits)}%`;
}

export type SignTone = "pos" | "neg" | "muted";

/** Which colour a signed figure takes: positive, negative, or the zero colour (positive's). */
export function signTone(v: unknown, zero: "pos" | "neg" = "pos"): SignTone {
  const n = finite(v);
  if (n === null) return "muted";
  return n > 0 ? "pos" : n < 0 ? "neg" : zero;
}

export const SCENARIO_COLORS = ["#3b82f6", "#ef4444", "#f59e0b", "#a855f7", "#10b981", "#ec4899"];
export const scenarioColor = (index: number): string =>
  SCENARIO_COLORS[
    ((index % SCENARIO_COLORS.length) + SCENARIO_COLORS.length) % SCENARIO_COLORS.length
  ];

export interface Overlay {
  low: number;
  high: number;
  lines: { id: string; color: string; points: string }[];
}

const path = (curve: number[], w: number, h: number, low: number, span: number): string =>
  curve
    .map((v, j) => {
      const x = (j / Math.max(curve.length - 1, 1)) * w;
      const y = h - ((v - low) / span) * h;
      return `${x.toFixed(2)},${y.toFixed(2)}`;
    })
    .join(" ");

/** The overlay drawing (800 × 240) on one scale for all curves; null when no curve has a value. */
export function overlay(rows: readonly ScenarioRow[]): Overlay | null {
  const all = rows.flatMap((r) => r.curve);
  if (all.length === 0) return null;
  const low = Math.min(...all);
  const high = Math.max(...all);
  const span = high - low > 0 ? high - low : 1;
  return {
    low,
    high,
    lines: rows
      .map((r, i) => ({
        id: r.id,
        color: scenarioColor(i),
        points: path(r.curve, 800, 240, low, span),
      }))
      .filter((l, i) => rows[i].curve.length > 0),
  };
}

/** A card's small curve (400 × 60) on its own scale; null below two values. */
export function sparkPoints(curve: readonly number[]): string | null {
  if (curve.length < 2) return null;
  const min = Math.min(...curve);
  const max = Math.max(...curve);
  return path([...curve], 400, 60, min, max - min || 1);
}

// The compute core words its two refusals in Simplified Chinese; the page reads them in the
// reader's language.
const CORE_MESSAGES: Record<string, string> = {
  没有可用于压力测试的已平仓交易数据: "stress_test.unavailable_no_trades",
  "至少需要 2 笔交易才能运行压力测试": "stress_test.unavailable_two_trades",
};

/** Why the test cannot run: the engine's message in the reader's words, or the page's own. */
export function unavailableText(view: StressView | null): string {
  const m = view?.message ?? "";
  if (m === "" || m === "ok") return t("stress_test.unavailable_default");
  const key = CORE_MESSAGES[m];
  return key ? t(key) : m;
}
