import { t } from "../i18n";

// Which of the engine's competing figures is shown, and the figures derived from them.

type Rec = Record<string, unknown>;
const obj = (v: unknown): Rec =>
  v !== null && typeof v === "object" && !Array.isArray(v) ? (v as Rec) : {};
const num = (v: unknown): number | null => (typeof v === "number" && Number.isFinite(v) ? v : null);

export const YEAR_DAYS = 365.25;
export const MONTH_DAYS = 30.4375;
const DAY_MS = 86_400_000;
const MIN_ANNUAL_DAYS = 90;
const GROWTH_LIMIT = 1_000_000;

export type DrawdownKey = "standardized" | "report_original" | "account_path";
const BASES: DrawdownKey[] = ["standardized", "report_original", "account_path"];

export function standardizedSharpe(m: Rec | null | undefined): number | null {
  const views = obj(obj(m).sharpe_views);
  return num(obj(views.standardized).value) ?? num(obj(m).sharpe);
}

export function reportSharpe(m: Rec | null | undefined): number | null {
  const v = obj(obj(obj(m).sharpe_views).mt5_report);
  return v.available === true ? num(v.value) : null;
}

export const reportSharpeApplies = (m: Rec | null | undefined) =>
  obj(obj(obj(m).sharpe_views).mt5_report).applicable === true;

export interface PrimaryDrawdown {
  key: DrawdownKey;
  view: Rec | null;
  label: string;
  basis: string;
  maxDrawdownAbs: number | null;
  maxDrawdownPct: number | null;
  recoveryFactor: number | null;
}

export function primaryDrawdown(metrics: Rec | null | undefined): PrimaryDrawdown {
  const m = obj(metrics);
  const views = obj(m.drawdown_views);
  const kind =
    (m.record_kind as string) ?? (obj(m.return_views).record_kind as string) ?? "unknown";
  let order: DrawdownKey[] =
    kind === "backtest"
      ? ["report_original", "standardized"]
      : kind === "account_history"
        ? ["account_path", "report_original", "standardized"]
        : ["standardized"];
  const preferred = views.preferred as DrawdownKey;
  if (BASES.includes(preferred)) order = [preferred, ...order.filter((k) => k !== preferred)];
  const key = order.find((k) => obj(views[k]).available === true);
  const chosen: DrawdownKey = key ?? "standardized";
  const view = key ? obj(views[key]) : null;
  let abs = view ? num(view.max_drawdown_abs) : null;
  let pct = view ? num(view.max_drawdown_pct) : null;
  if (chosen === "standardized") {
    abs = abs ?? num(m.max_drawdown_abs);
    pct = pct ?? num(m.max_drawdown_pct);
  }
  abs = abs === null ? null : Math.abs(abs);
  pct = pct === null ? null : Math.abs(pct);
  const profit = num(m.net_profit);
  return {
    key: chosen,
    view,
    label: (view?.label as string) || "策略标准化",
    basis: (view?.basis as string) || "analysis_initial_balance",
    maxDrawdownAbs: abs,
    maxDrawdownPct: pct,
    recoveryFactor: abs !== null && abs > 0 && profit !== null ? profit / abs : null,
  };
}

export function returnView(m: Rec | null | undefined, key: string): number | null {
  const v = obj(obj(obj(m).return_views)[key]);
  return v.available === true ? num(v.return_pct) : null;
}

interface Point {
  time?: unknown;
  equity?: unknown;
}

const timeMs = (v: unknown): number | null => {
  if (typeof v !== "string" && typeof v !== "number") return null;
  const ms = new Date(v).getTime();
  return Number.isFinite(ms) ? ms : null;
};

export interface Annualization {
  spanDaysExact: number | null;
  days: number | null;
  months: number | null;
  years: number | null;
  available: boolean;
  confidence: "full" | "limited" | "insufficient";
  reason: string | null;
  minDays: number;
  returnPct: number | null;
}

export function annualization(metrics: Rec | null | undefined, points?: Point[]): Annualization {
  const m = obj(metrics);
  const pts = points ?? (Array.isArray(m.equity_curve) ? (m.equity_curve as Point[]) : []);
  let spanPoints: number | null = null;
  if (pts.length > 0) {
    const a = timeMs(pts[0]?.time);
    const b = timeMs(pts[pts.length - 1]?.time);
    if (a !== null && b !== null) spanPoints = Math.max(0, (b - a) / DAY_MS);
  }
  const given = num(m.analysis_span_days);
  const exact =
    given !== null && given > 0 ? given : spanPoints !== null && spanPoints > 0 ? spanPoints : null;
  const minGiven = num(m.annualization_min_days);
  const minDays = minGiven !== null && minGiven > 0 ? minGiven : MIN_ANNUAL_DAYS;
  const cagr = num(m.cagr);
  const outOfRange = cagr !== null && Math.abs(cagr) >= GROWTH_LIMIT;
  const available =
    cagr !== null &&
    !outOfRange &&
    exact !== null &&
    exact >= minDays &&
    m.annualization_available !== false;
  const givenConfidence = m.annualization_confidence;
  const confidence: Annualization["confidence"] = available
    ? givenConfidence === "full" || givenConfidence === "limited"
      ? givenConfidence
      : exact! >= YEAR_DAYS
        ? "full"
        : "limited"
    : "insufficient";
  let reason: string | null = null;
  if (!available) {
    if (typeof m.annualization_reason === "string" && m.annualization_reason !== "")
      reason = m.annualization_reason;
    else if (exact !== null && exact < minDays) reason = "sample_span_too_short";
    else if (outOfRange) reason = "annualized_return_out_of_range";
    else reason = "annualization_unavailable";
  }
  return {
    spanDaysExact: exact,
    days: exact === null ? null : Math.max(1, Math.round(exact)),
    months: exact === null ? null : exact / MONTH_DAYS,
    years: exact === null ? null : exact / YEAR_DAYS,
    available,
    confidence,
    reason,
    minDays,
    returnPct: available ? cagr : null,
  };
}

export function countTradingDays(metrics: Rec | null | undefined): number | null {
  const m = obj(metrics);
  const given = num(m.trading_day_count);
  if (given !== null && given > 0) return Math.round(given);
  const pts = Array.isArray(m.equity_curve) ? (m.equity_curve as Point[]) : [];
  const dates = new Set<string>();
  for (const p of pts) {
    const ms = timeMs(p?.time);
    if (ms !== null) dates.add(new Date(ms).toISOString().slice(0, 10));
  }
  return dates.size > 1 ? dates.size - 1 : null;
}

function fallbackSqn(m: Rec): number | null {
  const n = num(m.trade_count);
  if (n === null || n <= 1) return null;
  const wins = Math.max(0, Math.round(num(m.wins) ?? 0));
  const losses = Math.max(0, Math.round(num(m.losses) ?? 0));
  const even = Math.max(0, Math.round(num(m.breakeven) ?? 0));
  const avgWin = num(m.avg_win) ?? 0;
  const avgLoss = num(m.avg_loss) ?? 0;
  const size = wins + losses + even;
  const e = num(m.expectancy);
  if (size <= 1 || e === null) return null;
  let ss = 0;
  ss += wins * (avgWin - e) ** 2;
  ss += losses * (avgLoss - e) ** 2;
  ss += even * (0 - e) ** 2;
  const s = Math.sqrt(ss / (size - 1));
  return s > 0 ? (Math.sqrt(n) * e) / s : null;
}

const pad2 = (n: number) => String(n).padStart(2, "0");
const localDate = (ms: number) => {
  const d = new Date(ms);
  return `${pad2(d.getDate())}.${pad2(d.getMonth() + 1)}.${d.getFullYear()}`;
};

const div = (a: number | null, b: number | null) =>
  a !== null && b !== null && b !== 0 ? a / b : null;

export function performanceSummary(
  metrics: Rec | null | undefined,
  distribution: Rec | null | undefined,
  points: Point[] | undefined,
) {
  const m = obj(metrics);
  const initialRaw = num(m.initial_balance);
  const initial = initialRaw !== null && initialRaw > 0 ? initialRaw : null;
  const final = num(m.final_balance);
  const profit = num(m.net_profit);
  const n = num(m.trade_count);
  const ann = annualization(m);
  const pts = points ?? [];
  const first = pts.length > 0 ? timeMs(pts[0]?.time) : null;
  const last = pts.length > 0 ? timeMs(pts[pts.length - 1]?.time) : null;
  const simple = initial !== null && final !== null ? ((final - initial) / initial) * 100 : null;
  const standardizedReturnPct = returnView(m, "standardized") ?? simple;
  const reportInitialReturnPct = returnView(m, "report_initial");
  const cashFlowAdjustedReturnPct = returnView(m, "cashflow_adjusted");
  const known: Record<string, number | null> = {
    cashflow_adjusted: cashFlowAdjustedReturnPct,
    report_initial: reportInitialReturnPct,
    standardized: standardizedReturnPct,
  };
  const pref = obj(m.return_views).preferred as string;
  const primaryReturnKey =
    pref in known && known[pref] !== null
      ? pref
      : cashFlowAdjustedReturnPct !== null
        ? "cashflow_adjusted"
        : reportInitialReturnPct !== null
          ? "report_initial"
          : "standardized";
  const dd = primaryDrawdown(m);
  const exact = ann.spanDaysExact;
  const avgTrade = n !== null && n > 0 ? div(profit, n) : null;
  const daily = div(profit, exact);
  const tradingDayCount = countTradingDays(m);
  const fullMonth = exact !== null && exact >= MONTH_DAYS;
  const stats = obj(obj(distribution).stats);
  const std = num(stats.std);
  const avgLoss = num(m.avg_loss);
  const losses = num(m.losses);
  let sqn: number | null = null;
  if (std !== null && std > 0 && n !== null && n > 1 && avgTrade !== null)
    sqn = (Math.sqrt(n) * avgTrade) / std;
  else sqn = fallbackSqn(m);
  let ahpr: number | null = null;
  if (initial !== null && final !== null && n !== null && n > 0 && final / initial >= 0)
    ahpr = (Math.pow(final / initial, 1 / n) - 1) * 100;
  return {
    dateRange:
      first !== null && last !== null ? `${localDate(first)} - ${localDate(last)}` : "unknown",
    simpleReturnPct: simple,
    standardizedReturnPct,
    reportInitialReturnPct,
    cashFlowAdjustedReturnPct,
    totalReturnPct: standardizedReturnPct,
    primaryReturnKey,
    primaryReturnPct: known[primaryReturnKey],
    primaryDrawdownKey: dd.key,
    primaryDrawdownLabel: dd.label,
    primaryDrawdownBasis: dd.basis,
    primaryDrawdownAbs: dd.maxDrawdownAbs,
    primaryDrawdownPct: dd.maxDrawdownPct,
    recoveryFactor: dd.recoveryFactor,
    days: ann.days,
    spanDaysExact: exact,
    months: ann.months,
    years: ann.years,
    annualizationAvailable: ann.available,
    annualizationConfidence: ann.confidence,
    annualizationReason: ann.reason,
    annualizationMinDays: ann.minDays,
    annualizedReturnPct: ann.returnPct,
    avgTrade,
    avgTradePct: div(avgTrade, initial) === null ? null : div(avgTrade, initial)! * 100,
    dailyAvgProfit: daily,
    naturalDayAvgProfit: daily,
    tradingDayCount,
    tradingDayAvgProfit: div(profit, tradingDayCount),
    monthlyAvgProfit: fullMonth ? div(profit, ann.months) : null,
    monthlyProjectionProfit: !fullMonth && daily !== null ? daily * MONTH_DAYS : null,
    yearlyAvgProfit: ann.available ? div(profit, ann.years) : null,
    returnDdRatio:
      dd.maxDrawdownAbs !== null && dd.maxDrawdownAbs > 0 ? div(profit, dd.maxDrawdownAbs) : null,
    annualMaxDdRatio:
      ann.available && dd.maxDrawdownPct !== null && dd.maxDrawdownPct > 0
        ? div(ann.returnPct, dd.maxDrawdownPct)
        : null,
    winLossRatio: losses !== null && losses !== 0 ? div(num(m.wins), losses) : null,
    payoutRatio: avgLoss !== null && avgLoss !== 0 ? div(num(m.avg_win), Math.abs(avgLoss)) : null,
    ahpr,
    distributionStd: std,
    medianTrade: num(stats.median),
    sqn,
  };
}

export interface EquityCurve {
  key: DrawdownKey;
  available: boolean;
  label?: string;
  basis?: string;
  initial_balance?: number | null;
  final_balance?: number | null;
  points: { time: string; equity: number }[];
  reason?: string;
}

function curveFor(m: Rec, key: DrawdownKey): EquityCurve | null {
  const entry = obj(obj(m.equity_curves)[key]);
  if (entry.available === true && Array.isArray(entry.points) && entry.points.length > 0)
    return { ...(entry as object), key } as EquityCurve;
  if (key === "standardized" && Array.isArray(m.equity_curve) && m.equity_curve.length > 0) {
    return {
      key: "standardized",
      available: true,
      label: t("equity_curve.standardized"),
      basis: "analysis_initial_balance",
      initial_balance: num(m.initial_balance),
      final_balance: num(m.final_balance),
      points: m.equity_curve as EquityCurve["points"],
    };
  }
  return null;
}

export function selectEquityCurve(
  metrics: Rec | null | undefined,
  choice: "auto" | DrawdownKey = "auto",
): EquityCurve | null {
  const m = obj(metrics);
  if (choice !== "auto") {
    const c = curveFor(m, choice);
    if (c) return c;
  }
  for (const k of ["account_path", "report_original", "standardized"] as DrawdownKey[]) {
    const c = curveFor(m, k);
    if (c) return c;
  }
  return null;
}

export function equityCurveLabel(curve: Partial<EquityCurve> | null | undefined): string {
  if (!curve) return t("equity_curve.fallback");
  if (curve.key === "account_path") return t("equity_curve.account_path");
  if (curve.key === "report_original") return curve.label || t("equity_curve.report_original");
  return t("equity_curve.standardized");
}

export function equityCurveOptions(metrics: Rec | null | undefined) {
  const m = obj(metrics);
  const out: { key: "auto" | DrawdownKey; label: string; available: boolean; reason?: string }[] = [
    { key: "auto", label: t("equity_curve.auto"), available: selectEquityCurve(m) !== null },
  ];
  for (const k of ["account_path", "report_original", "standardized"] as DrawdownKey[]) {
    const entry = obj(obj(m.equity_curves)[k]);
    const c = curveFor(m, k);
    const hasEntry = Object.keys(entry).length > 0;
    const label = hasEntry
      ? equityCurveLabel({ ...(entry as object), key: k })
      : k === "standardized" && c
        ? equityCurveLabel(c)
        : t("equity_curve.fallback");
    out.push({ key: k, label, available: c !== null, reason: entry.reason as string | undefined });
  }
  return out;
}
