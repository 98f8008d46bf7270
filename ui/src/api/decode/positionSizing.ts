// What the engine answers for the sizing replays: one model over the selection's trades, or all
// of them side by side, best return first. Object types, so that an answer also reads as a plain
// record where a page walks its members.
import type { StopRiskCoverage } from "./professional";

/** One model's replay; a replay that reaches zero equity stops there, `ruined`. */
export type SizingSimulationReply = {
  model: string;
  /** The model's parameters as used; absent when the selection holds no trades. */
  params?: Record<string, unknown>;
  /** The equity after each replayed trade, thinned to about a thousand points. */
  equity_curve: number[];
  final_equity: number;
  net_profit: number;
  return_pct: number;
  max_drawdown_abs: number;
  max_drawdown_pct: number;
  win_rate: number;
  trade_count: number;
  ruined: boolean;
  lots_avg: number;
  lots_max: number;
  /** How each trade's risk per lot was found (the percent-risk models). */
  stop_risk_coverage?: StopRiskCoverage;
  /** A model's own caution (Martingale). */
  warning?: string;
  /** Why there is nothing to replay. */
  message?: string;
};

export type SizingComparisonReply = {
  results: {
    model: string;
    final_equity: number;
    net_profit: number;
    return_pct: number;
    max_drawdown_pct: number;
    ruined: boolean;
  }[];
  /** What an in-sample replay can and cannot say; empty without trades. */
  disclaimer: string;
};
