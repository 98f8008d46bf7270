// The public profile page: its summary cards, the monthly grid, the drawdown drawing, the trade
// rows and the saved shares with their check result.
import {
  formatMoment,
  isFiniteNumber,
  formatFixed,
  formatDecimal,
  signClass,
} from "../../lib/format";
import { figureReason } from "../equityFloor";
import {
  fixedOrDash,
  list,
  money,
  moneySigned,
  num,
  obj,
  pctText,
  round,
  str,
  type Obj,
  type Tone,
} from "../insight-figures";

type Translate = (key: string, params?: Record<string, unknown>) => string;

export interface Kpi {
  id: string;
  label: string;
  value: string;
  tone: Tone;
  /** Why the figure is left out, when the engine said so. */
  hint?: string;
}

const withReason = (kpi: Kpi, record: Obj, key: string): Kpi => {
  const reason = figureReason(record, key);
  return reason ? { ...kpi, tone: "neutral", hint: reason } : kpi;
};

export function summaryKpis(r: Obj, t: Translate): Kpi[] {
  const s = obj(r.summary);
  const c = obj(r.kpi_card);
  const k = (id: string) => t(`insights_plus.public.${id}`);
  const count = (v: unknown) => (isFiniteNumber(v) ? String(v) : "—");
  return [
    { id: "initial", label: k("kpi_initial"), value: money(s.initial_balance), tone: "neutral" },
    {
      id: "current",
      label: k("kpi_current"),
      value: money(s.current_balance),
      tone: num(s.current_balance) > num(s.initial_balance) ? "good" : "bad",
    },
    withReason(
      {
        id: "total_return",
        label: k("kpi_total_return"),
        value: pctText(s.total_return_pct),
        tone: num(s.total_return_pct) >= 0 ? "good" : "bad",
      },
      s,
      "total_return_pct",
    ),
    withReason(
      { id: "cagr", label: k("kpi_cagr"), value: pctText(s.cagr_pct), tone: "neutral" },
      s,
      "cagr_pct",
    ),
    { id: "months", label: k("kpi_months"), value: count(s.n_months), tone: "neutral" },
    { id: "trades", label: k("kpi_trades"), value: count(s.n_trades), tone: "neutral" },
    withReason(
      { id: "max_dd", label: k("kpi_max_dd"), value: pctText(c.max_dd_pct), tone: "warn" },
      c,
      "max_dd_pct",
    ),
    { id: "sharpe", label: k("kpi_sharpe"), value: fixedOrDash(c.sharpe), tone: "neutral" },
  ];
}

export const periodHint = (r: Obj): string => {
  const s = obj(r.summary);
  return `${str(s.period_start)} → ${str(s.period_end)}`;
};

export interface MonthCell {
  month: string;
  text: string;
  title: string;
  background: string;
  color?: string;
}

/**
 * One cell per month, strength by the return over the largest absolute one (at least 0.1). A
 * month whose return the engine left out reads "—" on a plain cell, its reason in the tooltip.
 */
export function monthCells(r: Obj, locale?: string): MonthCell[] {
  const months = list(r.monthly_returns).map(obj);
  const scale = Math.max(0.1, ...months.map((m) => Math.abs(num(m.return_pct))));
  return months.map((m) => {
    const v = num(m.return_pct);
    const x = v / scale;
    const a = round(Math.min(0.9, Math.max(0.1, Math.abs(x))));
    const pnl = formatDecimal(m.pnl_usd, 3, locale);
    const reason = isFiniteNumber(m.return_pct) ? "" : figureReason(m, "return_pct");
    if (reason)
      return {
        month: str(m.month),
        text: "—",
        title: `${str(m.month)}: — (${pnl}) ${reason}`,
        background: "rgba(148, 163, 184, 0.15)",
      };
    return {
      month: str(m.month),
      text: `${v >= 0 ? "+" : ""}${formatFixed(v, 1)}%`,
      title: `${str(m.month)}: ${formatFixed(v, 2)}% (${pnl})`,
      background: x >= 0 ? `rgba(34, 197, 94, ${a})` : `rgba(239, 68, 68, ${a})`,
      ...(Math.abs(x) > 0.5 ? { color: "#fff" } : {}),
    };
  });
}

/** The lowest finite drawdown with one decimal, "0.0" when there is none. */
export function deepestDrawdown(curve: unknown): string {
  const v = list(curve).filter(isFiniteNumber);
  return formatFixed(v.length ? Math.min(...v) : 0, 1);
}

export const DD_W = 800;
export const DD_H = 140;

/** The polygon hanging from the top edge; null without any finite value. */
/**
 * The drawdowns (in percent, 0 or below) at the bottom and top of the drawing: the deepest one,
 * and 0 at the top, so the curve hangs from the top edge; a curve that never dips spans one
 * point below 0. Null without a finite value.
 */
export function drawdownDomain(curve: unknown): { bottom: number; top: number } | null {
  const finite = list(curve).filter(isFiniteNumber);
  if (finite.length === 0) return null;
  const low = Math.min(Math.min(...finite), 0);
  return { bottom: low < 0 ? low : -1, top: 0 };
}

export function drawdownPolygon(curve: unknown): string | null {
  const all = list(curve);
  const domain = drawdownDomain(curve);
  if (!domain) return null;
  const range = 0 - domain.bottom;
  const n = all.length;
  const step = n > 1 ? n - 1 : 1;
  const pts = all.map((v, i) => {
    const value = isFiniteNumber(v) ? v : 0;
    return `${round((i / step) * DD_W)},${round(((0 - value) / range) * DD_H)}`;
  });
  return ["0,0", ...pts, `${DD_W},0`].join(" ");
}

export interface TradeRow {
  date: string;
  symbol: string;
  side: string;
  sideTone: Tone;
  lots: string;
  pnl: string;
  pnlClass: string;
}
export const tradeRows = (r: Obj): TradeRow[] =>
  list(r.trade_details)
    .map(obj)
    .map((x) => ({
      date: str(x.date),
      symbol: str(x.symbol),
      side: str(x.side),
      sideTone: x.side === "buy" ? "good" : "bad",
      lots: fixedOrDash(x.lots),
      pnl: moneySigned(x.pnl),
      pnlClass: signClass(x.pnl),
    }));

export interface Share {
  id: string;
  title: string;
  createdAt: string;
  /** "verified", "tampered", "expired" (genuine but past its expiry: no longer a valid share)
   *  or "unchecked" (an answer that carries no check). A tampered share reads tampered whatever
   *  its expiry. */
  check: "verified" | "tampered" | "expired" | "unchecked";
  /** When the share stops being valid, as stored; null when it never does. */
  expiresAt: string | null;
}

export const sharesOf = (reply: unknown): Share[] =>
  list(obj(reply).shares)
    .map(obj)
    .map((s) => ({
      id: str(s.id),
      title: str(s.title),
      createdAt: str(s.created_at),
      check:
        s.tampered === true || s.verified === false
          ? "tampered"
          : s.expired === true
            ? "expired"
            : s.verified === true
              ? "verified"
              : "unchecked",
      expiresAt: typeof s.expires_at === "string" && s.expires_at !== "" ? s.expires_at : null,
    }));

/** A share's expiry as the reader sees it: a day alone (valid to its end) as it stands, an
 *  instant in the reader's time. */
export const shareExpiryText = (expiresAt: string, lang: string): string =>
  /^\d{4}-\d{2}-\d{2}$/.test(expiresAt) ? expiresAt : formatMoment(expiresAt, lang);

export const checkTone = (c: Share["check"]): Tone =>
  c === "verified" ? "good" : c === "tampered" ? "bad" : c === "expired" ? "warn" : "neutral";

/** What a share made from the page sends: never a file path or an expiry. */
export function shareRequest(
  title: string,
  profile: Obj,
  showTradeDetails: boolean,
  scope: { accountId?: string; projectId?: string },
) {
  const v = obj(profile.verification);
  return {
    title,
    signature: str(v.signature),
    qrPayload: str(profile.qr_payload),
    showTradeDetails,
    ...(scope.accountId ? { accountId: scope.accountId } : {}),
    ...(scope.projectId ? { projectId: scope.projectId } : {}),
  };
}
