// What the engine answers for walk-forward and the robustness suite. Figures the engine cannot
// compute (a profit factor without losses) arrive as null; a test that lacks the column it
// changes answers `available: false` with its reason alone.

/** Per-trade figures of one set of trades; the Sharpe is per trade and not annualised. */
export type TradeSetFigures = {
  net_profit: number | null;
  win_rate: number | null;
  max_drawdown_pct: number | null;
  profit_factor: number | null;
  expectancy: number | null;
  sharpe: number | null;
  trade_sharpe: number | null;
  sharpe_basis: "per_trade_unannualized";
};

export type WalkForwardFigures = TradeSetFigures & { trade_count: number };

export type WalkForwardSegment = {
  segment: number;
  is_count: number;
  oos_count: number;
  is_kpi: WalkForwardFigures;
  oos_kpi: WalkForwardFigures;
  oos_efficiency: number | null;
  is_start_time: string;
  /** Null when the segment has no out-of-sample trades. */
  oos_start_time: string | null;
  oos_end_time: string;
};

export type WalkForwardPlusReply =
  | {
      available: false;
      /** Absent without trades; says how many trades the segments need otherwise. */
      message?: string;
      segments: [];
      summary: Record<string, never>;
    }
  | {
      available: true;
      mode: string;
      n_segments: number;
      is_ratio: number | null;
      segments: WalkForwardSegment[];
      stability: {
        expectancy_mean: number | null;
        expectancy_std: number | null;
        expectancy_cv: number | null;
        win_rate_std: number | null;
        profit_factor_std: number | null;
        consistency_score: number | null;
      };
      overall_oos_kpi: WalkForwardFigures;
      method_note: string;
    };

export type SuiteFigures = TradeSetFigures & { trade_count?: number };

/** A figure's spread over a test's iterations. */
export type IterationSummary = {
  mean: number | null;
  median: number | null;
  p5: number | null;
  p25: number | null;
  p75: number | null;
  p95: number | null;
  std: number | null;
};

export type SuiteUnavailableTest = { available: false; message?: string; test?: string };

/** A test repeated over random draws (skipped trades, blacked-out hours). */
export type SuiteIteratedTest = {
  available: true;
  test: string;
  params: Record<string, number>;
  n_iterations: number;
  metrics: Record<
    "net_profit" | "win_rate" | "max_drawdown_pct" | "profit_factor" | "expectancy" | "sharpe",
    IterationSummary
  >;
};

/** A test that changes every trade once (slippage, spread): the trades before and after. */
export type SuiteComparedTest = {
  available: true;
  test: string;
  params: Record<string, number>;
  baseline: SuiteFigures;
  result: SuiteFigures;
  delta_net_profit: number | null;
  delta_win_rate: number | null;
  /** The slippage test: where each pip value came from. */
  pip_value_source?: string;
  pip_value_derived_symbols?: number;
  method_note?: string;
};

export type SuiteOrderReversal = {
  available: true;
  test: "order_reversal";
  baseline: SuiteFigures;
  result: SuiteFigures;
  delta_max_drawdown_pct: number | null;
  interpretation: string;
};

export type RobustnessSuiteReply =
  | { available: false; message: string }
  | {
      available: true;
      baseline: SuiteFigures;
      metric_notes: { sharpe: string };
      tests: {
        skip_random: SuiteIteratedTest | SuiteUnavailableTest;
        slippage: SuiteComparedTest | SuiteUnavailableTest;
        spread_mult: SuiteComparedTest | SuiteUnavailableTest;
        session_blackout: SuiteIteratedTest | SuiteUnavailableTest;
        order_reversal: SuiteOrderReversal | SuiteUnavailableTest;
      };
    };
