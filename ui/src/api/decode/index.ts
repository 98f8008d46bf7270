// Decoders from the engine's answers to the types the pages read.
export {
  decodeCorePack,
  decodeMetrics,
  type CorePack,
  type CorePackReply,
  type MetricsReply,
  type PackReply,
} from "./corePack";
export {
  decodeDistribution,
  decodeDistributionPlus,
  type Distribution,
  type DistributionPlus,
  type DistributionPlusReply,
  type DistributionReply,
} from "./distribution";
export { decodeDrawdown, type DrawdownReply, type DrawdownResult } from "./drawdown";
export {
  decodeAccountList,
  decodeEaRuns,
  decodeImportList,
  decodeTradePage,
  type AccountChangeReply,
  type AccountListReply,
  type AccountReply,
  type ImportListReply,
  type ReplayColumnsReply,
  type ReplayViewReply,
  type ReplayWindow,
  type TradePage,
  type TradePageReply,
  type TradeReply,
} from "./lists";
export type {
  CausalPositioningReply,
  CausalTraceEntry,
  ParameterLabOutcome,
  ParameterLabPoint,
  ParameterLabReply,
  StopRiskCoverage,
} from "./professional";
export { figureOf, isRecord, type DeletedReply, type Rec } from "./shape";
export {
  decodeRiskPack,
  decodeSlSimulation,
  decodeStatisticalEvidence,
  type AdvancedRisk,
  type AdvancedRiskMetricsReply,
  type ExcursionHistogramReply,
  type MfeMae,
  type MfeMaeReply,
  type RiskPack,
  type RiskPackReply,
  type SlSimulation,
  type SlSimulationReply,
  type StatisticalEvidence,
  type StatisticalEvidenceReply,
} from "./riskPack";
export type {
  AnomaliesReply,
  BackupEntryReply,
  BackupListReply,
  BackupRestoreReply,
  CalendarDailyReply,
  CalendarEventReply,
  CalendarEventsReply,
  DayTradesReply,
  NoteListReply,
  NoteReply,
  NoteTemplatesReply,
  ProjectListReply,
  ProjectReply,
} from "./workspace";
export type {
  FormatDetectionReply,
  ImportReply,
  RepairPreviewReply,
  UndoImportReply,
} from "./imports";
export type { TaskCancelReply, TaskListReply, TaskRecordReply, TaskStartedReply } from "./tasks";
export type {
  AppInfoReply,
  ComponentStatusReply,
  DashboardSnapshotReply,
  EngineReadyReply,
  NoReply,
  PathReply,
  UpdateCheckReply,
  UpdateDownloadReply,
} from "./system";
export type {
  AnalysisReply,
  RenderedReportReply,
  ReportAttestReply,
  ReportComponentsReply,
  ReportTemplatesReply,
} from "./reports";
export type {
  EquityControlReply,
  EquityPreset,
  EquityPresetList,
  OosConsistencyReply,
  OosMark,
  OosMarkList,
  PortfolioSave,
  PortfolioSaveEntry,
  PortfolioSaveList,
  ProfileShare,
  ProfileShareList,
  PublicProfileReply,
  SectorBreakdownReply,
  SectorTag,
  SectorTagList,
} from "./insights";
export type {
  AttributionReply,
  CalculatorPositionReply,
  CalculatorSimpleReply,
  CohortReply,
  CurrencyExposureReply,
  GlossaryListReply,
  GlossarySearchReply,
  GlossaryTerm,
  LifecycleReply,
  MlPredictorReply,
  RegimeReply,
  StressTestReply,
} from "./insightTools";
export type {
  CompoundingProjectionReply,
  CostTransparencyReply,
  DailyRiskBudgetReply,
  DisciplineScoreReply,
  EquityMilestonesReply,
  ParetoConcentrationReply,
  SymbolDeepDiveReply,
  SymbolsListReply,
  TradingStyleReply,
} from "./retail";
export type {
  CostSensitivityReply,
  QuantStatsValidationReply,
  StrategyDiagnosticsReply,
  StrategyProfileReply,
  StrategyRatingReply,
} from "./strategy";
export type {
  DailyCoolingReply,
  DailyEconomicEventReply,
  DailyEntryPercentileReply,
  DailyExitReasonReply,
  DailyHolidayReply,
  DailyHoldingTimeReply,
  DailyLotScatterReply,
  DailyMarginReply,
  DailyMonthlyTargetReply,
  DailyOvernightReply,
  DailyReplayReply,
  DailyRollingTrendReply,
  DailyStreakReply,
  DailySummaryReply,
  DailyTopWorstReply,
  DailyWhipsawReply,
  DailyNoteCode,
} from "./daily";
export type { CoachPart, CoachSummaryReply, SlCurveReply } from "./coach";
export type { PsychologySection, PsychologySummaryReply } from "./psychology";
export type {
  DegradationWarningReply,
  MetaEaConflictsReply,
  MetaFingerprintReply,
  MetaLifespanReply,
  MetaPboReply,
  MetaRuleInferenceReply,
  StrategyMetaSummaryReply,
} from "./strategyMeta";
export type {
  StressCorrelationReply,
  StressPart,
  StressReplayAllReply,
  StressReplayOneReply,
  StressScenario,
  StressScenarioListReply,
  StressScenariosSummaryReply,
} from "./stressScenarios";
export type {
  MagicAlias,
  MagicAliasListReply,
  MagicCompareReply,
  MagicCorrelationReply,
  MagicCurvePoint,
  MagicDetailReply,
  MagicGroup,
  MagicGroupsReply,
  MagicKpis,
  MagicMatrixCell,
  MagicMatrixReply,
} from "./magic";
export type {
  BenchmarkCompareReply,
  BenchmarkListReply,
  CompareCurvesReply,
  CompareKpiMatrixReply,
  ComparePair,
  ComparePairHeatmapReply,
  ComparePeriodFigures,
  ComparePeriodReply,
} from "./compare";
export type { AuthNotice, AuthStateReply, AuthUser } from "./auth";
export type {
  OptimizationFile,
  OptimizationFileList,
  OptimizationLoadReply,
  OptimizationPlateauReply,
  OptimizationScatterReply,
  OptimizationUnavailable,
  OverfittingRating,
  OverfittingScoreReply,
} from "./optimization";
export type {
  RiskOfRuinReply,
  RuinAnalytical,
  RuinHeatmapRow,
  RuinMonteCarlo,
  RuinSweepRow,
  SizingComparisonReply,
  SizingSimulationReply,
} from "./positionSizing";
export type {
  IterationSummary,
  RobustnessSuiteReply,
  SuiteComparedTest,
  SuiteFigures,
  SuiteIteratedTest,
  SuiteOrderReversal,
  SuiteUnavailableTest,
  TradeSetFigures,
  WalkForwardFigures,
  WalkForwardPlusReply,
  WalkForwardSegment,
} from "./robustness";
export type { LlmKeyReply, LlmQuota, LlmReviewReply } from "./llm";
export type { GroupRow, SessionsPlusReply } from "./groups";
export type {
  ReviewAdvice,
  ReviewAdviceReply,
  ReviewBasis,
  ReviewFullReply,
  ReviewPattern,
  ReviewPatternsReply,
  ReviewSummaryReply,
  ReviewUnavailable,
} from "./review";
export type {
  ClusterFeature,
  ClusterScaling,
  ClusterUnavailable,
  DbscanReply,
  KMeansReply,
  TradeCluster,
} from "./cluster";
export type {
  EaCachedRun,
  EaCachedRunsReply,
  EaLibraryCachedReply,
  EaLibraryServiceReply,
  EaLinkDomainsReply,
  EaOpenedRunReply,
  EaRegisteredRunReply,
  EaRevocationCheckReply,
} from "./eaLibrary";
