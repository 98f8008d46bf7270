// The position-sizing page's models, fields, cache keys and how it reads the engine's replay and
// comparison answers. The engine computes every figure; the page formats, "—" where none is given.
import { formatMoney, isFiniteNumber, formatFixed, signClass } from "../../lib/format";
import { parseFieldNumber } from "../../features/background-task";
import { engineText } from "../engineText";

type Obj = Record<string, unknown>;
export type Translate = (key: string, params?: Record<string, unknown>) => string;
export type SizingParams = Record<string, number>;

export const MODELS: ReadonlyArray<{ id: string; defaults: SizingParams }> = [
  { id: "fixed_lots", defaults: { lots: 0.1 } },
  { id: "fixed_fractional", defaults: { risk_pct: 1, sl_pips: 50 } },
  { id: "fixed_ratio", defaults: { delta: 5000, base_lots: 0.1 } },
  { id: "kelly", defaults: { fraction_mult: 0.5 } },
  { id: "optimal_f", defaults: {} },
  { id: "larry_williams", defaults: { risk_pct: 10 } },
  { id: "martingale", defaults: { base_lots: 0.01, multiplier: 2, max_steps: 6 } },
  { id: "anti_martingale", defaults: { base_lots: 0.1, multiplier: 1.5, max_steps: 4 } },
  { id: "vol_targeted", defaults: { target_vol_pct: 15, lookback: 20 } },
];

export const START_MODEL = "fixed_fractional";

/** A fresh copy of a model's defaults (an unknown model has none). */
export const modelDefaults = (id: string): SizingParams => ({
  ...(MODELS.find((m) => m.id === id)?.defaults ?? {}),
});

export const modelName = (id: unknown, t: Translate): string =>
  typeof id === "string" && MODELS.some((m) => m.id === id)
    ? t(`position_sizing.model_${id}_name`)
    : typeof id === "string" && id !== ""
      ? id
      : "—";

export const modelDesc = (id: string, t: Translate): string =>
  t(`position_sizing.model_${id}_desc`);

/** A parameter's label: its translation, or the key itself when there is none. */
export function paramLabel(key: string, t: Translate): string {
  const k = `position_sizing.param_${key}`;
  const text = t(k);
  return text === k || text === "" ? key : text;
}

/** The initial balance typed: no number, or 0, falls back to the basis's balance. */
export function editBalance(text: string, basisBalance: number): number {
  const v = parseFieldNumber(text);
  return Number.isFinite(v) && v !== 0 ? v : basisBalance;
}

/** A model parameter typed: a value that is no finite number is kept as 0. */
export function editParam(text: string): number {
  const v = parseFieldNumber(text);
  return Number.isFinite(v) ? v : 0;
}

interface ScopeKeys {
  accountId?: string;
  projectId?: string;
  filter?: unknown;
}

export const simulationKey = (
  scopeKey: string,
  scope: ScopeKeys,
  model: string,
  params: SizingParams,
  balance: number,
): unknown[] => [
  "task:position-sizing",
  scopeKey,
  scope.accountId ?? null,
  scope.projectId ?? null,
  scope.filter ?? null,
  model,
  params,
  balance,
];

export const compareKey = (scopeKey: string, scope: ScopeKeys, balance: number): unknown[] => [
  "task:position-sizing-compare",
  scopeKey,
  scope.accountId ?? null,
  scope.projectId ?? null,
  scope.filter ?? null,
  balance,
];

const isObj = (v: unknown): v is Obj => v !== null && typeof v === "object" && !Array.isArray(v);
const pct2 = (v: unknown): string => (isFiniteNumber(v) ? `${formatFixed(v, 2)}%` : "—");
const fixed2 = (v: unknown): string => (isFiniteNumber(v) ? formatFixed(v, 2) : "—");

export type Variant = "positive" | "negative" | "warning" | "default";
export interface Kpi {
  id: string;
  label: string;
  value: string;
  variant: Variant;
  hint?: string;
}

const signVariant = (v: unknown): Variant =>
  isFiniteNumber(v) ? (v >= 0 ? "positive" : "negative") : "default";

export function simulationKpis(r: Obj, t: Translate): Kpi[] {
  return [
    {
      id: "final",
      label: t("position_sizing.kpi_final"),
      value: formatMoney(r.final_equity),
      variant: signVariant(r.net_profit),
    },
    {
      id: "return",
      label: t("position_sizing.kpi_return"),
      value: pct2(r.return_pct),
      variant: signVariant(r.return_pct),
    },
    {
      id: "max_dd",
      label: t("position_sizing.kpi_max_dd"),
      value: pct2(r.max_drawdown_pct),
      variant: "negative",
    },
    {
      id: "avg_lots",
      label: t("position_sizing.kpi_avg_lots"),
      value: fixed2(r.lots_avg),
      variant: "default",
      hint: t("position_sizing.max_hint", { v: fixed2(r.lots_max) }),
    },
  ];
}

// The engine's model warnings, read in the page's language.
const warningWords = engineText({
  "Martingale 高破产风险，仅供参考": "position_sizing.warning_martingale",
});

/** The warning text of a replay, when it carries one, in the page's language. */
export const warningText = (r: Obj): string =>
  typeof r.warning === "string" && r.warning.trim() !== "" ? warningWords(r.warning.trim()) : "";

/** A stop-risk count: a whole number, truncated toward zero, never below 0; "—" when absent. */
export function countText(v: unknown): string {
  if (!isFiniteNumber(v)) return "—";
  return String(Math.max(0, Math.trunc(v)));
}

export interface StopCoverage {
  total: string;
  tiles: { id: string; label: string; value: string; tone: string }[];
}

export function stopCoverage(r: Obj, t: Translate): StopCoverage | null {
  const c = r.stop_risk_coverage;
  if (!isObj(c)) return null;
  return {
    total: t("position_sizing.stop_total", { n: countText(c.total_count) }),
    tiles: [
      {
        id: "actual",
        label: t("position_sizing.stop_actual"),
        value: countText(c.actual_count),
        tone: "text-success",
      },
      {
        id: "fallback",
        label: t("position_sizing.stop_fallback"),
        value: countText(c.fallback_count),
        tone: "text-warning",
      },
      {
        id: "unavailable",
        label: t("position_sizing.stop_unavailable"),
        value: countText(c.unavailable_count),
        tone: "text-danger",
      },
      {
        id: "legacy",
        label: t("position_sizing.stop_legacy"),
        value: countText(c.legacy_calculation_count),
        tone: "",
      },
    ],
  };
}

/** The replayed equity, numbered 1, 2, 3 … in trade order (entries that are no number dropped). */
export function equityPoints(r: Obj): { time: number; equity: number }[] {
  const curve = Array.isArray(r.equity_curve) ? r.equity_curve : [];
  const out: { time: number; equity: number }[] = [];
  curve.forEach((v, i) => {
    const e = isObj(v) ? v.equity : v;
    if (isFiniteNumber(e)) out.push({ time: i + 1, equity: e });
  });
  return out;
}

export interface CompareRow {
  model: string;
  final: string;
  ret: string;
  retTone: string;
  maxDd: string;
  ruined: boolean;
}

export function compareRows(answer: unknown, t: Translate): CompareRow[] {
  const rows = isObj(answer) && Array.isArray(answer.results) ? answer.results : [];
  return rows.filter(isObj).map((r) => ({
    model: modelName(r.model, t),
    final: formatMoney(r.final_equity),
    ret: pct2(r.return_pct),
    retTone: signClass(r.return_pct),
    maxDd: pct2(r.max_drawdown_pct),
    ruined: r.ruined === true,
  }));
}
