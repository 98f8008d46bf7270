// What the engine answers to the insight record and insight analysis commands. Every analysis
// may answer `available` false with its `reason`; numbers a segment cannot support are null.

/** Standard figures of one run of trades; win rate a fraction, drawdown in percent. */
export interface SegmentKpis {
  n_trades: number;
  net_profit: number;
  win_rate: number | null;
  sharpe: number | null;
  profit_factor: number | null;
  /** Null when the balance never rose above zero, `max_dd_pct_reason` saying so. */
  max_dd_pct: number | null;
  max_dd_pct_reason?: string;
  sharpe_reason?: string;
  expectancy: number | null;
}

export interface OosConsistencyReply {
  available: boolean;
  reason?: string;
  warnings: string[];
  consistency: {
    verdict: "consistent" | "mild_decay" | "overfit_likely" | "insufficient_data";
    score: number | null;
    sharpe_decay_ratio: number | null;
    pf_decay_ratio: number | null;
    win_rate_delta: number | null;
  };
  reliability?: "moderate" | "low" | "very_low" | "unavailable";
  split_method: "by_date" | "by_pct";
  oos_start_date: string | null;
  is_kpi: SegmentKpis;
  oos_kpi: SegmentKpis;
  method_notes?: string[];
}

/** An account's out-of-sample start; an upsert answers the stored mark. */
export interface OosMark {
  account_id: string;
  oos_start_date: string;
  note: string;
  updated_at: string;
}

export interface OosMarkList {
  marks: OosMark[];
}

/** An account's sector; an upsert answers the stored tag. */
export interface SectorTag {
  account_id: string;
  sector: string;
  color: string;
  description: string;
  updated_at: string;
}

export interface SectorTagList {
  sectors: SectorTag[];
}

export interface SectorBreakdownReply {
  available: boolean;
  reason?: string;
  /** 0 to 100, or null; present also when not available. */
  diversification_score: number | null;
  n_sectors: number;
  by_sector: {
    sector: string;
    n_accounts: number;
    trades: number;
    net_profit: number;
    win_rate: number | null;
    profit_factor: number | null;
    avg_lots: number | null;
  }[];
  sectors: string[];
  correlation_matrix: (number | null)[][];
  n_months?: number;
  untagged_accounts: string[];
}

export interface PortfolioSaveEntry {
  id: string;
  name: string;
  created_at: string;
  project_id: string | null;
  k: number | null;
}

export interface PortfolioSaveList {
  saves: PortfolioSaveEntry[];
}

export interface PortfolioSave extends PortfolioSaveEntry {
  constraints: Record<string, unknown> | null;
  result: unknown;
}

export interface EquityRule {
  id: string;
  params: Record<string, number>;
}

/** A saved rule set; a save answers the stored preset. */
export interface EquityPreset {
  id: string;
  name: string;
  rules: EquityRule[];
  created_at: string;
}

export interface EquityPresetList {
  presets: EquityPreset[];
}

export interface EquityDelta {
  net_profit_delta: number | null;
  max_dd_pct_delta: number | null;
  sharpe_delta: number | null;
  calmar_delta?: number | null;
}

export interface EquityControlReply {
  available: boolean;
  reason?: string;
  alerts?: { msg: string }[];
  baseline_stats?: {
    net_profit: number;
    max_dd_pct: number;
    sharpe: number;
    calmar: number | null;
  };
  baseline_curve?: number[];
  combined?: {
    delta_vs_baseline: EquityDelta;
    trades_skipped: number;
    skip_pct: number;
    trades_reduced: number;
    reduction_pct: number;
    average_applied_multiplier: number;
    equity_curve: number[];
  } | null;
  rule_results?: ({
    id: string;
    trades_skipped: number;
    trades_reduced: number;
    average_applied_multiplier: number;
    delta_vs_baseline: EquityDelta;
  } & Record<string, unknown>)[];
  [key: string]: unknown;
}

export interface PublicProfileReply {
  available: boolean;
  reason?: string;
  summary?: {
    period_start: string;
    period_end: string;
    initial_balance: number;
    current_balance: number;
    /** Null, with `total_return_pct_reason`, once the balance fell to zero or below. */
    total_return_pct: number | null;
    total_return_pct_reason?: string;
    cagr_pct: number | null;
    cagr_pct_reason?: string;
    n_months: number;
    n_trades: number;
  };
  kpi_card?: { max_dd_pct: number | null; max_dd_pct_reason?: string; sharpe: number | null };
  /** A month starting at a balance at or below zero has no return, `return_pct_reason` saying so. */
  monthly_returns?: {
    month: string;
    return_pct: number | null;
    return_pct_reason?: string;
    pnl_usd: number;
  }[];
  /** Percent, 0 or below. */
  drawdown_curve?: number[];
  trade_details?: {
    date: string;
    symbol: string;
    side: string;
    lots: number;
    pnl: number | null;
  }[];
  verification?: {
    license_id: string;
    timestamp: string;
    signature: string;
    public_key: string;
    algorithm: string;
  };
  qr_payload?: string;
}

/** A saved share; `tampered` is true when its stored record or profile no longer verifies. A
 * save answers the stored share. */
export interface ProfileShare {
  id: string;
  title: string;
  created_at: string;
  show_trade_details: boolean;
  account_id: string | null;
  project_id: string | null;
  expires_at: string | null;
  /** The expiry has passed (a date alone lasts to its end). */
  expired: boolean;
  /** Null for a share sealed before seals named their scope: not checked. */
  verified: boolean | null;
  tampered: boolean;
  license_id?: string;
  summary?: Record<string, unknown>;
}

export interface ProfileShareList {
  shares: ProfileShare[];
}
