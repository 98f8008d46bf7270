// The equity-control page's rule catalogue, its rule states and presets, and how it reads the
// simulation: baseline figures, the combined effect, one row per rule and the two curves.
import { plainEdit } from "../../features/background-task";
import { shownText } from "../../i18n/zhHant";
import {
  finiteList,
  fixedOrDash,
  fractionPct,
  linePoints,
  list,
  moneySigned,
  num,
  obj,
  pctText,
  signedFixed,
  str,
  type Obj,
  type Tone,
} from "../insight-figures";
import { plotDomain } from "../../components/charts/axisFormat";

import { formatFixed } from "../../lib/format";
type Translate = (key: string, params?: Record<string, unknown>) => string;

export interface RuleParam {
  key: string;
  value: number;
  step?: number;
}
export interface CatalogueRule {
  id: string;
  params: RuleParam[];
}

export const RULES: CatalogueRule[] = [
  {
    id: "pause_after_n_losses",
    params: [
      { key: "n", value: 3, step: 1 },
      { key: "resume_after", value: 5, step: 1 },
    ],
  },
  {
    id: "pause_below_ma",
    params: [
      { key: "window", value: 20, step: 1 },
      { key: "risk_multiplier", value: 0 },
    ],
  },
  { id: "monthly_loss_limit", params: [{ key: "pct", value: 5, step: 0.5 }] },
  { id: "equity_lock_on_profit", params: [{ key: "target_pct", value: 10, step: 0.5 }] },
  {
    id: "volatility_filter",
    params: [
      { key: "window", value: 10, step: 1 },
      { key: "max_std_mult", value: 1.5, step: 0.1 },
    ],
  },
];

/** The choices of the below-average risk multiplier, with their text keys. */
export const MA_MULTIPLIERS: [number, string][] = [
  [0, "pause"],
  [0.25, "quarter"],
  [0.5, "half"],
  [0.75, "three_quarter"],
];

export interface RuleState {
  id: string;
  enabled: boolean;
  params: Record<string, number>;
}
export interface Rule {
  id: string;
  params: Record<string, number>;
}

const defaults = (rule: CatalogueRule): Record<string, number> =>
  Object.fromEntries(rule.params.map((p) => [p.key, p.value]));

export const initialStates = (): RuleState[] =>
  RULES.map((r) => ({ id: r.id, enabled: true, params: defaults(r) }));

/** The enabled rules in catalogue order, each with its whole parameters object. */
export const enabledRules = (states: readonly RuleState[]): Rule[] =>
  states.filter((s) => s.enabled).map((s) => ({ id: s.id, params: { ...s.params } }));

export const toggled = (states: readonly RuleState[], id: string): RuleState[] =>
  states.map((s) => (s.id === id ? { ...s, enabled: !s.enabled } : s));

/** A typed parameter: its numeric value, 0 for an empty or unreadable field; the multiplier only
 *  takes one of its four choices. */
export function withParam(
  states: readonly RuleState[],
  id: string,
  key: string,
  text: string,
): RuleState[] {
  const value = plainEdit(text);
  if (key === "risk_multiplier" && !MA_MULTIPLIERS.some(([m]) => m === value)) return [...states];
  return states.map((s) => (s.id === id ? { ...s, params: { ...s.params, [key]: value } } : s));
}

/** Rule states rebuilt from a preset: its catalogue rules enabled with their parameters over the
 *  defaults (unknown keys kept), the others disabled with their defaults, unknown rules ignored. */
export function statesFromPreset(preset: unknown): RuleState[] {
  const rules = list(obj(preset).rules).map(obj);
  return RULES.map((r) => {
    const found = rules.find((x) => x.id === r.id);
    if (!found) return { id: r.id, enabled: false, params: defaults(r) };
    const given: Record<string, number> = {};
    for (const [k, v] of Object.entries(obj(found.params)))
      if (typeof v === "number" && Number.isFinite(v)) given[k] = v;
    return { id: r.id, enabled: true, params: { ...defaults(r), ...given } };
  });
}

export interface Preset {
  id: string;
  name: string;
  rules: unknown[];
}
export const presetsOf = (reply: unknown): Preset[] =>
  list(obj(reply).presets)
    .map(obj)
    .map((p) => ({ id: str(p.id), name: str(p.name), rules: list(p.rules) }))
    .filter((p) => p.id !== "");

/** A name of blanks alone cannot be saved; the name is otherwise sent as typed. */
export const canSaveName = (name: string): boolean => name.trim() !== "";

/** A kept preset of the same name, blanks at the ends aside: the engine refuses a second one. */
export const presetNameTaken = (name: string, presets: readonly Preset[]): boolean =>
  canSaveName(name) && presets.some((p) => p.name.trim() === name.trim());

export const ruleLabel = (id: string, t: Translate): string =>
  RULES.some((r) => r.id === id) ? t(`insights_plus.equity.rules.${id}.label`) : id;

/** An alert in the reader's words when the engine gives its code, else its text as it came. */
export function alertText(alert: unknown, t: Translate): string {
  const a = obj(alert);
  const v = a.value;
  if (a.code === "combined_dd_reduced" && typeof v === "number")
    return t("insights_plus.equity.alert_dd_reduced", { v: formatFixed(v, 1) });
  if (a.code === "combined_net_gain" && typeof v === "number")
    return t("insights_plus.equity.alert_net_gain", { v: moneySigned(v) });
  return shownText(str(a.msg));
}

export interface Kpi {
  id: string;
  label: string;
  value: string;
  tone: Tone;
  hint?: string;
}

export function baselineKpis(r: Obj, t: Translate): Kpi[] {
  const b = obj(r.baseline_stats);
  const k = (id: string) => t(`insights_plus.equity.${id}`);
  return [
    {
      id: "base_net",
      label: k("kpi_base_net"),
      value: moneySigned(b.net_profit),
      tone: num(b.net_profit) >= 0 ? "good" : "bad",
    },
    { id: "base_dd", label: k("kpi_base_dd"), value: pctText(b.max_dd_pct), tone: "warn" },
    {
      id: "base_sharpe",
      label: k("kpi_base_sharpe"),
      value: fixedOrDash(b.sharpe),
      tone: "neutral",
    },
    {
      id: "base_calmar",
      label: k("kpi_base_calmar"),
      value: fixedOrDash(b.calmar),
      tone: "neutral",
    },
  ];
}

export const ddDeltaTone = (v: unknown): Tone => (num(v) < 0 ? "good" : "bad");
export const gainTone = (v: unknown): Tone => (num(v) >= 0 ? "good" : "bad");

export function combinedKpis(combined: Obj, t: Translate): Kpi[] {
  const d = obj(combined.delta_vs_baseline);
  const k = (id: string) => t(`insights_plus.equity.${id}`);
  return [
    {
      id: "net_change",
      label: k("kpi_net_change"),
      value: moneySigned(d.net_profit_delta),
      tone: gainTone(d.net_profit_delta),
    },
    {
      id: "dd_change",
      label: k("kpi_dd_change"),
      value: ddDeltaText(d.max_dd_pct_delta),
      tone: ddDeltaTone(d.max_dd_pct_delta),
    },
    {
      id: "sharpe_change",
      label: k("kpi_sharpe_change"),
      value: signedFixed(d.sharpe_delta, 2),
      tone: gainTone(d.sharpe_delta),
    },
    {
      id: "skipped",
      label: k("kpi_skipped"),
      value: countText(combined.trades_skipped),
      tone: "neutral",
      hint: fractionPct(num(combined.skip_pct)),
    },
    {
      id: "reduced",
      label: k("kpi_reduced"),
      value: countText(combined.trades_reduced),
      tone: "neutral",
      hint: fractionPct(num(combined.reduction_pct)),
    },
    {
      id: "avg_multiplier",
      label: k("kpi_avg_multiplier"),
      value: fractionPct(combined.average_applied_multiplier),
      tone: "neutral",
    },
  ];
}

const countText = (v: unknown): string => (typeof v === "number" ? String(v) : "—");
/** A drawdown change in percentage points: "-2.3%", "+0.0%". */
export const ddDeltaText = (v: unknown): string => {
  const s = signedFixed(v, 1);
  return s === "—" ? s : `${s}%`;
};

export interface RuleRow {
  id: string;
  label: string;
  skipped: string;
  reduced: string;
  avgMultiplier: string;
  net: string;
  netClass: string;
  dd: string;
  ddClass: string;
  sharpe: string;
  sharpeClass: string;
  calmar: string;
  calmarClass: string;
}

const cls = (tone: Tone) => (tone === "good" ? "text-success" : "text-danger");

export function ruleRows(r: Obj, t: Translate): RuleRow[] {
  return list(r.rule_results)
    .map(obj)
    .map((row) => {
      const d = obj(row.delta_vs_baseline);
      const calmar = d.calmar_delta;
      const hasCalmar = typeof calmar === "number" && Number.isFinite(calmar);
      return {
        id: str(row.id),
        label: ruleLabel(str(row.id), t),
        skipped: countText(row.trades_skipped),
        reduced: countText(row.trades_reduced),
        avgMultiplier: fractionPct(row.average_applied_multiplier),
        net: moneySigned(d.net_profit_delta),
        netClass: cls(gainTone(d.net_profit_delta)),
        dd: ddDeltaText(d.max_dd_pct_delta),
        ddClass: cls(ddDeltaTone(d.max_dd_pct_delta)),
        sharpe: signedFixed(d.sharpe_delta, 2),
        sharpeClass: cls(gainTone(d.sharpe_delta)),
        calmar: hasCalmar ? signedFixed(calmar, 2) : "—",
        calmarClass: hasCalmar ? cls(gainTone(calmar)) : "text-text-muted",
      };
    });
}

export const CURVE_W = 800;
export const CURVE_H = 200;

/** Both curves on one vertical scale; null when both are empty. */
/** The equity values at the bottom and top of the two curves' drawing, shared by both. */
export const curveDomain = (baseline: unknown, applied: unknown) =>
  plotDomain([...finiteList(baseline), ...finiteList(applied)]);

export function curvePaths(
  baseline: unknown,
  applied: unknown,
): { baseline: string; applied: string } | null {
  const a = finiteList(baseline);
  const b = finiteList(applied);
  const domain = curveDomain(baseline, applied);
  if (!domain) return null;
  const lo = domain.bottom;
  const range = domain.top - domain.bottom;
  return {
    baseline: linePoints(a, CURVE_W, CURVE_H, lo, range),
    applied: linePoints(b, CURVE_W, CURVE_H, lo, range),
  };
}

export const simulationKey = (initialBalance: number, applied: readonly Rule[]): unknown[] => [
  initialBalance,
  JSON.stringify(applied),
];
