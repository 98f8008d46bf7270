// Decoders from the engine's answers to the types the pages read.
export { decodeCorePack, decodeMetrics, type CorePack } from "./corePack";
export {
  decodeDistribution,
  decodeDistributionPlus,
  type Distribution,
  type DistributionPlus,
} from "./distribution";
export { decodeDrawdown, type DrawdownResult } from "./drawdown";
export {
  decodeAccountList,
  decodeEaRuns,
  decodeImportList,
  decodeTradePage,
  type TradePage,
} from "./lists";
export { figureOf, isRecord, type Rec } from "./shape";
export {
  decodeRiskPack,
  decodeSlSimulation,
  decodeStatisticalEvidence,
  type AdvancedRisk,
  type MfeMae,
  type RiskPack,
  type SlSimulation,
  type StatisticalEvidence,
} from "./riskPack";
