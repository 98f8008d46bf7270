// The engine's one row of a group of trades (a symbol, a session, a weekday), which several
// answers share.

/** A group's totals; a profit factor without losses is null. */
export type GroupRow = {
  key: string;
  label: string;
  count: number;
  wins: number;
  win_rate: number;
  net_profit: number;
  gross_profit: number;
  gross_loss: number;
  profit_factor: number | null;
  avg_profit: number;
};

/**
 * The selection by trading session: the market sessions (by each market's local hours) or the
 * caller's own (in UTC), the metric asked for as each row's `value`, holidays left out.
 */
export type SessionsPlusReply = {
  metric: "win_rate" | "net_profit" | "profit_factor" | "avg_profit" | "trade_count";
  session_source: "market" | "custom";
  time_basis: "market_local_hours" | "utc";
  sessions: (GroupRow & {
    trade_count: number;
    /** Null where the metric has none (a profit factor without losses). */
    value: number | null;
    /** A custom session's clock times; null for the market sessions. */
    start: string | null;
    end: string | null;
  })[];
  /** Null when no session holds a trade. */
  best_session: string | null;
  worst_session: string | null;
  holiday_trades_excluded: number;
  /** Trades of no custom session. */
  unassigned_trades: number;
  trade_count: number;
};
