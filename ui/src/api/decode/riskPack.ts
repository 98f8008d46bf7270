// The risk pack: the system-quality and drawdown-duration figures (`advanced`) and the
// excursion analysis (`mfe_mae`), and the statistical-evidence summary the risk page shows.
import { isRecord, recordOf, recordOrNull, recordsOf, type Rec } from "./shape";

export interface AdvancedRisk {
  sqn: Rec;
  zScore: Rec;
  ulcer: Rec;
  kRatio: Rec;
  stagnation: { max: unknown; current: unknown; periods: unknown[] };
  timeUnderWater: Rec;
  recovery: Rec;
}

export function decodeAdvancedRisk(raw: unknown): AdvancedRisk | null {
  const a = recordOrNull(raw);
  if (!a) return null;
  const stag = recordOf(a.stagnation);
  return {
    sqn: recordOf(a.sqn),
    zScore: recordOf(a.z_score),
    ulcer: recordOf(a.ulcer),
    kRatio: recordOf(a.k_ratio),
    stagnation: {
      max: stag.max_stagnation_trades,
      current: stag.current_stagnation_trades,
      periods: recordsOf(stag.stagnation_periods).map((p) => p.length),
    },
    timeUnderWater: recordOf(a.time_under_water),
    recovery: recordOf(recordOf(a.recovery).stats),
  };
}

export interface HistogramData {
  edges: unknown[];
  counts: unknown[];
}

export interface SymbolSpec {
  symbol: string | null;
  pipSize: unknown;
  rule: string | null;
  estimated: boolean;
}

export interface MfeMae {
  available: boolean;
  message: string | null;
  coverage: unknown;
  coveragePct: unknown;
  pipSpecNote: string | null;
  symbolSpecs: SymbolSpec[];
  stopLoss: Rec;
  takeProfit: Rec;
  mfeHistogram: HistogramData;
  maeHistogram: HistogramData;
}

const textOf = (v: unknown): string | null => (typeof v === "string" && v !== "" ? v : null);
const listOf = (v: unknown): unknown[] => (Array.isArray(v) ? v : []);
const histogramOf = (v: unknown): HistogramData => {
  const h = recordOf(v);
  return { edges: listOf(h.edges), counts: listOf(h.counts) };
};

export function decodeMfeMae(raw: unknown): MfeMae {
  const m = recordOf(raw);
  const avail = recordOf(m.availability);
  const quality = recordOf(m.data_quality);
  return {
    available: avail.available === true,
    message: textOf(avail.message),
    coverage: avail.coverage,
    coveragePct: quality.mfe_mae_coverage_pct,
    pipSpecNote: textOf(quality.pip_spec_note),
    symbolSpecs: recordsOf(quality.symbol_specs).map((s) => ({
      symbol: textOf(s.symbol),
      pipSize: s.pip_size,
      rule: textOf(s.rule),
      estimated: s.estimated === true,
    })),
    stopLoss: recordOf(m.stop_loss_diag),
    takeProfit: recordOf(m.take_profit_diag),
    mfeHistogram: histogramOf(m.mfe_histogram),
    maeHistogram: histogramOf(m.mae_histogram),
  };
}

export interface RiskPack {
  advanced: AdvancedRisk | null;
  mfeMae: MfeMae | null;
}

export function decodeRiskPack(raw: unknown): RiskPack {
  const p = recordOf(raw);
  return {
    advanced: decodeAdvancedRisk(p.advanced),
    mfeMae: isRecord(p.mfe_mae) ? decodeMfeMae(p.mfe_mae) : null,
  };
}

export interface StatisticalEvidence {
  available: boolean;
  mean: Rec | null;
  runsInterpretation: unknown;
}

export function decodeStatisticalEvidence(raw: unknown): StatisticalEvidence {
  const e = recordOf(raw);
  return {
    available: e.available === true,
    mean: recordOrNull(e.mean_evidence),
    runsInterpretation: recordOf(e.runs_test).interpretation,
  };
}

export interface SlSimulation {
  available: boolean;
  baselineTotalPips: unknown;
  results: { slPips: unknown; totalPips: unknown; delta: unknown; winRate: unknown }[];
}

export function decodeSlSimulation(raw: unknown): SlSimulation {
  const s = recordOf(raw);
  return {
    available: s.available === true,
    baselineTotalPips: s.baseline_total_pips,
    results: recordsOf(s.results).map((r) => ({
      slPips: r.sl_pips,
      totalPips: r.total_pips,
      delta: r.delta,
      winRate: r.win_rate,
    })),
  };
}

// What the engine answers, before decoding.

/** The risk pack: the system-quality block (`advanced`) and the excursion analysis. */
export interface RiskPackReply {
  advanced?: Rec;
  mfe_mae?: Rec;
  [key: string]: unknown;
}
export interface StatisticalEvidenceReply {
  available: boolean;
  unavailable_reason?: string | null;
  mean_evidence?: Rec;
  bootstrap?: Rec;
  is_oos_comparison?: Rec;
  runs_test?: Rec;
  transitions?: Rec;
  computation_budget?: Rec;
  [key: string]: unknown;
}
export interface SlSimulationReply {
  available: boolean;
  baseline_total_pips?: number | null;
  results?: { sl_pips: number; total_pips: number; delta: number; win_rate: number }[];
  [key: string]: unknown;
}

/** A number the core writes through its finite check: null where the figure is not finite. */
type Figure = number | null;

/** A histogram with the summary of its values; `stats` is empty when there are no values. */
export interface ExcursionHistogramReply {
  counts: number[];
  edges: Figure[];
  stats: {
    count?: number;
    max?: Figure;
    mean?: Figure;
    median?: Figure;
    min?: Figure;
    p25?: Figure;
    p75?: Figure;
    std?: Figure;
  };
}

/**
 * "advanced.risk_metrics": the core's risk groups over the selection. A selection without trades
 * answers the first seven groups only, at zero.
 */
export interface AdvancedRiskMetricsReply {
  sqn: { method: string; n: number; rating: string; sqn: Figure; avg_r?: Figure; std_r?: Figure };
  z_score: {
    interpretation: string;
    n: number;
    z_score: Figure;
    wins?: number;
    losses?: number;
    runs_actual?: number;
    runs_expected?: Figure;
  };
  ulcer: { pain_index: Figure; ulcer_index: Figure; ulcer_performance_index: Figure };
  k_ratio: { k_ratio: Figure; r_squared: Figure; slope: Figure };
  stagnation: {
    current_stagnation_trades: number;
    max_stagnation_trades: number;
    stagnation_periods: { start_idx: number; end_idx: number; length: number; ongoing?: true }[];
  };
  time_under_water: {
    total_tuw_days: Figure;
    total_tuw_hours: Figure;
    tuw_pct: Figure;
    total_period_days?: Figure;
  };
  recovery: {
    recoveries: Figure[];
    stats: {
      count: number;
      max: Figure;
      mean: Figure;
      median: Figure;
      min?: Figure;
      p25?: Figure;
      p75?: Figure;
    };
    histogram?: { counts: number[]; edges: Figure[] };
  };
  hurst?: { hurst: Figure; interpretation: string; n: number };
  gini?: { gini: Figure; interpretation: string; n: number };
  fractal_dimension?: { fractal_dimension: Figure; interpretation: string; n: number };
  sterling_burke_ir?: {
    active_return_annualized: Figure;
    annualized_return: Figure;
    annualized_return_available: boolean;
    burke: Figure;
    burke_available: boolean;
    drawdown_basis: string;
    drawdown_count: number;
    elapsed_years: Figure;
    information_ratio: Figure;
    information_ratio_available: boolean;
    information_ratio_basis: string;
    is_true_information_ratio: boolean;
    method_note: string;
    return_basis: string;
    risk_free_rate_pct: Figure;
    sample_count: number;
    sterling: Figure;
    sterling_available: boolean;
    unavailable_reason?: string;
  };
  downside_capture?: {
    available: false;
    capture_ratio: null;
    downside_capture: null;
    interpretation: null;
    note: string;
    upside_capture: null;
  };
}

/**
 * "advanced.mfe_mae": the core's excursion analysis of the selection, with the pip sizes the
 * engine took. Without excursions only `availability` and `data_quality` are sent.
 */
export interface MfeMaeReply {
  availability: {
    available: boolean;
    coverage: number;
    has_mae: boolean;
    has_mfe: boolean;
    message: string;
  };
  data_quality: {
    mfe_mae_coverage_pct: Figure;
    pip_spec_note: string;
    symbol_specs: { symbol: string; pip_size: number; rule: string; estimated: boolean }[];
  };
  mfe_histogram?: ExcursionHistogramReply;
  mae_histogram?: ExcursionHistogramReply;
  stop_loss_diag?:
    | { available: false; message: string }
    | {
        available: true;
        advice: string;
        diagnosis: string;
        n: number;
        near_sl_count: number;
        near_sl_pct: Figure;
        over_sl_count: number;
        over_sl_pct: Figure;
      };
  take_profit_diag?:
    | { available: false; message: string }
    | {
        available: true;
        advice: string;
        avg_actual_winners: Figure;
        avg_mfe_winners: Figure;
        avg_missed_pips: Figure;
        capture_rate_pct: Figure;
        diagnosis: string;
        median_missed_pips: Figure;
        n_winners: number;
      };
  scatter?: { points: { actual: Figure; mfe: Figure; side: "win" | "loss" }[] };
}
