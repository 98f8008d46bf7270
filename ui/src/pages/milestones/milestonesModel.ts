// The equity milestones: the fields it sends, the refusal of values the engine cannot take, the
// progress toward the target, the pace cards with the linear date, and the milestone rows.
import type { QualityItem } from "../../components/analysis";
import { formatMoney, isFiniteNumber, formatFixed } from "../../lib/format";
import type { RetailKpi } from "../../components/retail/RetailParts";
import { barWidth, listOf, objOf, textOf, type Obj, type Translate } from "../retailView";

export type PaceWindow = "month" | "quarter" | "year";
export const WINDOWS: PaceWindow[] = ["month", "quarter", "year"];

export interface MilestoneFields {
  initialBalance: number;
  goalAmount: number;
  period: PaceWindow;
}

export const startFields = (initialBalance: number): MilestoneFields => ({
  initialBalance,
  goalAmount: 2 * initialBalance,
  period: "month",
});

const positive = (v: number) => Number.isFinite(v) && v > 0;

export function fieldsProblem(f: MilestoneFields, t: Translate): string | null {
  return positive(f.initialBalance) && positive(f.goalAmount) ? null : t("milestones.err_params");
}

export const money = (v: unknown): string => formatMoney(v);

export function qualityItems(f: MilestoneFields, t: Translate): QualityItem[] {
  return [
    {
      label: t("milestones.quality_label"),
      level: f.goalAmount > f.initialBalance ? "ok" : "estimated",
      detail: t("milestones.quality_detail", {
        start: money(f.initialBalance),
        goal: money(f.goalAmount),
      }),
    },
  ];
}

export interface ProgressView {
  current: string;
  goal: string;
  reached: boolean;
  toGo: string;
  pct: string;
  bar: number;
}

export function progressView(r: Obj): ProgressView {
  const toGo = r.to_go;
  const p = isFiniteNumber(r.progress_pct) ? Math.min(1, Math.max(0, r.progress_pct)) : null;
  return {
    current: money(r.current_equity),
    goal: money(r.goal_amount),
    reached: isFiniteNumber(toGo) && toGo <= 0,
    toGo: money(toGo),
    pct: p === null ? "—" : `${formatFixed(p * 100, 1)}%`,
    bar: p === null ? 0 : barWidth(p * 100),
  };
}

export interface EtaView {
  value: string;
  variant: RetailKpi["variant"];
  hint?: string;
}

export function etaView(r: Obj, t: Translate): EtaView {
  const eta = r.eta !== null && typeof r.eta === "object" ? objOf(r.eta) : null;
  const days = eta?.days_remaining;
  const hint = isFiniteNumber(days)
    ? t("milestones.eta_days_remaining", { days: formatFixed(days, 0) })
    : undefined;
  if (eta?.already_reached === true)
    return { value: t("milestones.reached"), variant: "positive", hint };
  if (eta?.achievable === true)
    return { value: textOf(eta.estimated_date) || "—", variant: "default", hint };
  return { value: t("milestones.eta_not_enough"), variant: "warning", hint };
}

const WINDOW_DAYS: Record<number, PaceWindow> = { 30: "month", 91: "quarter", 365: "year" };

/**
 * The window the figures cover: the one the engine says it used, else the form's choice (a result
 * kept from an earlier visit may cover another window than the form now shows).
 */
export const paceWindow = (r: Obj, chosen: PaceWindow): PaceWindow => {
  const days = objOf(r.pace).window_days;
  return (isFiniteNumber(days) ? WINDOW_DAYS[days] : undefined) ?? chosen;
};

export function paceKpis(r: Obj, chosen: PaceWindow, t: Translate): RetailKpi[] {
  const pace = objOf(r.pace);
  const period = paceWindow(r, chosen);
  const pnl = pace.pnl_in_window;
  const days = pace.days_in_window;
  const eta = etaView(r, t);
  return [
    {
      id: "window_pnl",
      label: t("milestones.pnl_label", {
        window: t(`milestones.window_${period}_short`),
      }),
      value: money(pnl),
      hint: isFiniteNumber(days) ? t("milestones.days_unit", { days }) : undefined,
      variant: isFiniteNumber(pnl) ? (pnl >= 0 ? "positive" : "negative") : "default",
    },
    {
      id: "daily_pnl",
      label: t("milestones.avg_daily_pnl"),
      value: money(pace.pnl_per_day),
      // Over the window's whole calendar days, not the performance page's exact span of the
      // history: the hint says which.
      hint: isFiniteNumber(days)
        ? t("milestones.avg_daily_hint", { days })
        : t("milestones.avg_daily_hint_no_days"),
    },
    { id: "eta", label: t("milestones.eta_label"), ...eta },
  ];
}

export interface MilestoneRow {
  amount: string;
  reached: boolean;
  reachedAt: string | null;
}

export const milestoneRows = (r: Obj): MilestoneRow[] =>
  listOf(r.milestones).map((m) => ({
    amount: money(m.amount),
    reached: m.reached === true,
    reachedAt: m.reached === true && textOf(m.reached_at) !== "" ? textOf(m.reached_at) : null,
  }));
