// What the drawdown page shows of the engine's drawdown figures: the quality item, the three
// bases side by side, the underwater points and the periods table. Formatting only.
import {
  DRAWDOWN_BASES,
  type DrawdownBasisKey,
  type DrawdownPeriod,
  type DrawdownResult,
  type DrawdownView,
} from "../../api/decode/drawdown";
import type { QualityItem, Translate } from "../../components/analysis/types";
import {
  formatCurrency,
  formatMoneyOrDash,
  formatNumberOrDash,
  formatPercent,
  formatPercentOrDash,
  isFiniteNumber,
} from "../../lib/format";

export const MAX_PERIODS = 20;

export function drawdownQualityItem(estimatedBalance: boolean, t: Translate): QualityItem {
  return {
    label: t("drawdown.dd_pct_label"),
    level: estimatedBalance ? "estimated" : "ok",
    detail: t(estimatedBalance ? "drawdown.dd_pct_estimated" : "drawdown.dd_pct_ok"),
  };
}

const BASIS_NAME_KEYS: Record<DrawdownBasisKey, string> = {
  standardized: "dashboard.dd.standardized",
  report_original: "dashboard.dd.report_original",
  account_path: "dashboard.dd.account_path",
};

const BASIS_TEXT_KEYS: Record<string, string> = {
  analysis_initial_balance: "dashboard.dd.basis_system",
  mt4_report_summary: "dashboard.dd.basis_report",
  first_positive_cash_flow: "dashboard.dd.basis_first_inflow",
  cash_flows_plus_trades: "dashboard.dd.basis_cash_trades",
};

// The report's own basis is named after the platform that wrote the report.
export function basisNameKey(key: DrawdownBasisKey, view: DrawdownView | undefined): string {
  if (key !== "report_original") return BASIS_NAME_KEYS[key];
  const type = view?.reportType?.trim().toLowerCase() ?? "";
  if (type.startsWith("mt4")) return "dashboard.dd.report_original";
  if (type.startsWith("mt5")) return "dashboard.dd.report_original_mt5";
  return "dashboard.dd.report_original_any";
}

export function basisText(basis: string | null, t: Translate): string {
  if (basis && BASIS_TEXT_KEYS[basis]) return t(BASIS_TEXT_KEYS[basis]);
  if (basis && basis.trim() !== "") return basis;
  return t("dashboard.dd.basis_system_calc");
}

/** A basis the engine did not send: the standardized one from the headline figures, the
 * other two missing with the reason why. */
function defaultView(key: DrawdownBasisKey, dd: DrawdownResult, t: Translate): DrawdownView {
  const missing = (reason: string): DrawdownView => ({
    available: false,
    label: null,
    basis: null,
    maxDrawdownAbs: null,
    maxDrawdownPct: null,
    initialBalance: null,
    finalBalance: null,
    reason,
    reportType: null,
  });
  if (key === "report_original") return missing(t("drawdown.reason_no_report"));
  if (key === "account_path") return missing(t("drawdown.reason_no_cashflow"));
  return {
    available: true,
    label: null,
    basis: "analysis_initial_balance",
    maxDrawdownAbs: dd.maxDrawdownAbs,
    maxDrawdownPct: dd.maxDrawdownPct,
    initialBalance: null,
    finalBalance: null,
    reason: null,
    reportType: null,
  };
}

export interface BasisColumn {
  key: DrawdownBasisKey;
  name: string;
  available: boolean;
  basisText: string;
  pct: string;
  detail: string;
}

const given = (v: unknown) => v !== null && v !== undefined && v !== "";

export function basisColumns(dd: DrawdownResult, t: Translate): BasisColumn[] {
  return DRAWDOWN_BASES.map((key) => {
    const view = dd.views[key] ?? defaultView(key, dd, t);
    const name = t(basisNameKey(key, view));
    if (!view.available) {
      return {
        key,
        name,
        available: false,
        basisText: t("drawdown.not_in_basis"),
        pct: "--",
        detail: view.reason && view.reason.trim() !== "" ? view.reason : t("dashboard.dd.no_data"),
      };
    }
    const parts = [t("drawdown.amount", { value: formatCurrency(view.maxDrawdownAbs) })];
    if (given(view.initialBalance))
      parts.push(t("drawdown.initial", { value: formatCurrency(view.initialBalance) }));
    if (isFiniteNumber(view.finalBalance))
      parts.push(t("drawdown.final", { value: formatCurrency(view.finalBalance) }));
    return {
      key,
      name,
      available: true,
      basisText: basisText(view.basis, t),
      pct: formatPercent(isFiniteNumber(view.maxDrawdownPct) ? view.maxDrawdownPct : 0, 2),
      detail: parts.join(" · "),
    };
  });
}

/** The underwater curve as drawn: below zero whatever sign the engine used. */
export function underwaterSeries(dd: DrawdownResult): { time: unknown; value: number }[] {
  return dd.underwater.map((p) => {
    const v =
      typeof p.drawdownPct === "number" && Number.isFinite(p.drawdownPct) ? p.drawdownPct : 0;
    return { time: p.time, value: -Math.abs(v) };
  });
}

export interface PeriodRow {
  index: number;
  peak: string;
  trough: string;
  recovery: string;
  depthAbs: string;
  depthPct: string;
  duration: string;
  recovered: boolean;
}

const day = (text: string) => text.slice(0, 10);

export function periodRows(periods: readonly DrawdownPeriod[]): PeriodRow[] {
  return periods.slice(0, MAX_PERIODS).map((p, i) => ({
    index: i + 1,
    peak: day(p.peakTime),
    trough: day(p.troughTime),
    recovery: p.recoveryTime ? day(p.recoveryTime) : "—",
    depthAbs: formatMoneyOrDash(p.depthAbs),
    depthPct: formatPercentOrDash(p.depthPct, 2),
    duration: formatNumberOrDash(p.durationDays, 0),
    recovered: p.recovered,
  }));
}

export const periodsSubtitle = (count: number, t: Translate) =>
  t("drawdown.top_n", { n: Math.min(MAX_PERIODS, count) });
