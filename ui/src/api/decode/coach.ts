// What the smart coach reads of the engine's answers: six suggestions, each available or not
// with its reason, and the simulated curve of stop-loss caps.
export interface CoachPart {
  available: boolean;
  reason?: string;
  advice?: string;
  confidence?: "high" | "medium" | "low";
  [key: string]: unknown;
}

export interface CoachSummaryReply {
  total_potential_improvement_usd: number | null;
  note?: string;
  optimal_sl: CoachPart;
  optimal_tp: CoachPart;
  optimal_holding: CoachPart;
  entry_cooldown: CoachPart;
  symbol_blacklist: CoachPart;
  session_blacklist: CoachPart;
}

export interface SlCurveReply {
  available: boolean;
  reason?: string;
  points?: {
    cap_per_lot: number;
    simulated_total_pnl: number;
    delta_vs_original: number;
    delta_pct: number;
  }[];
  best_is_monotonic_artifact?: boolean;
  min_cap?: number | null;
  max_cap?: number | null;
  method_note?: string;
}
