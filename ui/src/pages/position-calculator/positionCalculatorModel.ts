// The position calculator: the form it sends to the engine's calculator, the refusal of a form
// the calculator cannot answer, and how the answer's verdict, figures and context rows read.
// Every figure is the engine's; where it gives none the row shows "—", never a zero.
import { formatMoney, getDefaultCurrency, isFiniteNumber, formatFixed } from "../../lib/format";
import type { InsightTone } from "../insights-kit";
import { phraseOf, type PhraseBook } from "../enginePhrases";
import { numOr, objOf, type Obj, type Translate } from "../retailView";

export type Side = "buy" | "sell";

export interface CalculatorForm {
  symbol: string;
  side: Side;
  entry: number;
  stop: number;
  balance: number;
  riskPct: number;
  dailyLimitPct: number;
}

export const startForm = (balance: number): CalculatorForm => ({
  symbol: "EURUSD",
  side: "buy",
  entry: 1.085,
  stop: 1.08,
  balance,
  riskPct: 1,
  dailyLimitPct: 3,
});

/** The longest symbol the engine takes. */
export const MAX_SYMBOL = 64;
/** The largest balance the engine sizes, in the account's currency: more is a typing slip. */
export const MAX_BALANCE = 1e11;

const positive = (v: number) => Number.isFinite(v) && v > 0;
const percent = (v: number) => positive(v) && v <= 100;

/**
 * Why the form cannot be sent, or null. The engine would answer these with an "invalid" verdict
 * or an argument error; the page says which field is wrong before any call.
 */
export function formProblem(f: CalculatorForm, t: Translate): string | null {
  const symbol = f.symbol.trim();
  if (symbol === "" || symbol.length > MAX_SYMBOL) return t("position_calculator.err_symbol");
  if (!positive(f.entry) || !positive(f.stop)) return t("position_calculator.err_prices");
  if (f.entry === f.stop) return t("position_calculator.err_same_price");
  if (!positive(f.balance)) return t("position_calculator.err_balance");
  if (f.balance > MAX_BALANCE) return t("position_calculator.err_balance_max");
  if (!percent(f.riskPct)) return t("position_calculator.err_risk");
  if (!percent(f.dailyLimitPct)) return t("position_calculator.err_daily_limit");
  return null;
}

export interface ScopeTriple {
  accountId?: string | null;
  projectId?: string | null;
  filter?: unknown;
}

/** The calculator's options: the form's numbers only when finite; never a contract size or pip value. */
export function calculatorArgs(f: CalculatorForm, scope: ScopeTriple): Record<string, unknown> {
  const out: Record<string, unknown> = { symbol: f.symbol.trim(), side: f.side };
  const numbers: [string, number][] = [
    ["entry", f.entry],
    ["stopLoss", f.stop],
    ["accountBalance", f.balance],
    ["riskPct", f.riskPct],
    ["dailyLossLimitPct", f.dailyLimitPct],
  ];
  for (const [k, v] of numbers) if (Number.isFinite(v)) out[k] = v;
  out.accountId = scope.accountId;
  out.projectId = scope.projectId;
  out.filter = scope.filter;
  return out;
}

export function verdictTone(verdict: unknown): InsightTone {
  if (verdict === "danger" || verdict === "invalid") return "bad";
  if (verdict === "warn") return "warn";
  return "good";
}

const VERDICT_KEY: Record<string, string> = {
  ok: "position_calculator.verdict_ok",
  warn: "position_calculator.verdict_warn",
  danger: "position_calculator.verdict_danger",
  invalid: "position_calculator.verdict_invalid",
};

/** The banner's line, or null for a verdict the page does not know. */
export const verdictKey = (verdict: unknown): string | null =>
  typeof verdict === "string" ? (VERDICT_KEY[verdict] ?? null) : null;

// The calculator's warnings, in the reader's words; a warning it does not know shows as it came.
const WARNINGS: PhraseBook = {
  exact: {
    "Enter a symbol": "position_calculator.engine_symbol_required",
    "Entry and stop prices must be above 0": "position_calculator.engine_prices_required",
    "The stop must differ from the entry": "position_calculator.engine_zero_stop_distance",
    "The account balance must be above 0": "position_calculator.engine_balance_required",
    "The account balance must be at most 100000000000":
      "position_calculator.engine_balance_too_large",
    "Risk % must be above 0": "position_calculator.engine_risk_required",
    "The risk allows less than the minimum lot of 0.01": "position_calculator.engine_below_min_lot",
    "Side must be buy or sell": "position_calculator.engine_side",
    "A sell's stop lies above the entry": "position_calculator.engine_sell_stop",
    "A buy's stop lies below the entry": "position_calculator.engine_buy_stop",
    "Risk above 5% of the balance on one trade": "position_calculator.engine_risk_above_5",
    "Risk above 2% of the balance on one trade": "position_calculator.engine_risk_above_2",
    "Today's loss limit is used up": "position_calculator.engine_budget_used_up",
    "This trade's worst case exceeds the remaining daily budget":
      "position_calculator.engine_exceeds_budget",
    "This trade uses more than half of the remaining daily budget":
      "position_calculator.engine_half_budget",
    "Past trades of this symbol and side lost money on average":
      "position_calculator.engine_negative_history",
  },
  phrases: [
    {
      pattern: /^The contract size of (.+) is not known: give it$/,
      key: "position_calculator.engine_contract_unknown",
      names: ["symbol"],
    },
    {
      pattern: /^Pip value assumes (.+) is quoted in ([A-Z]{3})$/,
      key: "position_calculator.engine_pip_assumed_usd",
      names: ["symbol", "currency"],
    },
    {
      pattern: /^The ([A-Z]{3}) pip value of the cross (.+) needs a rate: give it$/,
      key: "position_calculator.engine_cross_rate",
      names: ["currency", "symbol"],
    },
  ],
};

export function warningText(w: string, t: Translate): string {
  const p = phraseOf(WARNINGS, w);
  return p ? t(p.key, p.params) : w;
}

export const warningsOf = (r: Obj, t: Translate): string[] =>
  (Array.isArray(r.warnings) ? r.warnings : [])
    .filter((w): w is string => typeof w === "string" && w.trim() !== "")
    .map((w) => warningText(w, t));

/** The currency the answer's amounts are in: the engine's word, else the scope's. */
export const answerCurrency = (r: Obj): string => {
  const c = objOf(r.calculations).account_currency;
  return typeof c === "string" && c.trim() !== "" ? c : getDefaultCurrency();
};

/** Money in `code` with its decimals ("—" where the engine gives no number). */
export const money = (v: unknown, showPlus = false, code?: string): string =>
  formatMoney(v, { showPlus, code });

/**
 * Whether the answer sizes a trade: an "invalid" verdict or a sizing the engine could not make
 * has no lots to show beside its refusal.
 */
export const sizesTrade = (r: Obj): boolean =>
  r.verdict !== "invalid" && objOf(r.calculations).available !== false;

/** A fraction as per cent with one decimal, or "—". */
const shareOf = (v: unknown): string => (isFiniteNumber(v) ? `${formatFixed(v * 100, 1)}%` : "—");
const fixedOr = (v: unknown, digits: number): string | null =>
  isFiniteNumber(v) ? formatFixed(v, digits) : null;

export interface CalcKpi {
  id: string;
  label: string;
  value: number | string | null;
  unit?: string;
  tone?: "good" | "bad";
}

export function calcKpis(r: Obj, t: Translate): CalcKpi[] {
  const c = objOf(r.calculations);
  const code = answerCurrency(r);
  const num = (v: unknown) => (isFiniteNumber(v) ? v : null);
  return [
    {
      id: "lots",
      label: t("position_calculator.kpi_lots"),
      value: num(c.recommended_lots),
      unit: "lots",
      tone: "good",
    },
    {
      id: "max_loss",
      label: t("position_calculator.kpi_max_loss"),
      value: money(c.max_loss_usd, false, code),
      tone: "bad",
    },
    {
      id: "stop_dist",
      label: t("position_calculator.kpi_stop_dist"),
      value: num(c.stop_distance_pips),
      unit: "pips",
    },
    {
      id: "pip_value",
      label: t("position_calculator.kpi_pip_value"),
      value: money(c.pip_value_per_lot_usd, false, code),
    },
  ];
}

export interface ContextRow {
  id: string;
  label: string;
  value: string;
  tone: InsightTone;
}

const signTone = (v: unknown): InsightTone =>
  isFiniteNumber(v) ? (v >= 0 ? "good" : "bad") : "neutral";

export function todayRows(r: Obj, t: Translate): ContextRow[] {
  const c = objOf(r.today_context);
  const code = answerCurrency(r);
  const traded = c.already_traded;
  return [
    {
      id: "traded",
      label: t("position_calculator.row_today_traded"),
      value: isFiniteNumber(traded) ? t("position_calculator.trades_unit", { n: traded }) : "—",
      tone: "neutral",
    },
    {
      id: "pnl",
      label: t("position_calculator.row_today_pnl"),
      value: money(c.already_pnl, true, code),
      tone: signTone(c.already_pnl),
    },
    {
      id: "remaining",
      label: t("position_calculator.row_remaining"),
      value: money(c.remaining_budget_usd, false, code),
      tone: "neutral",
    },
    {
      id: "uses",
      label: t("position_calculator.row_uses_budget"),
      // No share when nothing of today's budget is left: "—", not 0 %.
      value: shareOf(c.this_trade_uses_pct_of_budget),
      tone: "neutral",
    },
  ];
}

export interface HistoryView {
  available: boolean;
  hint: string;
  rows: ContextRow[];
}

export function historyView(r: Obj, t: Translate): HistoryView {
  const h = objOf(r.history_context);
  if (h.available !== true)
    return { available: false, hint: t("position_calculator.history_none"), rows: [] };
  const code = answerCurrency(r);
  const lots = fixedOr(h.avg_lots, 2);
  const hours = fixedOr(h.median_duration_h, 1);
  return {
    available: true,
    hint: t("position_calculator.history_hint", { n: numOr(h.n_trades, 0) }),
    rows: [
      {
        id: "win_rate",
        label: t("position_calculator.row_win_rate"),
        value: shareOf(h.win_rate),
        tone: "neutral",
      },
      {
        id: "avg_win",
        label: t("position_calculator.row_avg_win"),
        value: money(h.avg_win, false, code),
        tone: "good",
      },
      {
        id: "avg_loss",
        label: t("position_calculator.row_avg_loss"),
        value: money(h.avg_loss, false, code),
        tone: "bad",
      },
      {
        id: "expectancy",
        label: t("position_calculator.row_expectancy"),
        value: money(h.expectancy, true, code),
        tone: signTone(h.expectancy),
      },
      {
        id: "avg_lots",
        label: t("position_calculator.row_avg_lots"),
        value: lots === null ? "—" : t("position_calculator.lots_unit", { v: lots }),
        tone: "neutral",
      },
      {
        id: "median_hold",
        label: t("position_calculator.row_median_hold"),
        value: hours === null ? "—" : t("position_calculator.hours_unit", { v: hours }),
        tone: "neutral",
      },
    ],
  };
}
