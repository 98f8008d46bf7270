// What the strategy health check and the degradation warning read of the engine's answers. Every
// part may be unavailable, with a reason code in place of its figures.
export interface MetaPart {
  available: boolean;
  reason?: string;
  [key: string]: unknown;
}

export interface StrategyMetaSummaryReply {
  pbo?: MetaPart;
  lifespan?: MetaPart & {
    rolling_history?: { date: string; sharpe: number | null }[];
  };
  rule_inference?: MetaPart & { hints?: string[] };
  ea_conflicts?: MetaPart & {
    n_magics?: number;
    n_conflicts?: number;
    conflicts?: { magic_a: number; magic_b: number; verdict: string; correlation: number | null }[];
  };
  fingerprint_by_magic?: MetaPart & {
    by?: string;
    keys?: (number | string)[];
    similarity_matrix?: (number | null)[][];
    suspicious_pairs?: {
      key_a: number | string;
      key_b: number | string;
      verdict: string;
      similarity: number | null;
    }[];
    groups?: { key: number | string; trade_count: number }[];
  };
}

export interface DegradationWarningReply {
  available: boolean;
  message?: string;
  risk_level?: "normal" | "watch" | "warning" | "critical";
  score?: number;
  signals?: {
    key: string;
    label: string;
    status: "ok" | "watch" | "decaying";
    severity: string;
    baseline: number | null;
    recent: number | null;
    change: number | null;
    explanation: string;
  }[];
  [key: string]: unknown;
}

/** Each check asked alone: the summary's part of the same name. */
export type MetaPboReply = NonNullable<StrategyMetaSummaryReply["pbo"]>;
export type MetaLifespanReply = NonNullable<StrategyMetaSummaryReply["lifespan"]>;
export type MetaRuleInferenceReply = NonNullable<StrategyMetaSummaryReply["rule_inference"]>;
export type MetaEaConflictsReply = NonNullable<StrategyMetaSummaryReply["ea_conflicts"]>;
export type MetaFingerprintReply = NonNullable<StrategyMetaSummaryReply["fingerprint_by_magic"]>;
