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
