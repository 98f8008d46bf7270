// What the engine answers to the strategy analysis commands. No page reads them member by
// member; the types name the members a caller can rely on. Percent figures are named `_pct`,
// shares from 0 to 1 are fractions.
import type { Unavailable } from "./retail";
import type { Rec } from "./shape";

/** Four 0-100 scores, their weighted overall score and its grade. */
export interface StrategyRatingReply {
  overall: number;
  grade: string;
  discipline: number;
  risk_control: number;
  execution_stability: number;
  strategy_quality: number;
  weights: Record<string, number>;
  inputs: Record<string, number>;
}

/** The evidence of an edge (t-test, bootstrap, runs test, win/loss transitions), the shape of
 * the result distribution and its serial dependence. */
export interface StrategyDiagnosticsReply extends Unavailable {
  mean_evidence?: Rec;
  bootstrap?: Rec;
  runs_test?: Rec;
  transitions?: Rec;
  shape?: Unavailable & { skewness?: number | null; excess_kurtosis?: number | null };
  serial?: Unavailable & {
    lag1_autocorrelation?: number | null;
    ljung_box?: { statistic: number | null; lags: number; p_value: number | null };
  };
}

export interface CostSensitivityRow {
  spread_delta_pips: number;
  extra_cost: number;
  net_profit: number;
  net_change_pct: number | null;
  profit_factor: number | null;
  win_rate: number;
}

export interface CostSensitivityReply extends Unavailable {
  n_trades?: number;
  priced_trades?: number;
  base_net_profit?: number;
  unpriced_trades?: number;
  breakeven_spread_delta_pips?: number | null;
  pip_values?: { symbol: string; money_per_pip_per_lot: number; samples: number }[];
  rows?: CostSensitivityRow[];
}

export interface StrategyProfileReply extends Unavailable {
  n_trades?: number;
  [key: string]: unknown;
}

export interface QuantStatsCheck {
  metric: string;
  engine: number | null;
  reference: number | null;
  abs_diff: number | null;
  match: boolean;
}

export interface QuantStatsValidationReply extends Unavailable {
  checks?: QuantStatsCheck[];
  all_match?: boolean;
  tolerance?: number;
}
