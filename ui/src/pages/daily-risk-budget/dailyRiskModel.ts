// The daily risk budget: the fields it sends, the refusal of values the engine cannot take, the
// tones of the breach cards, and the rows of the last 30 trading days as the engine gives them.
import type { KpiVariant } from "../../components/analysis";
import { formatMoney, isFiniteNumber, formatFixed } from "../../lib/format";
import type { RetailKpi } from "../../components/retail/RetailParts";
import {
  barWidth,
  capitalAndLimitOk,
  listOf,
  objOf,
  textOf,
  type Obj,
  type Tone,
  type Translate,
} from "../retailView";

export interface RiskFields {
  initialBalance: number;
  dailyLossLimitPct: number;
}

export const START_LIMIT_PCT = 3;
export const TABLE_DAYS = 30;

export const startFields = (initialBalance: number): RiskFields => ({
  initialBalance,
  dailyLossLimitPct: START_LIMIT_PCT,
});

/** Why the fields cannot be sent, or null: the capital above 0, the limit above 0 up to 100. */
export const fieldsProblem = (f: RiskFields, t: Translate): string | null =>
  capitalAndLimitOk(f.initialBalance, f.dailyLossLimitPct)
    ? null
    : t("daily_risk_budget.err_params");

export const money = (v: unknown): string => formatMoney(v);
const fixed = (v: unknown, digits: number): string =>
  isFiniteNumber(v) ? formatFixed(v, digits) : "—";

export const breachVariant = (rate: unknown): KpiVariant =>
  !isFiniteNumber(rate) ? "default" : rate > 0.05 ? "negative" : rate > 0 ? "warning" : "positive";

export const streakVariant = (n: unknown): KpiVariant =>
  isFiniteNumber(n) && n > 2 ? "warning" : "default";

/** The danger box shows above a 10 % breach rate. */
export const frequentBreaches = (rate: unknown): boolean => isFiniteNumber(rate) && rate > 0.1;

export const ratePct = (rate: unknown): string =>
  isFiniteNumber(rate) ? formatFixed(rate * 100, 1) : "—";

export function limitFormula(r: Obj, balance: number, t: Translate): string {
  return t("daily_risk_budget.limit_formula", {
    amount: money(r.limit_amount),
    pct: fixed(r.daily_loss_limit_pct, 1),
    balance: money(balance),
  });
}

function dayCard(id: string, label: string, day: unknown, variant: KpiVariant): RetailKpi {
  const d = objOf(day);
  const known = day !== null && typeof day === "object";
  return {
    id,
    label,
    value: known ? money(d.pnl) : "—",
    hint: known ? textOf(d.date) : undefined,
    variant,
  };
}

export function riskKpis(r: Obj, t: Translate): RetailKpi[] {
  const s = objOf(r.stats);
  const count = (v: unknown) => (isFiniteNumber(v) ? String(v) : "—");
  return [
    {
      id: "breach_days",
      label: t("daily_risk_budget.kpi_breach_days"),
      value: `${count(s.breach_days)} / ${count(s.trading_days)}`,
      hint: t("daily_risk_budget.kpi_breach_rate_hint", { pct: ratePct(s.breach_rate) }),
      variant: breachVariant(s.breach_rate),
    },
    {
      id: "consecutive",
      label: t("daily_risk_budget.kpi_consecutive"),
      value: count(s.consecutive_breach_max),
      hint: t("daily_risk_budget.kpi_consecutive_hint"),
      variant: streakVariant(s.consecutive_breach_max),
    },
    dayCard("best", t("daily_risk_budget.kpi_best"), s.best_day, "positive"),
    dayCard("worst", t("daily_risk_budget.kpi_worst"), s.worst_day, "negative"),
  ];
}

const WEEKDAYS = ["sun", "mon", "tue", "wed", "thu", "fri", "sat"];

/** The day a "YYYY-MM-DD" text names at local midnight, or null when it names none. */
export function localDay(text: string): Date | null {
  const m = /^(\d{4})-(\d{1,2})-(\d{1,2})$/.exec(text.trim());
  if (!m) return null;
  const [y, mo, d] = [Number(m[1]), Number(m[2]), Number(m[3])];
  const day = new Date(y, mo - 1, d);
  return day.getFullYear() === y && day.getMonth() === mo - 1 && day.getDate() === d ? day : null;
}

const two = (n: number) => String(n).padStart(2, "0");

export function dateText(text: string): string {
  const d = localDay(text);
  return d ? `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())}` : text;
}

export function weekdayText(text: string, t: Translate): string {
  const d = localDay(text);
  return d ? t(`daily_risk_budget.weekday_${WEEKDAYS[d.getDay()]}`) : "—";
}

export type DayStatus = "breach" | "loss" | "profit";

export interface DayRow {
  date: string;
  weekday: string;
  pnl: string;
  pnlTone: Tone;
  pct: string;
  pctTone: Tone;
  /** The bar's width in per cent, 0 on days without a loss. */
  bar: number;
  barClass: string;
  usage: string;
  usageTone: Tone;
  status: DayStatus;
}

const STATUS_TONE: Record<DayStatus, Tone> = {
  breach: "danger",
  loss: "warning",
  profit: "success",
};
export const statusTone = (s: DayStatus): Tone => STATUS_TONE[s];

function pctText(v: unknown): string {
  if (!isFiniteNumber(v)) return "—";
  const p = v * 100;
  return `${p > 0 ? "+" : ""}${formatFixed(p, 2)}%`;
}

export function dayRows(r: Obj, t: Translate): DayRow[] {
  return listOf(r.daily_pnl)
    .slice(-TABLE_DAYS)
    .map((d) => {
      const date = textOf(d.date);
      const pnl = d.pnl;
      const loss = isFiniteNumber(pnl) && pnl < 0;
      const breached = d.breached === true;
      const usage = isFiniteNumber(d.budget_usage) ? barWidth(d.budget_usage * 100) : null;
      const status: DayStatus = breached ? "breach" : loss ? "loss" : "profit";
      return {
        date: dateText(date),
        weekday: weekdayText(date, t),
        pnl: money(pnl),
        pnlTone: breached ? "danger" : isFiniteNumber(pnl) && pnl >= 0 ? "success" : "danger",
        pct: pctText(d.pct_of_initial),
        pctTone: loss ? "danger" : "success",
        bar: loss && usage !== null ? usage : 0,
        barClass: breached ? "bg-danger" : loss ? "bg-warning" : "bg-success/45",
        // A loss day whose usage the engine cannot give shows "—", not 0 %.
        usage: !loss ? "0%" : usage === null ? "—" : `${formatFixed(usage, 0)}%`,
        usageTone: breached ? "danger" : "muted",
        status,
      };
    });
}
