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

/** The analytical risk of ruin; a case without a formula keeps `valid: false` and says why. */
export type RuinAnalytical = {
  method: "analytical";
  ror: number;
  valid: boolean;
  edge?: number | null;
  payoff?: number | null;
  volatility?: number | null;
  ratio_a?: number | null;
  units_to_ruin?: number;
  message?: string;
};

/** The Monte Carlo run; with too few R multiples only `ror`, `valid: false` and the reason. */
export type RuinMonteCarlo = {
  method: "monte_carlo";
  ror: number;
  valid: boolean;
  message?: string;
  p_double?: number;
  p_neither?: number;
  n_simulations?: number;
  horizon?: number;
  initial_balance?: number | null;
  target_balance?: number | null;
  risk_pct_per_trade?: number | null;
  risk_unit?: number | null;
  ruin_floor?: number | null;
  r_multiple_count?: number;
  final_equity_stats?: {
    mean: number | null;
    median: number | null;
    p5: number | null;
    p95: number | null;
    min: number | null;
    max: number | null;
  };
  min_equity_stats?: { mean: number | null; median: number | null; p5: number | null };
};

/** One risk level of the sweep; a level without figures shows 0 with `valid: false`. */
export type RuinSweepRow = {
  risk_pct: number;
  ror: number;
  analytical_ror: number;
  p_double: number;
  valid: boolean;
};

export type RuinHeatmapRow = {
  horizon: number;
  cells: { risk_pct: number; ror: number; p_double: number; valid: boolean }[];
};

/** Risk of ruin over the selection; without enough wins and losses only the reason comes. */
export type RiskOfRuinReply =
  | { available: false; message: string }
  | {
      available: true;
      stats: {
        n: number;
        win_rate: number | null;
        avg_win: number | null;
        avg_loss: number | null;
        payoff: number | null;
        edge: number | null;
      };
      analytical: RuinAnalytical;
      monte_carlo: RuinMonteCarlo;
      risk_sweep: RuinSweepRow[];
      risk_horizon_heatmap: RuinHeatmapRow[];
      /** Why a 0 % figure is not "no risk"; null when either figure is above zero. */
      zero_explanation: string | null;
      assumptions: {
        monte_carlo_model: string;
        r_multiple_source: string;
        risk_unit_amount: number | null;
        typical_risk_amount: number | null;
        ruin_floor_pct: number | null;
        analytical_units_to_ruin: number;
      };
    };
