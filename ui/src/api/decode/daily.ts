// The daily analyses' answers as the pages read them. Every field may be missing (the pages
// fall back to their defaults); `available` false comes with the `reason` to show.
// Money is in the account currency, rates and shares in percent, durations as the key names.
// Each note the engine writes (verdict, advice, reason, headline, labels) comes with its code
// and figures under the same key and "_code", which the pages read in the reader's language.

/** A note's code and the figures of its wording; null when the result has no such note. */
export interface DailyNoteCode {
  code?: string;
  params?: Record<string, unknown>;
  /** A verdict's tone as the engine judged it; an advice or a label has none. */
  tone?: "good" | "bad" | "neutral";
}
type NoteCode = DailyNoteCode | null;

interface DailyState {
  available?: boolean;
  reason?: string;
  reason_code?: NoteCode;
  verdict?: string;
  verdict_code?: NoteCode;
  advice?: string;
  advice_code?: NoteCode;
}

export interface DailyGroupStats {
  count?: number;
  win_rate?: number | null;
  avg_pnl?: number | null;
}

export interface DailyWindowStats {
  trades?: number;
  win_rate?: number | null;
  avg_pnl?: number | null;
}

export interface DailySummaryReply extends DailyState {
  headline?: string;
  headline_code?: NoteCode;
  period?: {
    key?: string;
    label?: string;
    label_code?: NoteCode;
    timezone?: string;
    timezone_code?: NoteCode;
    start_date?: string;
    end_date?: string;
  };
  kpi?: {
    net_pnl?: number;
    trades?: number;
    wins?: number;
    losses?: number;
    win_rate?: number;
    avg_pnl?: number;
    max_drawdown?: number;
    best_pnl?: number;
    worst_pnl?: number;
  };
  comparison?: { delta_pct?: number | null; prev_net_pnl?: number; prev_trades?: number };
  best_day?: { date?: string; pnl?: number } | null;
  worst_day?: { date?: string; pnl?: number } | null;
  highlights?: string[];
  highlight_codes?: NoteCode[];
  best_symbol?: { symbol?: string; pnl?: number } | null;
  worst_symbol?: { symbol?: string; pnl?: number } | null;
}

export interface DailyRollingWindow {
  window_days?: number;
  trades?: number;
  net_pnl?: number;
  win_rate?: number;
  avg_rr?: number | null;
  trend_vs_prev_pct?: number | null;
  spark?: { cum_pnl?: number }[];
}

export interface DailyRollingTrendReply extends DailyState {
  windows?: DailyRollingWindow[];
}

export interface DailyRankedTrade {
  trade_id?: number;
  symbol?: string;
  side?: string;
  lots?: number;
  hold_minutes?: number;
  /** The account-local closing moment, "YYYY-MM-DDTHH:MM:SS". */
  close_time?: string;
  pnl?: number;
}

export interface DailyTopWorstReply extends DailyState {
  top_winners?: DailyRankedTrade[];
  worst_losers?: DailyRankedTrade[];
  pareto?: { top_winners_share_pct?: number; worst_losers_share_pct?: number };
  n_winners_total?: number;
  n_losers_total?: number;
}

export interface DailyMonthlyTargetReply extends DailyState {
  target?: number;
  achieved?: number;
  achieved_pct?: number | null;
  remaining?: number;
  on_track?: boolean;
  current_pace_per_day?: number | null;
  required_pace_per_day?: number | null;
  trading_days_passed?: number;
  trading_days_remaining?: number;
  eta_date?: string | null;
}

export interface DailyHoldStats {
  count?: number;
  avg_minutes?: number;
  median_minutes?: number;
  p25?: number;
  p75?: number;
  min_minutes?: number;
  max_minutes?: number;
  avg_pnl?: number;
}

export interface DailyHoldingTimeReply extends DailyState {
  winners?: DailyHoldStats;
  losers?: DailyHoldStats;
  ratio_loser_to_winner?: number | null;
  scatter?: { hold_minutes?: number; pnl?: number }[];
}

export interface DailyBucketStats {
  label?: string;
  label_code?: NoteCode;
  count?: number;
  win_rate?: number;
  avg_pnl?: number;
  total_pnl?: number;
}

export interface DailyExitReasonReply extends DailyState {
  categories?: (DailyBucketStats & { key?: string; pct?: number })[];
}

export interface DailyEntryPercentileReply extends DailyState {
  long_bias_high_pct?: number;
  short_bias_low_pct?: number;
  bins?: DailyBucketStats[];
}

export interface DailyLotScatterReply extends DailyState {
  heavy_threshold?: number;
  heavy_stats?: DailyGroupStats;
  light_stats?: DailyGroupStats;
  scatter?: { lots?: number; pnl?: number; is_winner?: boolean }[];
  regression?: { slope?: number; r_squared?: number };
  buckets?: DailyBucketStats[];
}

export interface DailyCoolingReply extends DailyState {
  after_loss_5min?: DailyGroupStats;
  calm_period_30min_plus?: DailyGroupStats;
  edge_loss_pct?: number | null;
  buckets?: {
    label?: string;
    label_code?: NoteCode;
    count?: number;
    win_rate?: number | null;
    after_loss?: DailyGroupStats;
    after_win?: DailyGroupStats;
  }[];
  samples?: {
    trade_id?: number;
    symbol?: string;
    prev_pnl?: number;
    gap_minutes?: number;
    this_pnl?: number;
  }[];
}

export interface DailyWhipsawReply extends DailyState {
  n_events?: number;
  n_loss_events?: number;
  gap_threshold_minutes?: number;
  total_combined_pnl?: number;
  avg_combined_pnl?: number;
  events?: {
    first_trade_id?: number;
    second_trade_id?: number;
    symbol?: string;
    first_side?: string;
    second_side?: string;
    lots_first?: number;
    lots_second?: number;
    gap_minutes?: number;
    first_pnl?: number;
    second_pnl?: number;
    combined_pnl?: number;
  }[];
}

export interface DailyStreak {
  type?: string;
  length?: number;
  start_date?: string;
  end_date?: string;
  total_pnl?: number;
}

export interface DailyStreakReply extends DailyState {
  max_win_streak?: number;
  max_loss_streak?: number;
  max_win_streak_period?: { start_date?: string | null; end_date?: string | null };
  max_loss_streak_period?: { start_date?: string | null; end_date?: string | null };
  this_month?: { max_win_streak?: number; max_loss_streak?: number };
  current_streak?: DailyStreak;
  total_trades?: number;
  timeline?: { close_time?: string; type?: string; streak_index?: number; pnl?: number }[];
  streaks?: DailyStreak[];
}

export interface DailyReplayTrade {
  symbol?: string;
  side?: string;
  lots?: number;
  hold_minutes?: number;
  open_price?: number | null;
  close_price?: number | null;
  open_time?: string;
  close_time?: string;
  pnl?: number;
  balance_after?: number;
}

export interface DailyReplayReply extends DailyState {
  initial_balance?: number;
  trades?: DailyReplayTrade[];
}

export interface DailyHoldGroup {
  count?: number;
  ratio?: number;
  win_rate?: number;
  avg_pnl?: number;
  total_pnl?: number;
  total_swap?: number;
  avg_hold_hours?: number;
}

export interface DailyHoldSample {
  trade_id?: number;
  symbol?: string;
  side?: string;
  hold_hours?: number;
  swap?: number;
  pnl?: number;
}

export interface DailyOvernightReply extends DailyState {
  intraday?: DailyHoldGroup;
  overnight?: DailyHoldGroup;
  weekend?: DailyHoldGroup;
  samples_overnight_worst?: DailyHoldSample[];
  samples_weekend_worst?: DailyHoldSample[];
}

export interface DailyHolidayStats extends DailyWindowStats {
  trades_per_day?: number | null;
}

export interface DailyHolidayReply extends DailyState {
  summary?: DailyHolidayStats;
  around_holiday?: DailyHolidayStats;
  non_holiday_baseline?: DailyHolidayStats;
  n_holidays_with_trades?: number;
  holidays_detail?: {
    date?: string;
    name?: string;
    name_code?: NoteCode;
    impact?: string;
    trades?: number;
    win_rate?: number;
    avg_pnl?: number;
    total_pnl?: number;
  }[];
}

export interface DailyMarginReply extends DailyState {
  avg_margin_pct?: number;
  p90_margin_pct?: number;
  peak?: { margin_pct?: number; time?: string };
  high_risk_count?: number;
  leverage?: number;
  contract_size?: number;
  timeline?: { margin_pct?: number; time?: string }[];
}

export interface DailyEconomicEventReply extends DailyState {
  by_importance?: { high?: DailyWindowStats; medium?: DailyWindowStats; low?: DailyWindowStats };
  no_event_baseline?: DailyWindowStats;
  n_events_with_trades?: number;
  windows?: {
    event_id?: number;
    event_name?: string;
    event_time?: string;
    currency?: string;
    impact?: string;
    before?: DailyWindowStats;
    after?: DailyWindowStats;
  }[];
}
