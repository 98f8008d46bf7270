// What the causal sizing page sends and shows: its controls (which are enabled with which model),
// the request, and the replay's figures, derived from the trace only where the replay gives none.
// Every figure is the engine's; a missing one reads "—".
import { figureOf, recordOf as record, type Rec } from "../../api/decode/shape";
import {
  countText,
  finiteList,
  moneyText,
  pctText,
  probabilityText,
  type Translate,
} from "../../components/professional/professionalFormat";
import type { QualityCell } from "../../components/professional/ProfessionalParts";

export type CausalModel = "kelly" | "optimal_f" | "fixed_fractional";
export type CausalMode = "expanding" | "rolling";
export const CAUSAL_MODELS: CausalModel[] = ["kelly", "optimal_f", "fixed_fractional"];
export const CAUSAL_MODES: CausalMode[] = ["expanding", "rolling"];
export const CAUSAL_LISTS = {
  minHistory: [10, 20, 30, 50],
  window: [50, 100, 200, 500],
  maxRisk: [2, 3, 5, 8, 10],
  kellyMult: [0.25, 0.5, 0.75, 1],
  fixedRisk: [0.25, 0.5, 1, 1.5, 2],
  fallback: [20, 30, 50, 80, 100],
} as const;
export type CausalList = keyof typeof CAUSAL_LISTS;

export interface CausalControls {
  model: CausalModel;
  mode: CausalMode;
  minHistory: number;
  window: number;
  maxRisk: number;
  kellyMult: number;
  fixedRisk: number;
  fallback: number;
}

export const INITIAL_CONTROLS: CausalControls = {
  model: "kelly",
  mode: "expanding",
  minHistory: 20,
  window: 100,
  maxRisk: 5,
  kellyMult: 0.5,
  fixedRisk: 1,
  fallback: 50,
};

/** Optimal-f searches a bounded history, so choosing it also makes the history rolling. */
export const chooseModel = (c: CausalControls, model: CausalModel): CausalControls => ({
  ...c,
  model,
  mode: model === "optimal_f" ? "rolling" : c.mode,
});

export function enabledLists(c: CausalControls): Record<CausalList, boolean> {
  const sized = c.model !== "fixed_fractional";
  return {
    minHistory: sized,
    window: sized && c.mode !== "expanding",
    maxRisk: sized,
    kellyMult: c.model === "kelly",
    fixedRisk: !sized,
    fallback: !sized,
  };
}

/** The command's arguments; a disabled control still sends its value. */
export const causalParams = (
  scopeParams: Record<string, unknown>,
  c: CausalControls,
  initialBalance: number,
) => ({
  ...scopeParams,
  model: c.model,
  mode: c.mode,
  initialBalance,
  minHistory: c.minHistory,
  window: c.window,
  minLots: 0.01,
  maxRiskPct: c.maxRisk,
  fractionMult: c.kellyMult,
  riskPct: c.fixedRisk,
  fallbackSlPips: c.fallback,
});

export const causalKeyValues = (c: CausalControls, initialBalance: number) => [
  c.model,
  c.mode,
  initialBalance,
  c.minHistory,
  c.window,
  c.maxRisk,
  c.kellyMult,
  c.fixedRisk,
  c.fallback,
];

export type Tone = "good" | "warn" | "bad" | "info" | "neutral";

const traceOf = (rp: Rec): Rec[] => (Array.isArray(rp.trace) ? rp.trace.map((e) => record(e)) : []);

export interface Derived {
  warmups: number;
  avgFraction: number | null;
  sources: [string, number][];
}

export function derived(rp: Rec): Derived {
  const trace = traceOf(rp);
  const warm = figureOf(rp.warmup_count);
  const avg = figureOf(rp.applied_fraction_avg);
  const fractions = finiteList(trace.map((e) => e.applied_fraction));
  const given = Object.entries(record(rp.risk_source_counts)).flatMap(([k, v]) => {
    const n =
      typeof v === "number" ? v : typeof v === "string" && v.trim() !== "" ? Number(v) : NaN;
    return Number.isFinite(n) ? [[k, n] as [string, number]] : [];
  });
  let sources = given;
  if (sources.length === 0) {
    const counted = new Map<string, number>();
    for (const e of trace) {
      const s = typeof e.risk_source === "string" ? e.risk_source : "unknown";
      counted.set(s, (counted.get(s) ?? 0) + 1);
    }
    sources = [...counted.entries()];
  }
  return {
    warmups: warm ?? trace.filter((e) => e.warmup === true).length,
    avgFraction:
      avg ?? (fractions.length ? fractions.reduce((a, b) => a + b, 0) / fractions.length : null),
    sources,
  };
}

export function qualityItems(result: unknown, t: Translate): QualityCell[] {
  const rp = record(record(result).replay);
  const d = derived(rp);
  const k = "causal_positioning.";
  return [
    {
      id: "trades",
      label: t(`${k}trade_count`),
      value: countText(rp.trade_count, 0),
      tone: "good",
    },
    { id: "warmup", label: t(`${k}warmup_count`), value: countText(d.warmups, 0), tone: "neutral" },
    {
      id: "fraction",
      label: t(`${k}avg_fraction`),
      value: probabilityText(d.avgFraction),
      tone: "neutral",
    },
    rp.ruined
      ? { id: "ruined", label: t(`${k}ruined`), value: t("common.yes"), tone: "warn" }
      : { id: "ruined", label: t(`${k}ruined`), value: t("common.no"), tone: "good" },
  ];
}

export interface Kpi {
  id: string;
  label: string;
  value: string;
  hint?: string;
  tone: Tone;
}

export function causalKpis(result: unknown, currency: string, t: Translate): Kpi[] {
  const rp = record(record(result).replay);
  const k = "causal_positioning.";
  const ret = figureOf(rp.return_pct) ?? 0;
  const dd = figureOf(rp.max_drawdown_pct) ?? 0;
  return [
    {
      id: "final_equity",
      label: t(`${k}final_equity`),
      value: moneyText(rp.final_equity, currency, 0),
      tone: "info",
    },
    {
      id: "return_pct",
      label: t(`${k}return_pct`),
      value: pctText(rp.return_pct),
      tone: ret >= 0 ? "good" : "bad",
    },
    {
      id: "max_drawdown",
      label: t(`${k}max_drawdown`),
      value: pctText(rp.max_drawdown_pct),
      tone: dd <= 20 ? "good" : "warn",
    },
    {
      id: "avg_lots",
      label: t(`${k}avg_lots`),
      value: countText(rp.lots_avg, 3),
      hint: `${t(`${k}max_lots`)}: ${countText(rp.lots_max, 3)}`,
      tone: "neutral",
    },
  ];
}

/** A sizing model's name as the page writes it; another engine value as it came. */
export const modelName = (m: string, t: Translate): string =>
  m === "kelly"
    ? "Kelly"
    : m === "optimal_f"
      ? "Optimal-f"
      : m === "fixed_fractional"
        ? t("causal_positioning.fixed_fractional")
        : m;

export function diagnosticRows(result: unknown, currency: string, t: Translate) {
  const diag = record(record(result).full_sample_diagnostic);
  const k = "causal_positioning.";
  return [
    {
      id: "method",
      label: t(`${k}method`),
      value: typeof diag.method === "string" ? modelName(diag.method, t) : "—",
    },
    { id: "sample_count", label: t(`${k}sample_count`), value: countText(diag.sample_count, 0) },
    {
      id: "theoretical",
      label: t(`${k}theoretical_fraction`),
      value: probabilityText(diag.theoretical_fraction),
    },
    {
      id: "applied",
      label: t(`${k}applied_cap_fraction`),
      value: probabilityText(diag.applied_fraction),
    },
    {
      id: "loss_basis",
      label: t(`${k}loss_basis`),
      value: moneyText(diag.loss_basis_per_lot, currency, 2),
    },
  ];
}

export const equityCurve = (result: unknown): number[] =>
  finiteList(record(record(result).replay).equity_curve);

export interface CoverageTile {
  id: string;
  label: string;
  count: string;
  share: string;
  colour: "success" | "warning" | "danger" | "info";
}

/** The stop-risk tiles, or null when the replay reports no coverage. */
export function coverageTiles(result: unknown, t: Translate): CoverageTile[] | null {
  const top = record(result).stop_risk_coverage;
  const cov = record(
    top !== undefined && top !== null ? top : record(record(result).replay).stop_risk_coverage,
  );
  if (Object.keys(cov).length === 0) return null;
  const total = figureOf(cov.total_count);
  const k = "causal_positioning.";
  const tiles: [string, string, string, CoverageTile["colour"]][] = [
    ["actual", `${k}actual_stop`, "actual_count", "success"],
    ["fallback", `${k}fallback_stop_used`, "fallback_count", "warning"],
    ["unavailable", `${k}unavailable_stop`, "unavailable_count", "danger"],
    ["legacy", `${k}reliable_stop`, "legacy_calculation_count", "info"],
  ];
  return tiles.map(([id, key, field, colour]) => {
    const n = figureOf(cov[field]);
    return {
      id,
      label: t(key),
      count: countText(n, 0),
      share: n === null || total === null || total === 0 ? "—" : probabilityText(n / total),
      colour,
    };
  });
}

export interface TraceRow {
  index: string;
  history: string;
  fraction: string;
  lots: string;
  profit: string;
  profitGood: boolean;
  equity: string;
  source: string;
}

export function traceRows(result: unknown, currency: string): TraceRow[] {
  const trace = traceOf(record(record(result).replay)).slice(-12);
  return trace.map((e) => ({
    index: countText(e.index, 0),
    history: countText(e.history_count, 0),
    fraction: probabilityText(e.applied_fraction),
    lots: countText(e.lots, 3),
    profit: moneyText(e.profit, currency, 2),
    profitGood: (figureOf(e.profit) ?? 0) >= 0,
    equity: moneyText(e.equity, currency, 2),
    source: typeof e.risk_source === "string" ? e.risk_source : "—",
  }));
}

// The text key of a replay's risk source; a source the page does not know is shown as it comes.
const SOURCE_KEYS: Record<string, string> = {
  actual_stop: "causal_positioning.actual_stop",
  fallback_stop: "causal_positioning.fallback_stop_used",
  unavailable: "causal_positioning.unavailable_stop",
  recorded_lots: "causal_positioning.recorded_lots",
};
export function sourceLabel(source: string, t: (key: string) => string): string {
  const key = SOURCE_KEYS[source];
  return key ? t(key) : source;
}
