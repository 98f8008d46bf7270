// What the engine answers to the retail insight commands, key for key. Fractions are shares from
// 0 to 1, money is in the account currency, durations are in minutes; the pages read every figure
// defensively, since a result that the data cannot support carries `available` false and a
// `reason` with the figures left out.

/** Why an analysis has no figures. */
export interface Unavailable {
  available?: boolean;
  reason?: string;
}

export interface SymbolListEntry {
  symbol: string;
  trades: number;
  win_rate: number;
  net_profit: number;
}

export interface SymbolsListReply {
  symbols: SymbolListEntry[];
  total_symbols?: number;
}

export interface GroupFigures {
  trades: number;
  win_rate: number;
  net_profit: number;
}

export interface DurationMinutes {
  median_min: number | null;
  p25_min: number | null;
  p75_min: number | null;
}

export interface SymbolDeepDiveReply extends Unavailable {
  symbol?: string;
  n_trades?: number;
  kpi?: {
    net_profit: number;
    profit_factor: number | null;
    win_rate: number;
    expectancy: number;
    sharpe: number | null;
    max_drawdown_pct: number | null;
  };
  insights?: string[];
  by_side?: (GroupFigures & { side: string })[];
  by_session?: (GroupFigures & { session: string })[];
  duration?: DurationMinutes & { min_min: number | null; max_min: number | null };
}

export interface CompoundingProjectionReply extends Unavailable {
  horizon_months?: number;
  initial_balance?: number;
  risk_pct?: number;
  n_simulations?: number;
  seed?: number;
  stats?: {
    expected_balance: number;
    p50: number;
    p5: number;
    p95: number;
    double_probability: number;
    ruin_probability: number;
  };
  percentile_paths?: {
    months: number[];
    p5: number[];
    p25: number[];
    p50: number[];
    p75: number[];
    p95: number[];
  };
  assumptions?: { trades_per_month: number; typical_risk_unit: number; r_multiple_count: number };
}

export interface EquityMilestonesReply extends Unavailable {
  current_equity?: number;
  goal_amount?: number;
  to_go?: number;
  progress_pct?: number;
  pace?: { pnl_in_window: number; days_in_window: number; pnl_per_day: number | null };
  eta?: {
    already_reached: boolean;
    achievable: boolean;
    estimated_date?: string;
    days_remaining: number | null;
  } | null;
  milestones?: { amount: number; reached: boolean; reached_at?: string | null }[];
}

export interface DayPnl {
  date: string;
  pnl: number;
}

export interface DailyRiskBudgetReply extends Unavailable {
  limit_amount?: number;
  daily_loss_limit_pct?: number;
  stats?: {
    breach_days: number;
    trading_days: number;
    breach_rate: number;
    consecutive_breach_max: number;
    best_day: DayPnl | null;
    worst_day: DayPnl | null;
  };
  daily_pnl?: (DayPnl & { pct_of_initial: number; budget_usage: number; breached: boolean })[];
}

export interface DisciplineScoreReply extends Unavailable {
  overall_score?: number;
  grade?: string;
  items?: { key: string; label: string; weight: number; score: number; detail: string }[];
}

export type TradingStyle = "scalper" | "day_trader" | "swing" | "position" | "mixed";

export interface TradingStyleReply extends Unavailable {
  style?: TradingStyle;
  style_label?: string;
  consistency_score?: number;
  duration?: DurationMinutes & { min: number | null; max: number | null };
  frequency?: { days_active: number; trades_per_day: number };
  duration_distribution?: { label: string; count: number; share: number }[];
}

export interface ConcentrationSide {
  available: boolean;
  n: number;
  top_5_pct?: number;
  top_10_pct?: number;
  top_20_pct?: number;
  top_50_pct?: number;
}

export interface ParetoConcentrationReply extends Unavailable {
  n_trades: number;
  concentration_index?: number;
  winners?: ConcentrationSide;
  losers?: ConcentrationSide;
  top_n_removed?: {
    n: number;
    net_without_best_n: number;
    delta_best_pct: number | null;
    net_without_worst_n: number;
    delta_worst_pct: number | null;
  }[];
}

export interface CostTransparencyReply extends Unavailable {
  n_trades: number;
  totals?: {
    total_cost: number;
    commission_cost: number;
    swap_cost: number;
    swap_income: number;
    rebates: number;
    gross_profit: number;
    gross_loss: number;
    profit_before_cost: number;
    net_profit: number;
    spread_available: boolean;
  };
  ratios?: {
    cost_to_gross_profit: number | null;
    commission_share: number | null;
    swap_share: number | null;
    cost_to_profit_before_cost: number | null;
  };
  by_symbol?: {
    symbol: string;
    trades: number;
    total_cost: number;
    cost_per_trade: number;
    commission: number;
    swap: number;
    swap_income: number;
    profit_net: number;
  }[];
}
