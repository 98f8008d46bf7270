// The trade calendar's pure rules: month arithmetic and the grid, the heat colour of a day, the
// month totals, the one automatic jump to the latest trade month, and the event look-ups.
import type { CalendarDay, CalendarEvent, YearMonth } from "../../api/decode/workspace";
import type { Rec } from "../../api/decode/shape";
import { figureOf } from "../../api/decode/shape";

export const sameMonth = (a: YearMonth, b: YearMonth): boolean =>
  a.year === b.year && a.month === b.month;

export const previousMonth = ({ year, month }: YearMonth): YearMonth =>
  month === 1 ? { year: year - 1, month: 12 } : { year, month: month - 1 };

export const nextMonth = ({ year, month }: YearMonth): YearMonth =>
  month === 12 ? { year: year + 1, month: 1 } : { year, month: month + 1 };

export const monthValue = ({ year, month }: YearMonth): string =>
  `${year}-${String(month).padStart(2, "0")}`;

export function parseMonthValue(value: string): YearMonth | null {
  const m = /^(\d{4})-(\d{2})$/.exec(value);
  if (!m) return null;
  const month = Number(m[2]);
  return month >= 1 && month <= 12 ? { year: Number(m[1]), month } : null;
}

export const daysInMonth = ({ year, month }: YearMonth): number =>
  new Date(Date.UTC(year, month, 0)).getUTCDate();

/** Empty cells before the 1st in a week that starts on Monday. */
export const leadingBlanks = ({ year, month }: YearMonth): number =>
  (new Date(Date.UTC(year, month - 1, 1)).getUTCDay() + 6) % 7;

export const dateOf = ({ year, month }: YearMonth, day: number): string =>
  `${monthValue({ year, month })}-${String(day).padStart(2, "0")}`;

/** The largest absolute day result of the month, at least 1 so that it can divide. */
export function largestAbsolute(days: readonly CalendarDay[]): number {
  let max = 0;
  for (const d of days) max = Math.max(max, Math.abs(d.netProfit));
  return Math.max(1, max);
}

export function heatBackground(netProfit: number, largest: number): string {
  const alpha = 0.06 + Math.min(0.2, (0.2 * Math.abs(netProfit)) / largest);
  const a = Number(alpha.toFixed(4));
  return netProfit >= 0 ? `rgba(34, 197, 94, ${a})` : `rgba(239, 68, 68, ${a})`;
}

export type DayBorder = "win" | "loss" | "neutral";
export const dayBorder = (colorClass: string): DayBorder =>
  colorClass === "win" ? "win" : colorClass === "loss" ? "loss" : "neutral";

export interface MonthTotals {
  net: number;
  trades: number;
  days: number;
  dayWinRate: number;
  averageDay: number;
}

export function monthTotals(days: readonly CalendarDay[]): MonthTotals {
  let net = 0;
  let trades = 0;
  let winning = 0;
  for (const d of days) {
    net += d.netProfit;
    trades += d.tradeCount;
    if (d.netProfit > 0) winning += 1;
  }
  const n = days.length;
  return {
    net,
    trades,
    days: n,
    dayWinRate: n > 0 ? (winning / n) * 100 : 0,
    averageDay: n > 0 ? net / n : 0,
  };
}

export interface JumpInput {
  hasAnswer: boolean;
  hasScope: boolean;
  latest: YearMonth | null;
  displayed: YearMonth;
  userNavigated: boolean;
  jumpedFor: string | null;
  scopeKey: string;
}

// Once per scope, and only before the user moves: record the scope, and show the latest trade
// month when it is not the one on screen.
export function automaticJump(s: JumpInput): { record: boolean; target: YearMonth | null } {
  if (!s.hasAnswer || !s.hasScope || !s.latest || s.userNavigated || s.jumpedFor === s.scopeKey)
    return { record: false, target: null };
  return { record: true, target: sameMonth(s.latest, s.displayed) ? null : s.latest };
}

export function calendarScopeKey(scope: {
  isProject: boolean;
  projectId?: string;
  accountId?: string;
}): string {
  if (scope.isProject && scope.projectId) return `project:${scope.projectId}`;
  if (scope.accountId) return `account:${scope.accountId}`;
  return "none";
}

export type Impact = "high" | "medium" | "low";
export const impactOf = (value: string): Impact =>
  value === "high" || value === "low" ? value : "medium";

export function eventsByDate(events: readonly CalendarEvent[]): Map<string, CalendarEvent[]> {
  const map = new Map<string, CalendarEvent[]>();
  for (const e of events) {
    const list = map.get(e.date);
    if (list) list.push(e);
    else map.set(e.date, [e]);
  }
  return map;
}

export interface DayFigures {
  tradeCount: number;
  netProfit: number;
  winRate: number;
}

// The day dialog's tiles: the summary's figures, else counted from the listed trades.
export function dayFigures(trades: readonly Rec[], summary: Rec | null): DayFigures {
  const s = summary ?? {};
  let sum = 0;
  for (const tr of trades) sum += figureOf(tr.profit_net) ?? 0;
  return {
    tradeCount: figureOf(s.trade_count) ?? trades.length,
    netProfit: figureOf(s.net_profit) ?? sum,
    winRate: figureOf(s.win_rate) ?? 0,
  };
}
