// What the stress scenarios page reads of the engine's summary: four parts, any of which may be
// absent or unavailable with its reason.
export interface StressPart {
  available: boolean;
  reason?: string;
  advice?: string;
  [key: string]: unknown;
}

export interface StressScenariosSummaryReply {
  black_swans?: StressPart & {
    scenarios?: {
      key: string;
      scenario: { name: string; date: string; description: string; shock_pct: number };
      verdict: string;
      n_affected_trades: number;
      n_total_trades: number;
      estimated_loss_usd: number | null;
      estimated_loss_pct: number | null;
    }[];
  };
  margin_call_forecast?: StressPart;
  liquidity_drought?: StressPart;
  correlation_breakdown?: StressPart & {
    by_symbol?: {
      symbol: string;
      n_days: number;
      daily_std: number | null;
      crisis_loss: number | null;
    }[];
  };
}

/** The historical scenarios the replays know, in their fixed order. */
export type StressScenarioListReply = {
  count: number;
  scenarios: { key: string; name: string; date: string; description: string }[];
};

/** A scenario as one replay states it. */
export type StressScenario = {
  name: string;
  date: string;
  shock_pct: number;
  duration_days: number;
  affected_keywords: string[];
  side_for_long: string;
  description: string;
};

/**
 * One scenario replayed over the selection: without a trade it touches only the counts and zero
 * losses; otherwise the lots, the estimate per trade and how it was valued as well.
 */
export type StressReplayOneReply =
  | { available: false; reason: string }
  | {
      available: true;
      scenario: StressScenario;
      n_total_trades: number;
      n_affected_trades: number;
      estimated_loss_usd: number | null;
      estimated_loss_pct: number | null;
      verdict: string;
      advice: string;
      avg_lots_in_affected?: number | null;
      avg_concurrent_estimate?: number | null;
      shock_loss_per_trade_usd?: number | null;
      initial_balance?: number;
      disclaimer?: string;
    };

/** Every scenario replayed: the summary's black-swan part. */
export type StressReplayAllReply = NonNullable<StressScenariosSummaryReply["black_swans"]>;
/** The correlation breakdown: the summary's part of the same name. */
export type StressCorrelationReply = NonNullable<
  StressScenariosSummaryReply["correlation_breakdown"]
>;
