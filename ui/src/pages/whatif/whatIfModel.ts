// Reading a what-if result: the shown figures (top level, else the first scenario's), the
// comparison of several scenarios, the table rows and the colour of each change.
import {
  formatCurrency,
  formatNumber,
  formatPercent,
  isFiniteNumber,
  formatDecimal,
} from "../../lib/format";
import type { QualityItem } from "../../components/analysis/types";
import { RULES, type Scenario, type Translate } from "./whatIfScenario";
import { sideText } from "../trades/tradeListModel";

type Obj = Record<string, unknown>;
const obj = (v: unknown): Obj =>
  v !== null && typeof v === "object" && !Array.isArray(v) ? (v as Obj) : {};
const list = (v: unknown): unknown[] => (Array.isArray(v) ? v : []);
const finite = (v: unknown): number | null => (isFiniteNumber(v) ? v : null);

export type RunKind = "single" | "presets";

export interface WhatIfKeyScope {
  accountId?: string;
  projectId?: string;
  filter?: Record<string, unknown>;
}

export const whatIfKey = (
  kind: RunKind,
  scopeKey: string,
  scope: WhatIfKeyScope,
  initialBalance: number,
  scenarios: Scenario | Scenario[],
): unknown[] => [
  "task:whatif",
  kind,
  scopeKey,
  scope.accountId ?? null,
  scope.projectId ?? null,
  scope.filter ?? null,
  initialBalance,
  scenarios,
];

export interface WhatIfView {
  baseline: Obj | null;
  modified: Obj | null;
  diff: Obj;
  summary: Obj;
  ruleEffects: Obj[];
  affectedTrades: Obj[];
  scenarios: Obj[];
  hasCurves: boolean;
}

export function readWhatIf(result: Obj | null): WhatIfView | null {
  if (!result) return null;
  const scenarios = list(result.scenarios).map(obj);
  const first = scenarios[0] ?? {};
  const has = (k: string) => result[k] !== undefined && result[k] !== null;
  return {
    baseline: has("baseline") ? obj(result.baseline) : null,
    modified: has("modified") ? obj(result.modified) : first.kpi ? obj(first.kpi) : null,
    diff: has("diff") ? obj(result.diff) : obj(first.diff),
    summary: has("summary") ? obj(result.summary) : obj(first.summary),
    ruleEffects: list(first.rule_effects).map(obj),
    affectedTrades: list(first.affected_trades).map(obj),
    scenarios,
    hasCurves: result.curves !== null && typeof result.curves === "object",
  };
}

// A comparison of the ready-made scenarios answers with several scenarios, and its top-level
// figures are the first preset's. They are not the scenario the form shows: the headline, the
// curves and the detail tables keep to the form's own last result (none when it has not run),
// while the comparison shows only as the comparison.
export const isComparison = (result: Obj | null): boolean =>
  !!result && list(result.scenarios).length >= 2;

export function headlineResult(shown: Obj | null, formResult: Obj | null): Obj | null {
  return isComparison(shown) ? formResult : shown;
}

export const moneyText = (v: unknown) => (isFiniteNumber(v) ? formatCurrency(v) : "—");
export const percentText = (v: unknown, d = 2) => (isFiniteNumber(v) ? formatPercent(v, d) : "—");
export const numberText = (v: unknown) => (isFiniteNumber(v) ? formatNumber(v, 2) : "—");
export const countText = (v: unknown) => formatDecimal(v, 0);

const plus = (v: unknown, text: string) => (isFiniteNumber(v) && v > 0 ? `+${text}` : text);
export const signedMoney = (v: unknown) => plus(v, moneyText(v));
export const signedPercent = (v: unknown, d = 2) => plus(v, percentText(v, d));
export const signedNumber = (v: unknown) => plus(v, numberText(v));
export const signedCount = (v: unknown) => plus(v, countText(v));

export type ChangeTone = "good" | "bad" | "neutral";

/** Green for an improvement, red for a worsening; trade count and drawdown improve downwards. */
export function changeTone(v: unknown, lowerIsBetter: boolean): ChangeTone {
  if (!isFiniteNumber(v) || v === 0) return "neutral";
  return v > 0 !== lowerIsBetter ? "good" : "bad";
}

export interface DiffRow {
  id: string;
  label: string;
  /** Why the figure differs from the one of the same name on other pages. */
  note?: string;
  base: string;
  whatIf: string;
  change: string;
  tone: ChangeTone;
}

const METRICS: ReadonlyArray<{
  id: string;
  key: string;
  delta: string;
  labelKey: string;
  noteKey?: string;
  format: (v: unknown) => string;
  signed: (v: unknown) => string;
  lowerIsBetter: boolean;
}> = [
  {
    id: "trades",
    key: "trade_count",
    delta: "trade_count_delta",
    labelKey: "whatif.row_trade_count",
    format: countText,
    signed: signedCount,
    lowerIsBetter: true,
  },
  {
    id: "net",
    key: "net_profit",
    delta: "net_profit_delta",
    labelKey: "whatif.row_net",
    format: moneyText,
    signed: signedMoney,
    lowerIsBetter: false,
  },
  {
    id: "winrate",
    key: "win_rate",
    delta: "win_rate_delta",
    labelKey: "whatif.row_winrate",
    format: (v) => percentText(v),
    signed: (v) => signedPercent(v),
    lowerIsBetter: false,
  },
  {
    id: "pf",
    key: "profit_factor",
    delta: "profit_factor_delta",
    labelKey: "whatif.row_pf",
    format: numberText,
    signed: signedNumber,
    lowerIsBetter: false,
  },
  {
    id: "dd",
    key: "max_drawdown_pct",
    delta: "max_drawdown_pct_delta",
    labelKey: "whatif.row_dd",
    format: (v) => percentText(v),
    signed: (v) => signedPercent(v),
    lowerIsBetter: true,
  },
  {
    id: "expectancy",
    key: "expectancy",
    delta: "expectancy_delta",
    labelKey: "whatif.row_expectancy",
    format: moneyText,
    signed: signedMoney,
    lowerIsBetter: false,
  },
  {
    id: "sharpe",
    key: "sharpe",
    delta: "sharpe_delta",
    labelKey: "whatif.row_sharpe",
    noteKey: "whatif.row_sharpe_note",
    format: numberText,
    signed: signedNumber,
    lowerIsBetter: false,
  },
  {
    id: "recovery",
    key: "recovery_factor",
    delta: "recovery_factor_delta",
    labelKey: "whatif.row_recovery",
    format: numberText,
    signed: signedNumber,
    lowerIsBetter: false,
  },
];

export function diffRows(view: WhatIfView, t: Translate): DiffRow[] {
  if (!view.baseline || !view.modified) return [];
  const base = view.baseline;
  const mod = view.modified;
  return METRICS.map((m) => ({
    id: m.id,
    label: t(m.labelKey),
    ...(m.noteKey ? { note: t(m.noteKey) } : {}),
    base: m.format(base[m.key]),
    whatIf: m.format(mod[m.key]),
    change: m.signed(view.diff[m.delta]),
    tone: changeTone(view.diff[m.delta], m.lowerIsBetter),
  }));
}

export interface Insight {
  tone: "good" | "warn" | "info";
  title: string;
  detail: string;
  label: string;
  net: number | null;
  dd: number | null;
  usage: string;
}

export function comparisonInsight(scenarios: readonly Obj[], t: Translate): Insight | null {
  if (scenarios.length < 2) return null;
  const rows = scenarios
    .map((s, i) => {
      const diff = obj(s.diff);
      const label =
        typeof s.label === "string" && s.label ? s.label : t("whatif.scenario_n", { n: i + 1 });
      return { label, net: finite(diff.net_profit_delta), dd: finite(diff.max_drawdown_pct_delta) };
    })
    .filter((r) => r.net !== null || r.dd !== null);
  if (rows.length === 0) return null;
  const v = (x: number | null) => x ?? 0;
  // The first of the best wins a tie.
  const pick = (
    cands: typeof rows,
    better: (a: (typeof rows)[0], b: (typeof rows)[0]) => boolean,
  ) => cands.reduce((best, r) => (better(r, best) ? r : best), cands[0]);
  const good = rows.filter((r) => v(r.net) > 0 && v(r.dd) <= 0);
  if (good.length > 0) {
    const r = pick(good, (a, b) => v(a.net) > v(b.net));
    return {
      tone: "good",
      title: t("whatif.insight_good_title"),
      detail: t("whatif.insight_good_detail", { label: r.label }),
      ...r,
      usage: t("whatif.usage_review"),
    };
  }
  const safer = rows.filter((r) => v(r.dd) < 0);
  if (safer.length > 0) {
    const r = pick(safer, (a, b) => v(a.dd) < v(b.dd));
    return {
      tone: "warn",
      title: t("whatif.insight_warn_title"),
      detail: t("whatif.insight_warn_detail", { label: r.label }),
      ...r,
      usage: t("whatif.usage_risk"),
    };
  }
  const net = (x: number | null) => (x === null ? -Infinity : x);
  const r = pick(rows, (a, b) => net(a.net) > net(b.net));
  return {
    tone: "info",
    title: t("whatif.insight_info_title"),
    detail: t("whatif.insight_info_detail"),
    ...r,
    usage: t("whatif.usage_split"),
  };
}

export function qualityItems(
  enabledRules: number,
  view: WhatIfView | null,
  t: Translate,
): QualityItem[] {
  const affected = view?.affectedTrades.length ?? 0;
  return [
    enabledRules > 0
      ? {
          label: t("whatif.q_scenario"),
          level: "ok",
          detail: t("whatif.q_scenario_on", { n: enabledRules }),
        }
      : { label: t("whatif.q_scenario"), level: "info", detail: t("whatif.q_scenario_off") },
    affected > 0
      ? {
          label: t("whatif.q_affected"),
          level: "ok",
          detail: t("whatif.q_affected_on", { n: affected }),
        }
      : { label: t("whatif.q_affected"), level: "info", detail: t("whatif.q_affected_off") },
  ];
}

export interface AffectedRow {
  key: string;
  ticket: string;
  symbol: string;
  side: string;
  closeTime: string;
  action: string;
  before: string;
  beforeGood: boolean;
  after: string;
  change: string;
  reason: string;
}

const textOr = (v: unknown) =>
  (typeof v === "string" && v !== "") || isFiniteNumber(v) ? String(v) : "—";

export function affectedRows(trades: readonly Obj[], t: Translate): AffectedRow[] {
  return trades.map((tr, i) => {
    const modified = tr.action === "modified";
    const before = isFiniteNumber(tr.before_profit_net) ? tr.before_profit_net : tr.profit_net;
    const close =
      typeof tr.close_time === "string" && tr.close_time
        ? tr.close_time.slice(0, 19).replace("T", " ")
        : "—";
    return {
      key: `${textOr(tr.ticket)}-${i}`,
      ticket: textOr(tr.ticket),
      symbol: textOr(tr.symbol),
      side: typeof tr.side === "string" && tr.side ? sideText(tr.side, t) : "—",
      closeTime: close,
      action: modified ? t("whatif.action_modified") : t("whatif.action_removed"),
      before: moneyText(before),
      beforeGood: isFiniteNumber(before) && before >= 0,
      after: modified ? moneyText(tr.after_profit_net) : "—",
      change: modified ? signedMoney(tr.delta_profit_net) : "—",
      reason:
        tr.reason_code === "sample_filter"
          ? t("whatif.reason_sample_filter")
          : (ruleName(tr.reason_rule_type, t) ??
            (typeof tr.reason === "string" && tr.reason ? tr.reason : t("whatif.reason_fallback"))),
    };
  });
}

// A rule of the form by the type the engine names, in the reader's language.
function ruleName(type: unknown, t: Translate): string | null {
  const rule = RULES.find((r) => r.type === type);
  return rule ? t(`whatif.rule_${rule.id}`) : null;
}

export function ruleEffectLabel(effect: Obj, t: Translate): string {
  const named = ruleName(effect.rule_type, t);
  if (named) return named;
  if (typeof effect.label === "string" && effect.label) return effect.label;
  if (typeof effect.rule_type === "string" && effect.rule_type) return effect.rule_type;
  return t("whatif.rule_fallback");
}
