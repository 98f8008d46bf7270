// The answers of the insight tools (classifier, stress test, regimes, lifecycle, currency
// exposure, attribution, cohorts, calculators, glossary) as the engine sends them: snake_case
// keys, fractions where the name says rate or share unless `_pct`, money in the account
// currency. Any figure may be null; a result the data cannot support has `available` false and
// its reason.

export interface Unavailable {
  available: boolean;
  reason?: string;
  message?: string;
}

export interface MlFeatureImportance {
  feature: string;
  label_zh: string;
  coefficient: number | null;
  abs_coefficient: number | null;
  direction: "positive" | "negative";
}

export interface MlPredictorReply extends Unavailable {
  n_trades: number;
  n_used?: number;
  message: string;
  warnings: string[];
  metrics?: {
    accuracy: number | null;
    auc: number | null;
    f1: number | null;
    cv_accuracy_mean: number | null;
    cv_accuracy_std: number | null;
    baseline_accuracy: number | null;
    n_predictions: number;
    folds: number;
  };
  feature_importance?: MlFeatureImportance[];
  next_trade_prediction?: {
    predicted_prob_win: number | null;
    predicted_label: "win" | "loss";
    confidence: number | null;
    context: Record<string, number | null>;
  } | null;
  calibration?: {
    bin: number;
    lower: number;
    upper: number;
    predicted_prob: number;
    actual_win_rate: number;
    n_samples: number;
  }[];
}

export interface StressScenarioStats {
  final_balance: number | null;
  total_return_pct: number | null;
  max_dd_abs: number | null;
  max_dd_pct: number | null;
  ruined: boolean;
}

export interface StressTestReply extends Unavailable {
  n_trades?: number;
  initial_balance?: number;
  results?: {
    scenario: string;
    label_zh?: string;
    stats: StressScenarioStats;
    equity_curve: (number | { equity?: number; value?: number; balance?: number })[];
  }[];
  comparison_table?: {
    scenario: string;
    label_zh?: string;
    final_balance: number | null;
    max_dd_pct: number | null;
    delta_vs_baseline_pct: number | null;
    delta_dd_pct: number | null;
    ruined: boolean;
  }[];
}

export type RegimeId = "strong_up" | "weak_up" | "weak_down" | "strong_down";

export interface RegimeReply extends Unavailable {
  n_trades: number;
  n_classified?: number;
  window: number;
  narrative?: string;
  regime_kind?: "performance";
  by_regime?: {
    regime: RegimeId;
    label_zh: string;
    trades: number;
    share: number;
    net_profit: number;
    win_rate: number;
    win_rate_pct: number;
    expectancy: number;
    profit_factor: number | null;
  }[];
  transition_matrix?: {
    from: RegimeId;
    label_zh: string;
    total: number;
    to: { regime: RegimeId; label_zh: string; count: number; probability: number | null }[];
  }[];
  regimes_over_time?: { dates: string[]; regimes: (RegimeId | null)[] };
}

export type LifecycleStage = "incubating" | "growing" | "stable" | "decaying" | "dying" | "unknown";

export interface LifecycleReply extends Unavailable {
  n_trades: number;
  lifecycle_stage: LifecycleStage;
  stage_reason?: string;
  windows?: number[];
  current_metrics?: {
    sharpe_recent: number | null;
    n_recent: number;
    window: number;
    win_rate_recent: number | null;
    pf_recent: number | null;
  };
  historical_metrics?: {
    sharpe_full: number | null;
    sharpe_mean: number | null;
    sharpe_std: number | null;
    z_score_sharpe: number | null;
    win_rate_full: number | null;
  };
  alerts?: { level: "high" | "medium"; msg: string }[];
  rolling?: {
    dates: string[];
    sharpe: Record<string, (number | null)[]>;
    win_rate: Record<string, (number | null)[]>;
    cumulative_pnl: (number | null)[];
  };
}

export interface CurrencyExposureReply extends Unavailable {
  warnings: string[];
  n_trades?: number;
  n_trades_counted?: number;
  notional_currency?: string;
  units?: string;
  currency_net_exposure?: {
    currency: string;
    direction: "long" | "short";
    abs_notional: number | null;
    net_notional: number | null;
  }[];
  currency_long_short?: {
    currency: string;
    long_notional: number | null;
    short_notional: number | null;
    net_notional: number | null;
  }[];
  correlation_clusters?: { symbols: string[]; size: number; is_redundant: boolean }[];
}

export interface AttributionReply extends Unavailable {
  n_trades: number;
  net_profit?: number;
  factors?: {
    timing_usd: number | null;
    selection_usd: number | null;
    sizing_usd: number | null;
    execution_usd: number | null;
    base_usd: number | null;
  };
  factor_pct?: {
    timing_pct: number | null;
    selection_pct: number | null;
    sizing_pct: number | null;
    execution_pct: number | null;
  };
  narrative?: string;
  waterfall?: { label: string; type: "start" | "delta" | "end"; value: number | null }[];
  decomposition?: {
    by_session: {
      session: string;
      trades: number;
      weight: number;
      pnl: number;
      pnl_per_trade: number;
    }[];
    by_symbol: {
      symbol: string;
      trades: number;
      weight_actual: number;
      pnl: number;
      pnl_per_trade: number;
    }[];
    by_size_bucket: {
      size_bucket: "small" | "medium" | "large";
      trades: number;
      avg_lots: number;
      pnl: number;
      pnl_per_trade: number;
    }[];
  };
  method_notes?: string[];
}

export interface CohortReply extends Unavailable {
  by: string;
  metric: string;
  warnings: string[];
  cohorts?: {
    key: string;
    birth_month: string;
    n_trades: number;
    active_months: number;
    lifetime_pnl: number;
  }[];
  ages?: number[];
  heatmap?: (number | null)[][];
  summary?: {
    decay_slope: number | null;
    decay_t_stat: number | null;
    health: "declining" | "improving" | "stable" | "unknown";
    method: string;
  };
}

export interface CalculatorSimpleReply extends Unavailable {
  symbol: string;
  warnings: string[];
  pip_size?: number;
  pip_size_estimated?: boolean;
  stop_distance_pips?: number | null;
  pip_value_per_lot_usd?: number | null;
  contract_size?: number | null;
  risk_amount_usd?: number | null;
  raw_lots?: number | null;
  recommended_lots?: number | null;
  max_loss_usd?: number | null;
}

export interface CalculatorPositionReply {
  verdict: "ok" | "warn" | "danger" | "invalid";
  warnings: string[];
  calculations: Omit<CalculatorSimpleReply, "warnings">;
  today_context: {
    already_traded: number;
    already_pnl: number;
    daily_budget_usd: number;
    remaining_budget_usd: number;
    this_trade_uses_pct_of_budget: number | null;
  };
  history_context: {
    available: boolean;
    reason?: string;
    n_trades: number;
    win_rate?: number;
    avg_win?: number | null;
    avg_loss?: number | null;
    expectancy?: number;
    avg_lots?: number;
    median_duration_h?: number;
  };
}

export interface GlossaryTerm {
  slug: string;
  name_zh: string;
  name_en: string;
  abbr: string;
  category: string;
  formula: string;
  explanation: string;
  thresholds: { label: string; rule: string; tone: string; note?: string }[];
  see_also: string[];
}

export interface GlossaryListReply {
  terms: GlossaryTerm[];
  categories: { category: string; count: number }[];
}

export interface GlossarySearchReply {
  query: string;
  terms: GlossaryTerm[];
}
