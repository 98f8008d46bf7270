// What the engine answers for the comparison commands: accounts side by side, a selection
// against a reference line, and two periods of one selection. A figure the history cannot give
// arrives as null. Object types rather than interfaces, so that an answer also reads as a plain
// record where a page walks its members.

export type BenchmarkListReply = {
  benchmarks: { id: string; name: string; is_real_market: boolean }[];
};

/** Present when `available`; otherwise `message` says why. */
export type BenchmarkCompareReply = {
  available: boolean;
  message?: string;
  n_days?: number;
  benchmark_id: string;
  benchmark_is_real_market: boolean;
  benchmark_note?: string;
  initial_balance?: number;
  alpha_annualized?: number | null;
  beta?: number | null;
  tracking_error_annualized?: number | null;
  information_ratio?: number | null;
  portfolio_return_annualized?: number | null;
  benchmark_return_annualized?: number | null;
  excess_return_annualized?: number | null;
  /** Both lines rebased to 100 on the first day. */
  comparison_curve?: { date: string; portfolio: number; benchmark: number }[];
  start_date?: string;
  end_date?: string;
};

/** One row a figure, one value an account in the order of `accounts`. */
export type CompareKpiMatrixReply = {
  accounts: { id: string; name: string }[];
  rows: { key: string; metric: string; values: (number | null)[] }[];
};

export type CompareCurvesReply = {
  base_value: number;
  /** Accounts without trades are left out. */
  series: {
    account_id: string;
    name: string;
    initial_balance: number;
    trade_count: number;
    points: { time: string; value: number }[];
  }[];
};

export type ComparePair = {
  a: string;
  b: string;
  rho: number;
};

export type ComparePairHeatmapReply = {
  accounts: string[];
  /** The pairs with a coefficient, each order and the diagonal included. */
  matrix: { account_a: string; account_b: string; rho: number }[];
  method: string;
  /** Why no coefficient can be given. */
  message?: string;
  best_pair?: ComparePair;
  worst_pair?: ComparePair;
};

/** One period's figures, null where it has none. */
export type ComparePeriodFigures = {
  period: { date_from?: string | null; date_to?: string | null } | null;
} & Record<
  | "net_profit"
  | "trade_count"
  | "win_rate"
  | "profit_factor"
  | "expectancy"
  | "avg_win"
  | "avg_loss"
  | "max_drawdown_pct"
  | "sharpe",
  number | null
>;

export type ComparePeriodReply = {
  period_a: ComparePeriodFigures;
  period_b: ComparePeriodFigures;
  difference_b_minus_a: Record<string, number | null>;
};
