// What the engine answers for the causal sizing replay and the parameter lab. Every member may
// be missing or null; the pages read them through the professional kit's readers.
import type { Rec } from "./shape";

interface ProfessionalReplyBase {
  available: boolean;
  unavailable_reason?: string | null;
  method_notes?: string[];
  limitations?: string[];
  data_quality?: Rec;
  [key: string]: unknown;
}

export interface CausalTraceEntry {
  index?: number;
  history_count?: number;
  applied_fraction?: number | null;
  lots?: number | null;
  profit?: number | null;
  equity?: number | null;
  risk_source?: string;
  warmup?: boolean;
}

export interface StopRiskCoverage {
  total_count?: number;
  actual_count?: number;
  fallback_count?: number;
  unavailable_count?: number;
  legacy_calculation_count?: number;
}

export interface CausalPositioningReply extends ProfessionalReplyBase {
  replay?: {
    trade_count?: number;
    warmup_count?: number;
    applied_fraction_avg?: number | null;
    ruined?: boolean;
    final_equity?: number | null;
    return_pct?: number | null;
    max_drawdown_pct?: number | null;
    lots_avg?: number | null;
    lots_max?: number | null;
    equity_curve?: (number | null)[];
    trace?: CausalTraceEntry[];
    risk_source_counts?: Record<string, number>;
    stop_risk_coverage?: StopRiskCoverage;
  };
  full_sample_diagnostic?: {
    method?: string;
    sample_count?: number;
    theoretical_fraction?: number | null;
    applied_fraction?: number | null;
    loss_basis_per_lot?: number | null;
  };
  stop_risk_coverage?: StopRiskCoverage;
}

export interface ParameterLabOutcome {
  trade_count?: number;
  final_equity?: number | null;
  net_profit?: number | null;
  return_pct?: number | null;
  max_drawdown_pct?: number | null;
}

export interface ParameterLabPoint {
  x?: number;
  y?: number;
  objective?: number | null;
  oos_objective?: number | null;
  full?: ParameterLabOutcome;
  oos?: ParameterLabOutcome;
}

export interface ParameterLabReply extends ProfessionalReplyBase {
  dimensions?: number;
  classification?: string;
  objective_name?: string;
  best_value?: number | null;
  best_objective?: number | null;
  acceptable_values?: number[];
  best?: { x?: number; y?: number; objective?: number | null } | null;
  acceptable_region?: { x?: number; y?: number }[];
  x_values?: number[];
  y_values?: number[];
  matrix?: (number | null)[][];
  points?: ParameterLabPoint[];
}
