// The risk-budget page's limits, the task parameters and result key they give, and the texts
// of its result view.
import { plainEdit } from "../../features/background-task/fieldEdit";
import { isFiniteNumber, formatDecimal } from "../../lib/format";
import {
  pctText,
  probabilityText,
  type Translate,
} from "../../components/professional/professionalFormat";

export type RbField =
  | "minRiskPct"
  | "maxRiskPct"
  | "stepRiskPct"
  | "iterations"
  | "ruinFloorPct"
  | "maxDrawdownPct"
  | "maxRuinProbabilityPct"
  | "maxOosDrawdownPct"
  | "minOosReturnPct";

export type RbInputs = Record<RbField, number>;

export interface RbFieldDef {
  id: RbField;
  labelKey: string;
  initial: number;
  step: number;
  min?: number;
  max?: number;
  percent: boolean;
}

export const RB_FIELDS: readonly RbFieldDef[] = [
  {
    id: "minRiskPct",
    labelKey: "risk_budget.min_risk",
    initial: 0.25,
    step: 0.05,
    min: 0.01,
    percent: true,
  },
  {
    id: "maxRiskPct",
    labelKey: "risk_budget.max_risk",
    initial: 3,
    step: 0.05,
    percent: true,
  },
  {
    id: "stepRiskPct",
    labelKey: "risk_budget.step",
    initial: 0.25,
    step: 0.05,
    min: 0.01,
    percent: true,
  },
  {
    id: "iterations",
    labelKey: "risk_budget.iterations",
    initial: 1000,
    step: 100,
    min: 100,
    max: 10000,
    percent: false,
  },
  {
    id: "ruinFloorPct",
    labelKey: "risk_budget.ruin_floor",
    initial: 50,
    step: 5,
    min: 0,
    max: 100,
    percent: true,
  },
  {
    id: "maxDrawdownPct",
    labelKey: "risk_budget.max_dd",
    initial: 30,
    step: 1,
    min: 0,
    max: 100,
    percent: true,
  },
  {
    id: "maxRuinProbabilityPct",
    labelKey: "risk_budget.max_ruin",
    initial: 5,
    step: 0.5,
    min: 0,
    max: 100,
    percent: true,
  },
  {
    id: "maxOosDrawdownPct",
    labelKey: "risk_budget.max_oos_dd",
    initial: 30,
    step: 1,
    min: 0,
    max: 100,
    percent: true,
  },
  {
    id: "minOosReturnPct",
    labelKey: "risk_budget.min_oos_return",
    initial: 0,
    step: 1,
    min: -100,
    percent: true,
  },
];

export const RB_DEFAULTS = Object.fromEntries(RB_FIELDS.map((f) => [f.id, f.initial])) as RbInputs;

/** The typed number is taken unchanged (the limits are field hints); empty gives 0. */
export const editRbField = (text: string) => plainEdit(text);

// The engine refuses a search beyond these bounds with a message of its own; the form refuses
// it first, in the page's words, and sends nothing.
export const MAX_RISK_CANDIDATES = 400;

/** The number of grid points the engine scans, counted as it counts them; stops past the cap. */
export function riskGridSize(min: number, max: number, step: number): number {
  if (![min, max, step].every(Number.isFinite) || step <= 0 || max < min) return 0;
  let n = 0;
  for (let k = 0; n <= MAX_RISK_CANDIDATES; k++) {
    const v = Math.round((min + k * step) * 1e6) / 1e6;
    if (v > max + 1e-9) break;
    n++;
  }
  return n;
}

type Bound = { field: RbField; min: number; max: number; above?: boolean; whole?: boolean };
const BOUNDS: readonly Bound[] = [
  { field: "minRiskPct", min: 0, max: 100, above: true },
  { field: "maxRiskPct", min: 0, max: 100, above: true },
  { field: "stepRiskPct", min: 0.0001, max: 100 },
  { field: "iterations", min: 10, max: 100000, whole: true },
  { field: "ruinFloorPct", min: 0, max: 100 },
  { field: "maxDrawdownPct", min: 0, max: 100 },
  { field: "maxRuinProbabilityPct", min: 0, max: 100 },
  { field: "maxOosDrawdownPct", min: 0, max: 100 },
  { field: "minOosReturnPct", min: -100, max: 1e9 },
];

/** The first reason the inputs cannot be searched, in the page's words; null when they can. */
export function riskBudgetInputProblem(inputs: RbInputs, t: Translate): string | null {
  const label = (field: RbField) => t(RB_FIELDS.find((f) => f.id === field)!.labelKey);
  for (const b of BOUNDS) {
    const v = inputs[b.field];
    const low = b.above ? v > b.min : v >= b.min;
    if (!Number.isFinite(v) || !low || v > b.max)
      return t(b.above ? "risk_budget.err_positive" : "risk_budget.err_range", {
        field: label(b.field),
        min: b.min,
        max: b.max,
      });
    if (b.whole && !Number.isInteger(v))
      return t("risk_budget.err_whole", { field: label(b.field) });
  }
  if (inputs.maxRiskPct < inputs.minRiskPct) return t("risk_budget.err_max_below_min");
  const n = riskGridSize(inputs.minRiskPct, inputs.maxRiskPct, inputs.stepRiskPct);
  if (n > MAX_RISK_CANDIDATES) return t("risk_budget.err_grid", { max: MAX_RISK_CANDIDATES });
  return null;
}

export interface RbScope {
  accountId?: string;
  projectId?: string;
  filter?: Record<string, unknown>;
}

/** The task parameters; scope keys the scope lacks are left out. */
export function riskBudgetParams(inputs: RbInputs, scope: RbScope, initialBalance: number) {
  const out: Record<string, unknown> = {};
  if (scope.accountId !== undefined && !scope.projectId) out.account_id = scope.accountId;
  if (scope.projectId !== undefined) out.project_id = scope.projectId;
  if (scope.projectId !== undefined && scope.filter !== undefined) out.filter = scope.filter;
  return {
    ...out,
    min_risk_pct: inputs.minRiskPct,
    max_risk_pct: inputs.maxRiskPct,
    step_risk_pct: inputs.stepRiskPct,
    iterations: inputs.iterations,
    initial_balance: initialBalance,
    seed: 42,
    ruin_floor_pct: inputs.ruinFloorPct,
    max_drawdown_pct: inputs.maxDrawdownPct,
    max_ruin_probability: inputs.maxRuinProbabilityPct / 100,
    max_oos_drawdown_pct: inputs.maxOosDrawdownPct,
    min_oos_return_pct: inputs.minOosReturnPct,
    oos_ratio: 0.3,
  };
}

export const riskBudgetKey = (scope: RbScope, initialBalance: number, epoch: number): unknown[] => [
  "professional-risk-budget:last-success",
  scope.accountId ?? null,
  scope.projectId ?? null,
  scope.filter ?? null,
  initialBalance,
  epoch,
];

type Obj = Record<string, unknown>;
const obj = (v: unknown): Obj =>
  v !== null && typeof v === "object" && !Array.isArray(v) ? (v as Obj) : {};

export function violationText(code: unknown, constraints: unknown, t: Translate): string {
  const c = obj(constraints);
  switch (code) {
    case "max_drawdown_p95":
      return t("risk_budget.violation_dd", {
        value: pctText(c.max_drawdown_pct, 1),
      });
    case "ruin_probability":
      return t("risk_budget.violation_ruin", {
        value: probabilityText(c.max_ruin_probability),
      });
    case "oos_max_drawdown":
      return t("risk_budget.violation_oos_dd", {
        value: pctText(c.max_oos_drawdown_pct, 1),
      });
    case "oos_return":
      return t("risk_budget.violation_oos_return", {
        value: pctText(c.min_oos_return_pct, 1),
      });
    default:
      return String(code);
  }
}

export function statusBadge(
  status: unknown,
  t: Translate,
): { state: "good" | "warn" | "neutral"; text: string } {
  if (status === "feasible_range") return { state: "good", text: t("risk_budget.feasible_found") };
  return {
    state: status === "no_feasible_candidate" ? "warn" : "neutral",
    text: t("risk_budget.no_feasible"),
  };
}

export function adaptiveNotice(result: Obj, t: Translate): string | null {
  const b = obj(result.computation_budget);
  if (b.adaptive_budget_applied !== true) return null;
  const n = (v: unknown) => formatDecimal(v, 3);
  return t("risk_budget.adaptive_notice", {
    source: n(b.source_trade_count),
    horizon: n(b.simulation_trade_count),
    requestedIterations: n(b.requested_iterations),
    effectiveIterations: n(b.effective_iterations),
    candidates: n(b.candidate_count),
  });
}

export interface Interval {
  n: number;
  range: string;
  count: string;
}

export function feasibleIntervals(result: Obj, t: Translate): Interval[] {
  const list = Array.isArray(result.feasible_intervals) ? result.feasible_intervals : [];
  return list.map((x, i) => {
    const iv = obj(x);
    return {
      n: i + 1,
      range: `${pctText(iv.lower, 2)} ~ ${pctText(iv.upper, 2)}`,
      count: t("risk_budget.candidate_count", {
        n: isFiniteNumber(iv.count) ? iv.count : "—",
      }),
    };
  });
}

export const candidates = (result: Obj): Obj[] =>
  (Array.isArray(result.candidates) ? result.candidates : []).map(obj);
