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
