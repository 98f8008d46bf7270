// Which of the competing drawdown figures a surface shows first.
import { num, ratio, record, text, translate, type Metrics, type Translate } from "./readers";

export type DrawdownBasis = "standardized" | "report_original" | "account_path";
const BASES: readonly DrawdownBasis[] = ["standardized", "report_original", "account_path"];

export interface PrimaryDrawdown {
  key: DrawdownBasis;
  view: Record<string, unknown> | null;
  label: string;
  basis: string;
  maxDrawdownAbs: number | null;
  maxDrawdownPct: number | null;
  recoveryFactor: number | null;
}

/** The core pack's top-level drawdown figures, its underwater curve and its drawdown periods are
 *  those of the balance path from the analysis basis: the standardized basis. */
export const PATH_DRAWDOWN_BASIS: DrawdownBasis = "standardized";

// Literal keys, so that the key check of the tables sees them all.
const BASIS_TEXT_KEYS: Record<DrawdownBasis, string> = {
  account_path: "dashboard.cards.drawdown_source_account",
  report_original: "dashboard.cards.drawdown_source_report",
  standardized: "dashboard.cards.drawdown_source_standardized",
};

/** The name every surface puts beside a drawdown figure to say which basis it is on. */
export function drawdownBasisText(key: string, t: Translate = translate): string {
  return t(BASIS_TEXT_KEYS[BASES.find((b) => b === key) ?? "standardized"]);
}

export function recordKind(metrics: Metrics | null | undefined): string {
  return (
    text(metrics?.record_kind) ?? text(record(metrics?.return_views)?.record_kind) ?? "unknown"
  );
}

function basisOrder(metrics: Metrics | null | undefined): DrawdownBasis[] {
  const kind = recordKind(metrics);
  const order: DrawdownBasis[] =
    kind === "backtest"
      ? ["report_original", "standardized"]
      : kind === "account_history"
        ? ["account_path", "report_original", "standardized"]
        : ["standardized"];
  const preferred = record(metrics?.drawdown_views)?.preferred;
  const front = BASES.find((b) => b === preferred);
  return front ? [front, ...order.filter((b) => b !== front)] : order;
}

export function primaryDrawdown(
  metrics: Metrics | null | undefined,
  t: Translate = translate,
): PrimaryDrawdown {
  const views = record(metrics?.drawdown_views);
  let key: DrawdownBasis = "standardized";
  let view: Record<string, unknown> | null = null;
  for (const basis of basisOrder(metrics)) {
    const candidate = record(views?.[basis]);
    if (candidate?.available === true) {
      key = basis;
      view = candidate;
      break;
    }
  }
  const pick = (field: "max_drawdown_abs" | "max_drawdown_pct") => {
    const v = num(view?.[field]) ?? (key === "standardized" ? num(metrics?.[field]) : null);
    return v === null ? null : Math.abs(v);
  };
  const maxDrawdownAbs = pick("max_drawdown_abs");
  const maxDrawdownPct = pick("max_drawdown_pct");
  const profit = num(metrics?.net_profit);
  return {
    key,
    view,
    label: text(view?.label) ?? t("equity_curve.standardized"),
    basis: text(view?.basis) ?? "analysis_initial_balance",
    maxDrawdownAbs,
    maxDrawdownPct,
    recoveryFactor:
      maxDrawdownAbs !== null && maxDrawdownAbs > 0 ? ratio(profit, maxDrawdownAbs) : null,
  };
}
