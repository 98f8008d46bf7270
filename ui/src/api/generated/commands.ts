// Written by scripts/gen-commands.py from src/commands/*.json; edit the manifests and run
// `python3 scripts/gen-commands.py`. The UI's build fails while this file is stale.
/* eslint-disable @typescript-eslint/no-explicit-any */

import type { AccountChangeReply, AccountListReply, AccountReply, AdvancedRiskMetricsReply, AnalysisReply, AnomaliesReply, AppInfoReply, AttributionReply, AuthStateReply, BackupEntryReply, BackupListReply, BackupRestoreReply, BenchmarkCompareReply, BenchmarkListReply, CalculatorPositionReply, CalculatorSimpleReply, CalendarDailyReply, CalendarEventReply, CalendarEventsReply, CausalPositioningReply, CoachPart, CoachSummaryReply, CohortReply, CompareCurvesReply, CompareKpiMatrixReply, ComparePairHeatmapReply, ComparePeriodReply, ComponentStatusReply, CompoundingProjectionReply, CorePackReply, CostSensitivityReply, CostTransparencyReply, CurrencyExposureReply, DailyCoolingReply, DailyEconomicEventReply, DailyEntryPercentileReply, DailyExitReasonReply, DailyHoldingTimeReply, DailyHolidayReply, DailyLotScatterReply, DailyMarginReply, DailyMonthlyTargetReply, DailyOvernightReply, DailyReplayReply, DailyRiskBudgetReply, DailyRollingTrendReply, DailyStreakReply, DailySummaryReply, DailyTopWorstReply, DailyWhipsawReply, DashboardSnapshotReply, DayTradesReply, DbscanReply, DegradationWarningReply, DeletedReply, DisciplineScoreReply, DistributionPlusReply, DistributionReply, DrawdownReply, EaCachedRunsReply, EaLibraryCachedReply, EaLibraryServiceReply, EaLinkDomainsReply, EaOpenedRunReply, EaRegisteredRunReply, EaRevocationCheckReply, EngineReadyReply, EquityControlReply, EquityMilestonesReply, EquityPreset, EquityPresetList, FormatDetectionReply, GlossaryListReply, GlossarySearchReply, GlossaryTerm, ImportListReply, ImportReply, KMeansReply, LifecycleReply, LlmKeyReply, LlmQuota, LlmReviewReply, MagicAlias, MagicAliasListReply, MagicCompareReply, MagicCorrelationReply, MagicDetailReply, MagicGroupsReply, MagicMatrixReply, MetaEaConflictsReply, MetaFingerprintReply, MetaLifespanReply, MetaPboReply, MetaRuleInferenceReply, MetricsReply, MfeMaeReply, MlPredictorReply, NoReply, NoteListReply, NoteReply, NoteTemplatesReply, OosConsistencyReply, OosMark, OosMarkList, OptimizationFileList, OptimizationLoadReply, OptimizationPlateauReply, OptimizationScatterReply, OverfittingScoreReply, PackReply, ParameterLabReply, ParetoConcentrationReply, PathReply, PortfolioSave, PortfolioSaveEntry, PortfolioSaveList, ProfileShare, ProfileShareList, ProjectListReply, ProjectReply, PsychologySection, PsychologySummaryReply, PublicProfileReply, QuantStatsValidationReply, RegimeReply, RenderedReportReply, RepairPreviewReply, ReplayColumnsReply, ReplayViewReply, ReportAttestReply, ReportComponentsReply, ReportTemplatesReply, ReviewAdviceReply, ReviewFullReply, ReviewPatternsReply, ReviewSummaryReply, RiskOfRuinReply, RiskPackReply, RobustnessSuiteReply, SectorBreakdownReply, SectorTag, SectorTagList, SessionsPlusReply, SizingComparisonReply, SizingSimulationReply, SlCurveReply, SlSimulationReply, StatisticalEvidenceReply, StrategyDiagnosticsReply, StrategyMetaSummaryReply, StrategyProfileReply, StrategyRatingReply, StressCorrelationReply, StressPart, StressReplayAllReply, StressReplayOneReply, StressScenarioListReply, StressScenariosSummaryReply, StressTestReply, SymbolDeepDiveReply, SymbolsListReply, TaskCancelReply, TaskListReply, TaskRecordReply, TaskStartedReply, TradePageReply, TradeReply, TradingStyleReply, UndoImportReply, UpdateCheckReply, UpdateDownloadReply, WalkForwardPlusReply } from "../decode";

export type CallForm = "plain" | "cached" | "write";

// How a method's arguments become the command's argument object: positional values under
// the parameter names, members picked from one options object, a copy of that object, or
// the fields of one record argument wrapped under its key.
export type ArgShape = "positional" | "options" | "spread" | "fields";

export interface CommandEntry {
  readonly method: string;
  readonly command: string;
  readonly form: CallForm;
  readonly shape: ArgShape;
  readonly params: readonly string[];
  // Values sent for parameters the caller leaves out (or gives as null).
  readonly defaults?: Readonly<Record<string, unknown>>;
  readonly wrap?: string;
  readonly longLived?: boolean;
  readonly aliases?: readonly string[];
}

export const commandTable: readonly CommandEntry[] = [
  { method: "listAccountsLocal", command: "kovra_list_accounts_local", form: "plain", shape: "positional", params: ["archived", "includeLibrary"], defaults: {"archived": false, "includeLibrary": false}, aliases: ["listAccounts"] },
  { method: "createAccount", command: "kovra_create_account", form: "write", shape: "positional", params: ["payload"] },
  { method: "updateAccount", command: "kovra_update_account", form: "write", shape: "positional", params: ["id", "patch"] },
  { method: "archiveAccount", command: "kovra_archive_account", form: "write", shape: "positional", params: ["id"] },
  { method: "deleteAccount", command: "kovra_delete_account", form: "write", shape: "positional", params: ["id", "hard"], defaults: {"hard": false} },
  { method: "getAdvancedRiskMetrics", command: "kovra_advanced_risk_metrics", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "initialBalance"] },
  { method: "getDistributionPlus", command: "kovra_advanced_distribution_plus", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "by"] },
  { method: "getSessionsPlus", command: "kovra_advanced_sessions_plus", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "metric", "customSessions", "holidays"] },
  { method: "getMagicGroups", command: "kovra_magic_groups", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter"] },
  { method: "getMagicDetail", command: "kovra_magic_detail", form: "cached", shape: "positional", params: ["magic", "accountId", "projectId", "filter", "initialBalance"] },
  { method: "getMagicSymbolMatrix", command: "kovra_magic_symbol_matrix", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter"] },
  { method: "getMagicSessionMatrix", command: "kovra_magic_session_matrix", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter"] },
  { method: "getMagicCompare", command: "kovra_magic_compare", form: "cached", shape: "positional", params: ["magics", "accountId", "projectId", "filter", "initialBalance"] },
  { method: "getMagicCorrelation", command: "kovra_magic_correlation", form: "cached", shape: "positional", params: ["magics", "accountId", "projectId", "filter"] },
  { method: "listMagicAliases", command: "kovra_magic_aliases_list", form: "plain", shape: "positional", params: ["accountId"] },
  { method: "upsertMagicAlias", command: "kovra_magic_aliases_upsert", form: "write", shape: "positional", params: ["accountId", "magic", "alias", "color", "notes"] },
  { method: "deleteMagicAlias", command: "kovra_magic_aliases_delete", form: "write", shape: "positional", params: ["accountId", "magic"] },
  { method: "getMfeMae", command: "kovra_mfe_mae", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter"] },
  { method: "simulateSlThresholds", command: "kovra_sl_simulation", form: "cached", shape: "positional", params: ["slPipsTest", "accountId", "projectId", "filter"] },
  { method: "getAiSummary", command: "kovra_ai_summary", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "initialBalance"] },
  { method: "getAiPatterns", command: "kovra_ai_patterns", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter"] },
  { method: "getAiAdvice", command: "kovra_ai_advice", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "initialBalance"] },
  { method: "getAiFullReview", command: "kovra_ai_full_review", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "initialBalance"] },
  { method: "clusterKMeans", command: "kovra_cluster_kmeans", form: "cached", shape: "positional", params: ["nClusters", "accountId", "projectId", "filter"] },
  { method: "clusterDBScan", command: "kovra_cluster_dbscan", form: "cached", shape: "positional", params: ["eps", "minSamples", "accountId", "projectId", "filter"] },
  { method: "listReportComponents", command: "kovra_reports_components", form: "plain", shape: "positional", params: [] },
  { method: "listReportTemplates", command: "kovra_reports_templates", form: "plain", shape: "positional", params: [] },
  { method: "renderCustomReport", command: "kovra_render_custom_report", form: "plain", shape: "positional", params: ["components", "title", "accountId", "projectId", "filter", "initialBalance", "currency", "leverage", "branding", "outputPath", "format", "preview"] },
  { method: "updateCheck", command: "kovra_update_check", form: "plain", shape: "positional", params: ["channel"], defaults: {"channel": "stable"} },
  { method: "updateDownload", command: "kovra_update_download", form: "plain", shape: "positional", params: ["payload"] },
  { method: "updateInstall", command: "kovra_update_install", form: "plain", shape: "positional", params: ["payload"] },
  { method: "authState", command: "kovra_auth_state", form: "plain", shape: "positional", params: [] },
  { method: "authLogin", command: "kovra_auth_login", form: "plain", shape: "fields", params: ["username", "password"], wrap: "payload" },
  { method: "authRefresh", command: "kovra_auth_refresh", form: "plain", shape: "positional", params: [] },
  { method: "authLogout", command: "kovra_auth_logout", form: "plain", shape: "positional", params: [] },
  { method: "createBackup", command: "kovra_create_backup", form: "plain", shape: "positional", params: ["name"] },
  { method: "listBackups", command: "kovra_list_backups", form: "plain", shape: "positional", params: [] },
  { method: "deleteBackup", command: "kovra_delete_backup", form: "plain", shape: "positional", params: ["path"] },
  { method: "restoreBackup", command: "kovra_restore_backup", form: "write", shape: "positional", params: ["path"] },
  { method: "getCalendarDaily", command: "kovra_calendar_daily", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "year", "month"] },
  { method: "getCalendarDayTrades", command: "kovra_calendar_day_trades", form: "cached", shape: "positional", params: ["date", "accountId", "projectId", "filter"] },
  { method: "getCalendarEvents", command: "kovra_calendar_events", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter"] },
  { method: "addEconomicEvent", command: "kovra_calendar_add_event", form: "write", shape: "positional", params: ["date", "event", "impact", "currency", "notes"] },
  { method: "deleteEconomicEvent", command: "kovra_calendar_delete_event", form: "write", shape: "positional", params: ["eventId"] },
  { method: "createNote", command: "kovra_notes_create", form: "write", shape: "positional", params: ["title", "contentMd", "projectId", "accountId", "template", "periodStart", "periodEnd", "tags"] },
  { method: "listNotes", command: "kovra_notes_list", form: "cached", shape: "positional", params: ["projectId", "accountId", "keyword"] },
  { method: "getNote", command: "kovra_notes_get", form: "cached", shape: "positional", params: ["id"] },
  { method: "updateNote", command: "kovra_notes_update", form: "write", shape: "positional", params: ["id", "patch"] },
  { method: "deleteNote", command: "kovra_notes_delete", form: "write", shape: "positional", params: ["id"] },
  { method: "listNoteTemplates", command: "kovra_notes_templates", form: "cached", shape: "positional", params: [] },
  { method: "detectAnomalies", command: "kovra_detect_anomalies", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "iqrK", "zscoreThreshold", "sizeMultiplier", "durationMultiplier"] },
  { method: "coachSummary", command: "kovra_coach_summary", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter"] },
  { method: "coachSimulateSlCurve", command: "kovra_coach_simulate_sl_curve", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "nPoints"] },
  { method: "coachOptimalSl", command: "kovra_coach_optimal_sl", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter"] },
  { method: "coachOptimalTp", command: "kovra_coach_optimal_tp", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter"] },
  { method: "coachOptimalHolding", command: "kovra_coach_optimal_holding", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "nBuckets"] },
  { method: "coachSymbolBlacklist", command: "kovra_coach_symbol_blacklist", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "minCount"] },
  { method: "coachSessionBlacklist", command: "kovra_coach_session_blacklist", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "minCount"] },
  { method: "coachEntryCooldown", command: "kovra_coach_entry_cooldown", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "candidateMinutes"] },
  { method: "listBenchmarks", command: "kovra_list_benchmarks", form: "plain", shape: "positional", params: [] },
  { method: "compareBenchmark", command: "kovra_benchmark_compare", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "benchmarkId", "initialBalance"] },
  { method: "getCompareKpiMatrix", command: "kovra_compare_kpi_matrix", form: "cached", shape: "positional", params: ["accountIds", "filter", "initialBalance", "initialBalances"] },
  { method: "getCompareNormalizedCurves", command: "kovra_compare_normalized_curves", form: "cached", shape: "positional", params: ["accountIds", "filter", "initialValue", "initialBalance", "initialBalances"] },
  { method: "comparePeriods", command: "kovra_compare_period", form: "cached", shape: "positional", params: ["periodA", "periodB", "accountId", "projectId", "filter", "initialBalance"] },
  { method: "getComparePairHeatmap", command: "kovra_compare_pair_heatmap", form: "cached", shape: "positional", params: ["accountIds", "filter"] },
  { method: "dailySummary", command: "kovra_daily_summary", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "period", "nDays", "initialBalance"] },
  { method: "dailyRollingTrend", command: "kovra_daily_rolling_trend", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter"] },
  { method: "dailyTopWorstTrades", command: "kovra_daily_top_worst_trades", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "n"] },
  { method: "dailyMonthlyTargetEta", command: "kovra_daily_monthly_target_eta", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "targetAmount", "period"] },
  { method: "dailyHoldingTimeSplit", command: "kovra_daily_holding_time_split", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "scatterLimit"] },
  { method: "dailyExitReasonBreakdown", command: "kovra_daily_exit_reason_breakdown", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter"] },
  { method: "dailyEntryPricePercentile", command: "kovra_daily_entry_price_percentile", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter"] },
  { method: "dailyLotPnlScatter", command: "kovra_daily_lot_pnl_scatter", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "scatterLimit"] },
  { method: "dailyCoolingPeriod", command: "kovra_daily_cooling_period", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter"] },
  { method: "dailyWhipsawDetect", command: "kovra_daily_whipsaw_detect", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "gapThresholdMinutes"] },
  { method: "dailyStreakTimeline", command: "kovra_daily_streak_timeline", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "recentLimit"] },
  { method: "dailyReplayTimeline", command: "kovra_daily_replay_timeline", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "speed", "tradeLimit", "initialBalance"] },
  { method: "dailyOvernightWeekend", command: "kovra_daily_overnight_weekend", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter"] },
  { method: "dailyHolidayPerformance", command: "kovra_daily_holiday_performance", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter"] },
  { method: "dailyMarginTimeline", command: "kovra_daily_margin_timeline", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "leverage", "initialBalance", "contractSize", "sampleLimit"] },
  { method: "dailyEconomicEventImpact", command: "kovra_daily_economic_event_impact", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "windowMinutes"] },
  { method: "eaLibraryList", command: "kovra_ea_library_list", form: "plain", shape: "options", params: ["query", "category", "riskLevel", "symbol", "timeframe", "page", "perPage", "sort", "preview"], defaults: {"preview": false} },
  { method: "eaLibraryDetail", command: "kovra_ea_library_detail", form: "plain", shape: "positional", params: ["eaId", "preview"], defaults: {"preview": false} },
  { method: "eaLibraryCachedList", command: "kovra_ea_library_cached_list", form: "plain", shape: "options", params: ["query", "category", "riskLevel", "symbol", "timeframe", "page", "perPage", "sort", "maxAgeMs"] },
  { method: "eaLibraryCachedDetail", command: "kovra_ea_library_cached_detail", form: "plain", shape: "positional", params: ["eaId", "maxAgeMs"] },
  { method: "eaLibraryViewPackTickets", command: "kovra_ea_library_viewpack_tickets", form: "plain", shape: "positional", params: ["runId", "contentVersion", "packages", "preview"], defaults: {"preview": false} },
  { method: "eaLibraryOpenRemoteRun", command: "kovra_ea_library_open_remote_run", form: "write", shape: "positional", params: ["run", "packages", "preview"], defaults: {"preview": false} },
  { method: "eaLibraryCachedRuns", command: "kovra_ea_library_cached_runs", form: "plain", shape: "positional", params: [] },
  { method: "eaLibraryLinkDomains", command: "kovra_ea_library_link_domains", form: "plain", shape: "positional", params: [] },
  { method: "eaLibraryOpenCachedRun", command: "kovra_ea_library_open_cached_run", form: "plain", shape: "positional", params: ["runId"] },
  { method: "eaLibraryDeleteCachedRun", command: "kovra_ea_library_delete_cached_run", form: "write", shape: "positional", params: ["runId"] },
  { method: "eaLibraryRevocationCheck", command: "kovra_ea_library_revocation_check", form: "plain", shape: "positional", params: ["runId", "preview"], defaults: {"preview": false} },
  { method: "eaLibraryAnalyze", command: "kovra_ea_library_analyze", form: "plain", shape: "positional", params: ["runId", "metric", "paramsHash", "contentVersion", "preview"], defaults: {"paramsHash": "", "preview": false} },
  { method: "detectFormat", command: "kovra_detect_format", form: "plain", shape: "positional", params: ["filePath"] },
  { method: "importFile", command: "kovra_import_file", form: "write", shape: "positional", params: ["filePath", "accountId", "sourceType"] },
  { method: "repairImportPreview", command: "kovra_repair_import_preview", form: "plain", shape: "positional", params: ["filePath"] },
  { method: "importRepairedCsv", command: "kovra_import_repaired_csv", form: "write", shape: "positional", params: ["filePath", "mapping", "accountId", "accountHint"] },
  { method: "createSampleData", command: "kovra_create_sample_data", form: "write", shape: "positional", params: [] },
  { method: "undoImport", command: "kovra_undo_import", form: "write", shape: "positional", params: ["importId"] },
  { method: "listImports", command: "kovra_list_imports", form: "plain", shape: "positional", params: ["accountId", "includeLibrary"], defaults: {"includeLibrary": false} },
  { method: "glossaryList", command: "kovra_glossary_list", form: "cached", shape: "positional", params: [] },
  { method: "glossarySearch", command: "kovra_glossary_search", form: "cached", shape: "positional", params: ["query"] },
  { method: "glossaryGet", command: "kovra_glossary_get", form: "cached", shape: "positional", params: ["slug"] },
  { method: "calculatorPosition", command: "kovra_calculator_position", form: "cached", shape: "options", params: ["symbol", "side", "entry", "stopLoss", "accountBalance", "riskPct", "dailyLossLimitPct", "contractSize", "pipValueUsd", "accountId", "projectId", "filter"] },
  { method: "calculatorSimple", command: "kovra_calculator_simple", form: "cached", shape: "options", params: ["symbol", "entry", "stopLoss", "accountBalance", "riskPct", "contractSize"] },
  { method: "cohortCompute", command: "kovra_cohort_compute", form: "cached", shape: "positional", params: ["by", "metric", "maxMonthsSinceBirth", "accountId", "projectId", "filter"] },
  { method: "attributionCompute", command: "kovra_attribution_compute", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter"] },
  { method: "currencyExposureCompute", command: "kovra_currency_exposure_compute", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter"] },
  { method: "lifecycleCompute", command: "kovra_lifecycle_compute", form: "cached", shape: "positional", params: ["initialBalance", "windows", "accountId", "projectId", "filter"] },
  { method: "regimeCompute", command: "kovra_regime_compute", form: "cached", shape: "positional", params: ["window", "initialBalance", "accountId", "projectId", "filter"] },
  { method: "stressTestRun", command: "kovra_stress_test_run", form: "cached", shape: "positional", params: ["initialBalance", "scenarios", "customParams", "seed", "accountId", "projectId", "filter"] },
  { method: "mlPredictorCompute", command: "kovra_ml_predictor_compute", form: "cached", shape: "positional", params: ["cvFolds", "accountId", "projectId", "filter"] },
  { method: "equityControlSimulate", command: "kovra_equity_control_simulate", form: "cached", shape: "positional", params: ["initialBalance", "rules", "accountId", "projectId", "filter"] },
  { method: "equityControlSavePreset", command: "kovra_equity_control_save_preset", form: "write", shape: "positional", params: ["name", "rules"] },
  { method: "equityControlListPresets", command: "kovra_equity_control_list_presets", form: "plain", shape: "positional", params: [] },
  { method: "equityControlDeletePreset", command: "kovra_equity_control_delete_preset", form: "write", shape: "positional", params: ["id"] },
  { method: "portfolioMasterSearch", command: "kovra_portfolio_master_search", form: "cached", shape: "positional", params: ["k", "initialBalance", "constraints", "seed", "projectId", "filter"] },
  { method: "portfolioMasterSave", command: "kovra_portfolio_master_save", form: "write", shape: "positional", params: ["name", "projectId", "k", "constraints", "result"] },
  { method: "portfolioMasterList", command: "kovra_portfolio_master_list", form: "plain", shape: "positional", params: [] },
  { method: "portfolioMasterGet", command: "kovra_portfolio_master_get", form: "plain", shape: "positional", params: ["id"] },
  { method: "portfolioMasterDelete", command: "kovra_portfolio_master_delete", form: "write", shape: "positional", params: ["id"] },
  { method: "sectorsList", command: "kovra_sectors_list", form: "plain", shape: "positional", params: [] },
  { method: "sectorsUpsert", command: "kovra_sectors_upsert", form: "write", shape: "positional", params: ["accountId", "sector", "color", "description"] },
  { method: "sectorsDelete", command: "kovra_sectors_delete", form: "write", shape: "positional", params: ["accountId"] },
  { method: "sectorsBreakdown", command: "kovra_sectors_breakdown", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter"] },
  { method: "oosListMarks", command: "kovra_oos_list_marks", form: "plain", shape: "positional", params: [] },
  { method: "oosUpsert", command: "kovra_oos_upsert", form: "write", shape: "positional", params: ["accountId", "oosStartDate", "note"] },
  { method: "oosDelete", command: "kovra_oos_delete", form: "write", shape: "positional", params: ["accountId"] },
  { method: "oosConsistency", command: "kovra_oos_consistency", form: "cached", shape: "positional", params: ["oosStartDate", "oosPct", "initialBalance", "accountId", "projectId", "filter"] },
  { method: "publicProfileGenerate", command: "kovra_public_profile_generate", form: "cached", shape: "positional", params: ["initialBalance", "showTradeDetails", "accountId", "projectId", "filter"] },
  { method: "publicProfileSaveShare", command: "kovra_public_profile_save_share", form: "write", shape: "spread", params: ["title", "signature", "qrPayload", "showTradeDetails", "accountId", "projectId", "htmlPath", "expiresAt"] },
  { method: "publicProfileListShares", command: "kovra_public_profile_list_shares", form: "plain", shape: "positional", params: [] },
  { method: "publicProfileDeleteShare", command: "kovra_public_profile_delete_share", form: "write", shape: "positional", params: ["id"] },
  { method: "getMetrics", command: "kovra_get_metrics", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "initialBalance"] },
  { method: "getDrawdown", command: "kovra_get_drawdown", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "initialBalance"] },
  { method: "getDistribution", command: "kovra_get_distribution", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "bins", "by"] },
  { method: "getSessions", command: "kovra_get_sessions", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter"] },
  { method: "getMonthlyReturns", command: "kovra_get_monthly_returns", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "initialBalance"] },
  { method: "getCorePack", command: "kovra_get_core_pack", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "initialBalance"], longLived: true },
  { method: "getRiskPack", command: "kovra_get_risk_pack", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "initialBalance"], longLived: true },
  { method: "getDailyPack", command: "kovra_get_daily_pack", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "initialBalance"], longLived: true },
  { method: "getStrategyPack", command: "kovra_get_strategy_pack", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "initialBalance"], longLived: true },
  { method: "getPortfolioPack", command: "kovra_get_portfolio_pack", form: "cached", shape: "positional", params: ["accountIds", "filter", "initialBalance", "initialBalances"], longLived: true },
  { method: "simulatePositionSizing", command: "kovra_ps_simulate", form: "cached", shape: "positional", params: ["model", "accountId", "projectId", "filter", "initialBalance", "params"] },
  { method: "comparePositionSizingModels", command: "kovra_ps_compare_all", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "initialBalance"] },
  { method: "computeRiskOfRuin", command: "kovra_risk_of_ruin", form: "plain", shape: "positional", params: ["accountId", "projectId", "filter", "initialBalance", "targetBalance", "riskPct", "nSimulations", "horizon", "ruinFloorPct"] },
  { method: "professionalStatisticalEvidence", command: "kovra_professional_statistical_evidence", form: "cached", shape: "spread", params: ["measure", "confidence", "bootstrapIterations", "bootstrapSeed", "oosRatio", "accountId", "projectId", "filter"] },
  { method: "professionalCausalPositioning", command: "kovra_professional_causal_positioning", form: "cached", shape: "spread", params: ["model", "mode", "initialBalance", "minHistory", "window", "minLots", "maxLots", "maxRiskPct", "fractionMult", "riskPct", "fallbackSlPips", "accountId", "projectId", "filter"] },
  { method: "professionalParameterLab", command: "kovra_professional_parameter_lab", form: "cached", shape: "spread", params: ["experiment", "values", "secondaryExperiment", "secondaryValues", "baseParams", "initialBalance", "objective", "tolerancePct", "oosRatio", "accountId", "projectId", "filter"] },
  { method: "listProjects", command: "kovra_list_projects", form: "plain", shape: "positional", params: [] },
  { method: "createProject", command: "kovra_create_project", form: "write", shape: "positional", params: ["payload"] },
  { method: "updateProject", command: "kovra_update_project", form: "write", shape: "positional", params: ["id", "patch"] },
  { method: "deleteProject", command: "kovra_delete_project", form: "write", shape: "positional", params: ["id"] },
  { method: "psychologySummary", command: "kovra_psychology_summary", form: "cached", shape: "options", params: ["accountId", "projectId", "filter", "revengeLossThresholdUsd", "revengeCooldownMinutes", "revengePositionJumpPct", "overconfidenceStreakMin", "overconfidencePositionJumpPct"], longLived: true },
  { method: "psychologyRevenge", command: "kovra_psychology_revenge", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "lossThresholdUsd", "cooldownMinutes", "positionJumpPct"] },
  { method: "psychologyOverconfidence", command: "kovra_psychology_overconfidence", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "streakMin", "positionJumpPct"] },
  { method: "psychologyLossAversion", command: "kovra_psychology_loss_aversion", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter"] },
  { method: "psychologyDecisionCooling", command: "kovra_psychology_decision_cooling", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter"] },
  { method: "psychologyFatigue", command: "kovra_psychology_fatigue", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter"] },
  { method: "psychologyWeeklyEmotion", command: "kovra_psychology_weekly_emotion", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter"] },
  { method: "exportReport", command: "kovra_export_report", form: "plain", shape: "options", params: ["projectId", "accountId", "format", "filter", "template", "outputPath", "preview", "initialBalance", "currency", "leverage"] },
  { method: "reportAttest", command: "kovra_report_attest", form: "plain", shape: "positional", params: ["payload"] },
  { method: "getCostTransparency", command: "kovra_retail_cost_transparency", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter"] },
  { method: "getParetoConcentration", command: "kovra_retail_pareto_concentration", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter"] },
  { method: "getTradingStyle", command: "kovra_retail_trading_style", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter"] },
  { method: "getDisciplineScore", command: "kovra_retail_discipline_score", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "targetRiskPct", "initialBalance", "dailyLossLimitPct", "allowWeekend"] },
  { method: "getDailyRiskBudget", command: "kovra_retail_daily_risk_budget", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "dailyLossLimitPct", "initialBalance"] },
  { method: "getEquityMilestones", command: "kovra_retail_equity_milestones", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "initialBalance", "goalAmount", "period", "milestoneSteps"] },
  { method: "getCompoundingProjection", command: "kovra_retail_compounding_projection", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "initialBalance", "horizonMonths", "nSimulations", "riskPct", "seed"] },
  { method: "getSymbolsList", command: "kovra_retail_symbols_list", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "limit"] },
  { method: "getSymbolDeepDive", command: "kovra_retail_symbol_deep_dive", form: "cached", shape: "positional", params: ["symbol", "accountId", "projectId", "filter", "initialBalance"] },
  { method: "runWalkForwardPlus", command: "kovra_walk_forward_plus", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "mode", "nSegments", "isRatio", "initialBalance"] },
  { method: "runRobustnessSuite", command: "kovra_robustness_suite", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "initialBalance", "skipPct", "slippagePips", "spreadMult", "blackoutHours", "nIterations"] },
  { method: "loadOptimizationFile", command: "kovra_load_opt_file", form: "write", shape: "positional", params: ["filePath"] },
  { method: "listOptimizationFiles", command: "kovra_list_opt_files", form: "plain", shape: "positional", params: [] },
  { method: "deleteOptimizationFile", command: "kovra_delete_opt_file", form: "write", shape: "positional", params: ["fileId"] },
  { method: "getOptimizationScatter", command: "kovra_opt_scatter", form: "cached", shape: "positional", params: ["filePath", "paramX", "paramY", "kpiField"] },
  { method: "detectOptimizationPlateau", command: "kovra_opt_plateau", form: "cached", shape: "positional", params: ["filePath", "paramX", "paramY", "kpiField", "topPct"] },
  { method: "computeOverfittingScore", command: "kovra_overfitting_score", form: "cached", shape: "positional", params: ["filePath", "isKpi", "oosKpi"] },
  { method: "sidecarComponentStatus", command: "kovra_sidecar_component_status", form: "plain", shape: "positional", params: [] },
  { method: "ensureSidecarComponent", command: "kovra_ensure_sidecar_component", form: "plain", shape: "positional", params: [] },
  { method: "ensureSidecarReady", command: "kovra_ensure_sidecar_ready", form: "plain", shape: "positional", params: [] },
  { method: "restartSidecar", command: "kovra_restart_sidecar", form: "plain", shape: "positional", params: [] },
  { method: "getStrategyRating", command: "kovra_strategy_rating", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "initialBalance"] },
  { method: "getStrategyDiagnostics", command: "kovra_strategy_diagnostics", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "initialBalance"] },
  { method: "getCostSensitivity", command: "kovra_strategy_cost_sensitivity", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "spreadDeltas"] },
  { method: "getDrawdownBehavior", command: "kovra_strategy_drawdown_behavior", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "initialBalance"] },
  { method: "getMonthlyAutocorrelation", command: "kovra_strategy_monthly_autocorrelation", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "maxLag"] },
  { method: "getMonthlyFull", command: "kovra_strategy_monthly_full", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "initialBalance"] },
  { method: "getStrategyProfile", command: "kovra_strategy_profile", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "initialBalance"] },
  { method: "getCompoundingEffect", command: "kovra_strategy_compounding", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "initialBalance", "riskPct"] },
  { method: "getRollingWinRate", command: "kovra_strategy_rolling_win_rate", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "window"] },
  { method: "getFrequencyTrend", command: "kovra_strategy_frequency_trend", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter"] },
  { method: "validateQuantStats", command: "kovra_quantstats_validate", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "initialBalance"] },
  { method: "llmApiKeyStatus", command: "kovra_llm_api_key_status", form: "plain", shape: "positional", params: [] },
  { method: "llmApiKeySave", command: "kovra_llm_api_key_save", form: "plain", shape: "positional", params: ["apiKey"] },
  { method: "llmApiKeyClear", command: "kovra_llm_api_key_clear", form: "plain", shape: "positional", params: [] },
  { method: "llmQuotaStatus", command: "kovra_llm_quota_status", form: "plain", shape: "positional", params: [] },
  { method: "llmAnalyze", command: "kovra_llm_analyze", form: "plain", shape: "positional", params: ["accountId", "projectId", "filter", "provider", "apiKey", "model", "initialBalance", "reasoningEffort", "reviewStrength"] },
  { method: "llmCompare", command: "kovra_llm_compare", form: "plain", shape: "positional", params: ["reports", "provider", "apiKey", "model"] },
  { method: "llmAsk", command: "kovra_llm_ask", form: "plain", shape: "positional", params: ["question", "accountId", "projectId", "filter", "provider", "apiKey", "model", "initialBalance", "reasoningEffort", "reviewStrength"] },
  { method: "strategyMetaSummary", command: "kovra_strategy_meta_summary", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter"] },
  { method: "strategyMetaFingerprint", command: "kovra_strategy_meta_fingerprint", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "by"] },
  { method: "strategyMetaPbo", command: "kovra_strategy_meta_pbo", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "nPartitions"] },
  { method: "strategyMetaLifespan", command: "kovra_strategy_meta_lifespan", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "windowDays"] },
  { method: "strategyMetaEaConflicts", command: "kovra_strategy_meta_ea_conflicts", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter"] },
  { method: "strategyMetaRuleInference", command: "kovra_strategy_meta_rule_inference", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter"] },
  { method: "strategyMetaDegradationWarning", command: "kovra_strategy_meta_degradation_warning", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "initialBalance", "windowTrades", "recentWindows"] },
  { method: "stressScenariosSummary", command: "kovra_stress_scenarios_summary", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "initialBalance", "leverage"] },
  { method: "stressScenariosList", command: "kovra_stress_scenarios_list", form: "plain", shape: "positional", params: [] },
  { method: "stressScenariosReplayOne", command: "kovra_stress_scenarios_replay_one", form: "cached", shape: "positional", params: ["scenario", "accountId", "projectId", "filter", "initialBalance"] },
  { method: "stressScenariosReplayAll", command: "kovra_stress_scenarios_replay_all", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "initialBalance"] },
  { method: "stressScenariosCorrelationBreakdown", command: "kovra_stress_scenarios_correlation_breakdown", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "initialBalance", "crisisFactor"] },
  { method: "stressScenariosMarginCall", command: "kovra_stress_scenarios_margin_call", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "initialBalance", "leverage", "marginCallLevelPct"] },
  { method: "stressScenariosLiquidityDrought", command: "kovra_stress_scenarios_liquidity_drought", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "spreadMultiplier", "slippagePctPerTrade"] },
  { method: "appInfo", command: "kovra_app_info", form: "plain", shape: "positional", params: [] },
  { method: "log", command: "kovra_log", form: "plain", shape: "fields", params: ["level", "msg", "ctx"], defaults: {"ctx": null}, wrap: "payload" },
  { method: "readLastDashboardSnapshot", command: "kovra_read_last_dashboard_snapshot", form: "plain", shape: "positional", params: [] },
  { method: "writeLastDashboardSnapshot", command: "kovra_write_last_dashboard_snapshot", form: "plain", shape: "positional", params: ["payload"] },
  { method: "clearLastDashboardSnapshot", command: "kovra_clear_last_dashboard_snapshot", form: "plain", shape: "positional", params: ["scopeKey"] },
  { method: "openPath", command: "kovra_open_path", form: "plain", shape: "fields", params: ["path"], wrap: "payload" },
  { method: "saveBrandConfig", command: "kovra_save_brand_config", form: "plain", shape: "positional", params: ["config"] },
  { method: "exportDiagnostics", command: "kovra_export_diagnostics", form: "plain", shape: "positional", params: [] },
  { method: "runTask", command: "kovra_run_task", form: "plain", shape: "positional", params: ["kind", "params"] },
  { method: "cancelTask", command: "kovra_cancel_task", form: "plain", shape: "positional", params: ["taskId"] },
  { method: "getTaskResult", command: "kovra_get_task_result", form: "plain", shape: "positional", params: ["taskId"] },
  { method: "listTasks", command: "kovra_list_tasks", form: "plain", shape: "positional", params: ["status", "limit"] },
  { method: "listTrades", command: "kovra_list_trades", form: "plain", shape: "options", params: ["accountId", "projectId", "filter", "page", "pageSize", "sort"], defaults: {"page": 1, "pageSize": 100} },
  { method: "tradeReplay", command: "kovra_trade_replay", form: "plain", shape: "options", params: ["accountId", "projectId", "filter", "limit"], defaults: {"limit": 50000} },
  { method: "tradeReplayView", command: "kovra_trade_replay_view", form: "plain", shape: "options", params: ["accountId", "projectId", "filter", "limit", "balance", "columns", "from", "to"], defaults: {"limit": 50000} },
  { method: "getTrade", command: "kovra_get_trade", form: "plain", shape: "positional", params: ["tradeId"] },
  { method: "updateTradeTag", command: "kovra_update_trade_tag", form: "write", shape: "positional", params: ["tradeId", "tag", "noteMd", "isOutlier"] },
];

// One method per command the page sends. A command that names its result answers
// that type (declared beside its decoder); the others answer what their callers read.
export interface CommandApi {
  listAccountsLocal(archived?: boolean | null, includeLibrary?: boolean | null): Promise<AccountListReply>;
  listAccounts(archived?: boolean | null, includeLibrary?: boolean | null): Promise<AccountListReply>;
  createAccount(payload: unknown): Promise<AccountReply>;
  updateAccount(id: string, patch: unknown): Promise<AccountReply>;
  archiveAccount(id: string): Promise<AccountChangeReply>;
  deleteAccount(id: string, hard?: boolean | null): Promise<AccountChangeReply>;
  getAdvancedRiskMetrics(accountId?: string | null, projectId?: string | null, filter?: unknown, initialBalance?: number | null): Promise<AdvancedRiskMetricsReply>;
  getDistributionPlus(accountId?: string | null, projectId?: string | null, filter?: unknown, by?: string | null): Promise<DistributionPlusReply>;
  getSessionsPlus(accountId?: string | null, projectId?: string | null, filter?: unknown, metric?: string | null, customSessions?: unknown, holidays?: string[] | null): Promise<SessionsPlusReply>;
  getMagicGroups(accountId?: string | null, projectId?: string | null, filter?: unknown): Promise<MagicGroupsReply>;
  getMagicDetail(magic: number, accountId?: string | null, projectId?: string | null, filter?: unknown, initialBalance?: number | null): Promise<MagicDetailReply>;
  getMagicSymbolMatrix(accountId?: string | null, projectId?: string | null, filter?: unknown): Promise<MagicMatrixReply>;
  getMagicSessionMatrix(accountId?: string | null, projectId?: string | null, filter?: unknown): Promise<MagicMatrixReply>;
  getMagicCompare(magics: number[], accountId?: string | null, projectId?: string | null, filter?: unknown, initialBalance?: number | null): Promise<MagicCompareReply>;
  getMagicCorrelation(magics?: number[] | null, accountId?: string | null, projectId?: string | null, filter?: unknown): Promise<MagicCorrelationReply>;
  listMagicAliases(accountId: string): Promise<MagicAliasListReply>;
  upsertMagicAlias(accountId: string, magic: number, alias?: string | null, color?: string | null, notes?: string | null): Promise<MagicAlias>;
  deleteMagicAlias(accountId: string, magic: number): Promise<DeletedReply>;
  getMfeMae(accountId?: string | null, projectId?: string | null, filter?: unknown): Promise<MfeMaeReply>;
  simulateSlThresholds(slPipsTest: number[], accountId?: string | null, projectId?: string | null, filter?: unknown): Promise<SlSimulationReply>;
  getAiSummary(accountId?: string | null, projectId?: string | null, filter?: unknown, initialBalance?: number | null): Promise<ReviewSummaryReply>;
  getAiPatterns(accountId?: string | null, projectId?: string | null, filter?: unknown): Promise<ReviewPatternsReply>;
  getAiAdvice(accountId?: string | null, projectId?: string | null, filter?: unknown, initialBalance?: number | null): Promise<ReviewAdviceReply>;
  getAiFullReview(accountId?: string | null, projectId?: string | null, filter?: unknown, initialBalance?: number | null): Promise<ReviewFullReply>;
  clusterKMeans(nClusters?: number | null, accountId?: string | null, projectId?: string | null, filter?: unknown): Promise<KMeansReply>;
  clusterDBScan(eps?: number | null, minSamples?: number | null, accountId?: string | null, projectId?: string | null, filter?: unknown): Promise<DbscanReply>;
  listReportComponents(): Promise<ReportComponentsReply>;
  listReportTemplates(): Promise<ReportTemplatesReply>;
  renderCustomReport(components: string[], title?: string | null, accountId?: string | null, projectId?: string | null, filter?: unknown, initialBalance?: number | null, currency?: string | null, leverage?: number | null, branding?: unknown, outputPath?: string | null, format?: string | null, preview?: boolean | null): Promise<RenderedReportReply>;
  updateCheck(channel?: unknown): Promise<UpdateCheckReply>;
  updateDownload(payload: unknown): Promise<UpdateDownloadReply>;
  updateInstall(payload: { version: string }): Promise<NoReply>;
  authState(): Promise<AuthStateReply>;
  authLogin(username: string, password: string): Promise<AuthStateReply>;
  authRefresh(): Promise<AuthStateReply>;
  authLogout(): Promise<AuthStateReply>;
  createBackup(name?: string | null): Promise<BackupEntryReply>;
  listBackups(): Promise<BackupListReply>;
  deleteBackup(path: string): Promise<DeletedReply>;
  restoreBackup(path: string): Promise<BackupRestoreReply>;
  getCalendarDaily(accountId?: string | null, projectId?: string | null, filter?: unknown, year?: number | null, month?: number | null): Promise<CalendarDailyReply>;
  getCalendarDayTrades(date: string, accountId?: string | null, projectId?: string | null, filter?: unknown): Promise<DayTradesReply>;
  getCalendarEvents(accountId?: string | null, projectId?: string | null, filter?: unknown): Promise<CalendarEventsReply>;
  addEconomicEvent(date: string, event: string, impact?: string | null, currency?: string | null, notes?: string | null): Promise<CalendarEventReply>;
  deleteEconomicEvent(eventId: number): Promise<DeletedReply>;
  createNote(title: string, contentMd?: string | null, projectId?: string | null, accountId?: string | null, template?: string | null, periodStart?: string | null, periodEnd?: string | null, tags?: string[] | null): Promise<NoteReply>;
  listNotes(projectId?: string | null, accountId?: string | null, keyword?: string | null): Promise<NoteListReply>;
  getNote(id: string): Promise<NoteReply>;
  updateNote(id: string, patch: unknown): Promise<NoteReply>;
  deleteNote(id: string): Promise<DeletedReply>;
  listNoteTemplates(): Promise<NoteTemplatesReply>;
  detectAnomalies(accountId?: string | null, projectId?: string | null, filter?: unknown, iqrK?: number | null, zscoreThreshold?: number | null, sizeMultiplier?: number | null, durationMultiplier?: number | null): Promise<AnomaliesReply>;
  coachSummary(accountId?: string | null, projectId?: string | null, filter?: unknown): Promise<CoachSummaryReply>;
  coachSimulateSlCurve(accountId?: string | null, projectId?: string | null, filter?: unknown, nPoints?: number | null): Promise<SlCurveReply>;
  coachOptimalSl(accountId?: string | null, projectId?: string | null, filter?: unknown): Promise<CoachPart>;
  coachOptimalTp(accountId?: string | null, projectId?: string | null, filter?: unknown): Promise<CoachPart>;
  coachOptimalHolding(accountId?: string | null, projectId?: string | null, filter?: unknown, nBuckets?: number | null): Promise<CoachPart>;
  coachSymbolBlacklist(accountId?: string | null, projectId?: string | null, filter?: unknown, minCount?: number | null): Promise<CoachPart>;
  coachSessionBlacklist(accountId?: string | null, projectId?: string | null, filter?: unknown, minCount?: number | null): Promise<CoachPart>;
  coachEntryCooldown(accountId?: string | null, projectId?: string | null, filter?: unknown, candidateMinutes?: number[] | null): Promise<CoachPart>;
  listBenchmarks(): Promise<BenchmarkListReply>;
  compareBenchmark(accountId?: string | null, projectId?: string | null, filter?: unknown, benchmarkId?: string | null, initialBalance?: number | null): Promise<BenchmarkCompareReply>;
  getCompareKpiMatrix(accountIds: string[], filter?: unknown, initialBalance?: number | null, initialBalances?: unknown): Promise<CompareKpiMatrixReply>;
  getCompareNormalizedCurves(accountIds: string[], filter?: unknown, initialValue?: number | null, initialBalance?: number | null, initialBalances?: unknown): Promise<CompareCurvesReply>;
  comparePeriods(periodA: unknown, periodB: unknown, accountId?: string | null, projectId?: string | null, filter?: unknown, initialBalance?: number | null): Promise<ComparePeriodReply>;
  getComparePairHeatmap(accountIds: string[], filter?: unknown): Promise<ComparePairHeatmapReply>;
  dailySummary(accountId?: string | null, projectId?: string | null, filter?: unknown, period?: string | null, nDays?: number | null, initialBalance?: number | null): Promise<DailySummaryReply>;
  dailyRollingTrend(accountId?: string | null, projectId?: string | null, filter?: unknown): Promise<DailyRollingTrendReply>;
  dailyTopWorstTrades(accountId?: string | null, projectId?: string | null, filter?: unknown, n?: number | null): Promise<DailyTopWorstReply>;
  dailyMonthlyTargetEta(accountId?: string | null, projectId?: string | null, filter?: unknown, targetAmount?: number | null, period?: string | null): Promise<DailyMonthlyTargetReply>;
  dailyHoldingTimeSplit(accountId?: string | null, projectId?: string | null, filter?: unknown, scatterLimit?: number | null): Promise<DailyHoldingTimeReply>;
  dailyExitReasonBreakdown(accountId?: string | null, projectId?: string | null, filter?: unknown): Promise<DailyExitReasonReply>;
  dailyEntryPricePercentile(accountId?: string | null, projectId?: string | null, filter?: unknown): Promise<DailyEntryPercentileReply>;
  dailyLotPnlScatter(accountId?: string | null, projectId?: string | null, filter?: unknown, scatterLimit?: number | null): Promise<DailyLotScatterReply>;
  dailyCoolingPeriod(accountId?: string | null, projectId?: string | null, filter?: unknown): Promise<DailyCoolingReply>;
  dailyWhipsawDetect(accountId?: string | null, projectId?: string | null, filter?: unknown, gapThresholdMinutes?: number | null): Promise<DailyWhipsawReply>;
  dailyStreakTimeline(accountId?: string | null, projectId?: string | null, filter?: unknown, recentLimit?: number | null): Promise<DailyStreakReply>;
  dailyReplayTimeline(accountId?: string | null, projectId?: string | null, filter?: unknown, speed?: number | null, tradeLimit?: number | null, initialBalance?: number | null): Promise<DailyReplayReply>;
  dailyOvernightWeekend(accountId?: string | null, projectId?: string | null, filter?: unknown): Promise<DailyOvernightReply>;
  dailyHolidayPerformance(accountId?: string | null, projectId?: string | null, filter?: unknown): Promise<DailyHolidayReply>;
  dailyMarginTimeline(accountId?: string | null, projectId?: string | null, filter?: unknown, leverage?: number | null, initialBalance?: number | null, contractSize?: number | null, sampleLimit?: number | null): Promise<DailyMarginReply>;
  dailyEconomicEventImpact(accountId?: string | null, projectId?: string | null, filter?: unknown, windowMinutes?: number | null): Promise<DailyEconomicEventReply>;
  eaLibraryList(options?: { query?: string | null; category?: string | null; riskLevel?: string | null; symbol?: string | null; timeframe?: string | null; page?: number | null; perPage?: number | null; sort?: string | null; preview?: boolean | null; [key: string]: unknown }): Promise<EaLibraryServiceReply>;
  eaLibraryDetail(eaId: string, preview?: boolean | null): Promise<EaLibraryServiceReply>;
  eaLibraryCachedList(options?: { query?: string | null; category?: string | null; riskLevel?: string | null; symbol?: string | null; timeframe?: string | null; page?: number | null; perPage?: number | null; sort?: string | null; maxAgeMs?: number | null; [key: string]: unknown }): Promise<EaLibraryCachedReply>;
  eaLibraryCachedDetail(eaId: string, maxAgeMs?: number | null): Promise<EaLibraryCachedReply>;
  eaLibraryViewPackTickets(runId: string, contentVersion?: number | null, packages?: string[] | null, preview?: boolean | null): Promise<EaLibraryServiceReply>;
  eaLibraryOpenRemoteRun(run: unknown, packages?: string[] | null, preview?: boolean | null): Promise<EaRegisteredRunReply>;
  eaLibraryCachedRuns(): Promise<EaCachedRunsReply>;
  eaLibraryLinkDomains(): Promise<EaLinkDomainsReply>;
  eaLibraryOpenCachedRun(runId: string): Promise<EaOpenedRunReply>;
  eaLibraryDeleteCachedRun(runId: string): Promise<DeletedReply>;
  eaLibraryRevocationCheck(runId: string, preview?: boolean | null): Promise<EaRevocationCheckReply>;
  eaLibraryAnalyze(runId: string, metric: string, paramsHash?: string | null, contentVersion?: number | null, preview?: boolean | null): Promise<EaLibraryServiceReply>;
  detectFormat(filePath: string): Promise<FormatDetectionReply>;
  importFile(filePath: string, accountId?: string | null, sourceType?: string | null): Promise<ImportReply>;
  repairImportPreview(filePath: string): Promise<RepairPreviewReply>;
  importRepairedCsv(filePath: string, mapping: unknown, accountId?: string | null, accountHint?: unknown): Promise<ImportReply>;
  createSampleData(): Promise<ImportReply>;
  undoImport(importId: string): Promise<UndoImportReply>;
  listImports(accountId?: string | null, includeLibrary?: boolean | null): Promise<ImportListReply>;
  glossaryList(): Promise<GlossaryListReply>;
  glossarySearch(query?: string | null): Promise<GlossarySearchReply>;
  glossaryGet(slug: string): Promise<GlossaryTerm>;
  calculatorPosition(options: { symbol?: string | null; side?: string | null; entry?: number | null; stopLoss?: number | null; accountBalance?: number | null; riskPct?: number | null; dailyLossLimitPct?: number | null; contractSize?: number | null; pipValueUsd?: number | null; accountId?: string | null; projectId?: string | null; filter?: unknown; [key: string]: unknown }): Promise<CalculatorPositionReply>;
  calculatorSimple(options: { symbol?: string | null; entry?: number | null; stopLoss?: number | null; accountBalance?: number | null; riskPct?: number | null; contractSize?: number | null; [key: string]: unknown }): Promise<CalculatorSimpleReply>;
  cohortCompute(by?: string | null, metric?: string | null, maxMonthsSinceBirth?: number | null, accountId?: string | null, projectId?: string | null, filter?: unknown): Promise<CohortReply>;
  attributionCompute(accountId?: string | null, projectId?: string | null, filter?: unknown): Promise<AttributionReply>;
  currencyExposureCompute(accountId?: string | null, projectId?: string | null, filter?: unknown): Promise<CurrencyExposureReply>;
  lifecycleCompute(initialBalance?: number | null, windows?: number[] | null, accountId?: string | null, projectId?: string | null, filter?: unknown): Promise<LifecycleReply>;
  regimeCompute(window?: number | null, initialBalance?: number | null, accountId?: string | null, projectId?: string | null, filter?: unknown): Promise<RegimeReply>;
  stressTestRun(initialBalance?: number | null, scenarios?: string[] | null, customParams?: unknown, seed?: number | null, accountId?: string | null, projectId?: string | null, filter?: unknown): Promise<StressTestReply>;
  mlPredictorCompute(cvFolds?: number | null, accountId?: string | null, projectId?: string | null, filter?: unknown): Promise<MlPredictorReply>;
  equityControlSimulate(initialBalance?: number | null, rules?: unknown[] | null, accountId?: string | null, projectId?: string | null, filter?: unknown): Promise<EquityControlReply>;
  equityControlSavePreset(name: string, rules: unknown[]): Promise<EquityPreset>;
  equityControlListPresets(): Promise<EquityPresetList>;
  equityControlDeletePreset(id: string): Promise<DeletedReply>;
  portfolioMasterSearch(k?: number | null, initialBalance?: number | null, constraints?: unknown, seed?: number | null, projectId?: string | null, filter?: unknown): Promise<AnalysisReply>;
  portfolioMasterSave(name: string, projectId?: string | null, k?: number | null, constraints?: unknown, result?: unknown): Promise<PortfolioSaveEntry>;
  portfolioMasterList(): Promise<PortfolioSaveList>;
  portfolioMasterGet(id: string): Promise<PortfolioSave>;
  portfolioMasterDelete(id: string): Promise<DeletedReply>;
  sectorsList(): Promise<SectorTagList>;
  sectorsUpsert(accountId: string, sector: string, color?: string | null, description?: string | null): Promise<SectorTag>;
  sectorsDelete(accountId: string): Promise<DeletedReply>;
  sectorsBreakdown(accountId?: string | null, projectId?: string | null, filter?: unknown): Promise<SectorBreakdownReply>;
  oosListMarks(): Promise<OosMarkList>;
  oosUpsert(accountId: string, oosStartDate: string, note?: string | null): Promise<OosMark>;
  oosDelete(accountId: string): Promise<DeletedReply>;
  oosConsistency(oosStartDate?: string | null, oosPct?: number | null, initialBalance?: number | null, accountId?: string | null, projectId?: string | null, filter?: unknown): Promise<OosConsistencyReply>;
  publicProfileGenerate(initialBalance?: number | null, showTradeDetails?: boolean | null, accountId?: string | null, projectId?: string | null, filter?: unknown): Promise<PublicProfileReply>;
  publicProfileSaveShare(options: { title?: string | null; signature?: string | null; qrPayload?: string | null; showTradeDetails?: boolean | null; accountId?: string | null; projectId?: string | null; htmlPath?: string | null; expiresAt?: string | null; [key: string]: unknown }): Promise<ProfileShare>;
  publicProfileListShares(): Promise<ProfileShareList>;
  publicProfileDeleteShare(id: string): Promise<DeletedReply>;
  getMetrics(accountId?: string | null, projectId?: string | null, filter?: unknown, initialBalance?: number | null): Promise<MetricsReply>;
  getDrawdown(accountId?: string | null, projectId?: string | null, filter?: unknown, initialBalance?: number | null): Promise<DrawdownReply>;
  getDistribution(accountId?: string | null, projectId?: string | null, filter?: unknown, bins?: number | null, by?: string | null): Promise<DistributionReply>;
  getSessions(accountId?: string | null, projectId?: string | null, filter?: unknown): Promise<AnalysisReply>;
  getMonthlyReturns(accountId?: string | null, projectId?: string | null, filter?: unknown, initialBalance?: number | null): Promise<AnalysisReply>;
  getCorePack(accountId?: string | null, projectId?: string | null, filter?: unknown, initialBalance?: number | null): Promise<CorePackReply>;
  getRiskPack(accountId?: string | null, projectId?: string | null, filter?: unknown, initialBalance?: number | null): Promise<RiskPackReply>;
  getDailyPack(accountId?: string | null, projectId?: string | null, filter?: unknown, initialBalance?: number | null): Promise<PackReply>;
  getStrategyPack(accountId?: string | null, projectId?: string | null, filter?: unknown, initialBalance?: number | null): Promise<PackReply>;
  getPortfolioPack(accountIds: string[], filter?: unknown, initialBalance?: number | null, initialBalances?: unknown): Promise<PackReply>;
  simulatePositionSizing(model: string, accountId?: string | null, projectId?: string | null, filter?: unknown, initialBalance?: number | null, params?: unknown): Promise<SizingSimulationReply>;
  comparePositionSizingModels(accountId?: string | null, projectId?: string | null, filter?: unknown, initialBalance?: number | null): Promise<SizingComparisonReply>;
  computeRiskOfRuin(accountId?: string | null, projectId?: string | null, filter?: unknown, initialBalance?: number | null, targetBalance?: number | null, riskPct?: number | null, nSimulations?: number | null, horizon?: number | null, ruinFloorPct?: number | null): Promise<RiskOfRuinReply>;
  professionalStatisticalEvidence(options?: { measure?: string | null; confidence?: number | null; bootstrapIterations?: number | null; bootstrapSeed?: number | null; oosRatio?: number | null; accountId?: string | null; projectId?: string | null; filter?: unknown; [key: string]: unknown }): Promise<StatisticalEvidenceReply>;
  professionalCausalPositioning(options?: { model?: string | null; mode?: string | null; initialBalance?: number | null; minHistory?: number | null; window?: number | null; minLots?: number | null; maxLots?: number | null; maxRiskPct?: number | null; fractionMult?: number | null; riskPct?: number | null; fallbackSlPips?: number | null; accountId?: string | null; projectId?: string | null; filter?: unknown; [key: string]: unknown }): Promise<CausalPositioningReply>;
  professionalParameterLab(options: { experiment?: string | null; values?: number[] | null; secondaryExperiment?: string | null; secondaryValues?: number[] | null; baseParams?: unknown; initialBalance?: number | null; objective?: string | null; tolerancePct?: number | null; oosRatio?: number | null; accountId?: string | null; projectId?: string | null; filter?: unknown; [key: string]: unknown }): Promise<ParameterLabReply>;
  listProjects(): Promise<ProjectListReply>;
  createProject(payload: unknown): Promise<ProjectReply>;
  updateProject(id: string, patch: unknown): Promise<ProjectReply>;
  deleteProject(id: string): Promise<DeletedReply>;
  psychologySummary(options?: { accountId?: string | null; projectId?: string | null; filter?: unknown; revengeLossThresholdUsd?: number | null; revengeCooldownMinutes?: number | null; revengePositionJumpPct?: number | null; overconfidenceStreakMin?: number | null; overconfidencePositionJumpPct?: number | null; [key: string]: unknown }): Promise<PsychologySummaryReply>;
  psychologyRevenge(accountId?: string | null, projectId?: string | null, filter?: unknown, lossThresholdUsd?: number | null, cooldownMinutes?: number | null, positionJumpPct?: number | null): Promise<PsychologySection>;
  psychologyOverconfidence(accountId?: string | null, projectId?: string | null, filter?: unknown, streakMin?: number | null, positionJumpPct?: number | null): Promise<PsychologySection>;
  psychologyLossAversion(accountId?: string | null, projectId?: string | null, filter?: unknown): Promise<PsychologySection>;
  psychologyDecisionCooling(accountId?: string | null, projectId?: string | null, filter?: unknown): Promise<PsychologySection>;
  psychologyFatigue(accountId?: string | null, projectId?: string | null, filter?: unknown): Promise<PsychologySection>;
  psychologyWeeklyEmotion(accountId?: string | null, projectId?: string | null, filter?: unknown): Promise<PsychologySection>;
  exportReport(options: { projectId?: string | null; accountId?: string | null; format?: string | null; filter?: unknown; template?: string | null; outputPath?: string | null; preview?: boolean | null; initialBalance?: number | null; currency?: string | null; leverage?: number | null; [key: string]: unknown }): Promise<RenderedReportReply>;
  reportAttest(payload: Record<string, unknown>): Promise<ReportAttestReply>;
  getCostTransparency(accountId?: string | null, projectId?: string | null, filter?: unknown): Promise<CostTransparencyReply>;
  getParetoConcentration(accountId?: string | null, projectId?: string | null, filter?: unknown): Promise<ParetoConcentrationReply>;
  getTradingStyle(accountId?: string | null, projectId?: string | null, filter?: unknown): Promise<TradingStyleReply>;
  getDisciplineScore(accountId?: string | null, projectId?: string | null, filter?: unknown, targetRiskPct?: number | null, initialBalance?: number | null, dailyLossLimitPct?: number | null, allowWeekend?: boolean | null): Promise<DisciplineScoreReply>;
  getDailyRiskBudget(accountId?: string | null, projectId?: string | null, filter?: unknown, dailyLossLimitPct?: number | null, initialBalance?: number | null): Promise<DailyRiskBudgetReply>;
  getEquityMilestones(accountId?: string | null, projectId?: string | null, filter?: unknown, initialBalance?: number | null, goalAmount?: number | null, period?: string | null, milestoneSteps?: number[] | null): Promise<EquityMilestonesReply>;
  getCompoundingProjection(accountId?: string | null, projectId?: string | null, filter?: unknown, initialBalance?: number | null, horizonMonths?: number | null, nSimulations?: number | null, riskPct?: number | null, seed?: number | null): Promise<CompoundingProjectionReply>;
  getSymbolsList(accountId?: string | null, projectId?: string | null, filter?: unknown, limit?: number | null): Promise<SymbolsListReply>;
  getSymbolDeepDive(symbol: string, accountId?: string | null, projectId?: string | null, filter?: unknown, initialBalance?: number | null): Promise<SymbolDeepDiveReply>;
  runWalkForwardPlus(accountId?: string | null, projectId?: string | null, filter?: unknown, mode?: string | null, nSegments?: number | null, isRatio?: number | null, initialBalance?: number | null): Promise<WalkForwardPlusReply>;
  runRobustnessSuite(accountId?: string | null, projectId?: string | null, filter?: unknown, initialBalance?: number | null, skipPct?: number | null, slippagePips?: number | null, spreadMult?: number | null, blackoutHours?: number | null, nIterations?: number | null): Promise<RobustnessSuiteReply>;
  loadOptimizationFile(filePath: string): Promise<OptimizationLoadReply>;
  listOptimizationFiles(): Promise<OptimizationFileList>;
  deleteOptimizationFile(fileId: string): Promise<DeletedReply>;
  getOptimizationScatter(filePath: string, paramX: string, paramY?: string | null, kpiField?: string | null): Promise<OptimizationScatterReply>;
  detectOptimizationPlateau(filePath: string, paramX: string, paramY?: string | null, kpiField?: string | null, topPct?: number | null): Promise<OptimizationPlateauReply>;
  computeOverfittingScore(filePath: string, isKpi?: string | null, oosKpi?: string | null): Promise<OverfittingScoreReply>;
  sidecarComponentStatus(): Promise<ComponentStatusReply>;
  ensureSidecarComponent(): Promise<ComponentStatusReply>;
  ensureSidecarReady(): Promise<EngineReadyReply>;
  restartSidecar(): Promise<EngineReadyReply>;
  getStrategyRating(accountId?: string | null, projectId?: string | null, filter?: unknown, initialBalance?: number | null): Promise<StrategyRatingReply>;
  getStrategyDiagnostics(accountId?: string | null, projectId?: string | null, filter?: unknown, initialBalance?: number | null): Promise<StrategyDiagnosticsReply>;
  getCostSensitivity(accountId?: string | null, projectId?: string | null, filter?: unknown, spreadDeltas?: number[] | null): Promise<CostSensitivityReply>;
  getDrawdownBehavior(accountId?: string | null, projectId?: string | null, filter?: unknown, initialBalance?: number | null): Promise<AnalysisReply>;
  getMonthlyAutocorrelation(accountId?: string | null, projectId?: string | null, filter?: unknown, maxLag?: number | null): Promise<AnalysisReply>;
  getMonthlyFull(accountId?: string | null, projectId?: string | null, filter?: unknown, initialBalance?: number | null): Promise<AnalysisReply>;
  getStrategyProfile(accountId?: string | null, projectId?: string | null, filter?: unknown, initialBalance?: number | null): Promise<StrategyProfileReply>;
  getCompoundingEffect(accountId?: string | null, projectId?: string | null, filter?: unknown, initialBalance?: number | null, riskPct?: number | null): Promise<AnalysisReply>;
  getRollingWinRate(accountId?: string | null, projectId?: string | null, filter?: unknown, window?: number | null): Promise<AnalysisReply>;
  getFrequencyTrend(accountId?: string | null, projectId?: string | null, filter?: unknown): Promise<AnalysisReply>;
  validateQuantStats(accountId?: string | null, projectId?: string | null, filter?: unknown, initialBalance?: number | null): Promise<QuantStatsValidationReply>;
  llmApiKeyStatus(): Promise<LlmKeyReply>;
  llmApiKeySave(apiKey: string): Promise<LlmKeyReply>;
  llmApiKeyClear(): Promise<LlmKeyReply>;
  llmQuotaStatus(): Promise<LlmQuota>;
  llmAnalyze(accountId?: string | null, projectId?: string | null, filter?: unknown, provider?: string | null, apiKey?: string | null, model?: string | null, initialBalance?: number | null, reasoningEffort?: string | null, reviewStrength?: string | null): Promise<LlmReviewReply>;
  llmCompare(reports: unknown[], provider?: string | null, apiKey?: string | null, model?: string | null): Promise<LlmReviewReply>;
  llmAsk(question: string, accountId?: string | null, projectId?: string | null, filter?: unknown, provider?: string | null, apiKey?: string | null, model?: string | null, initialBalance?: number | null, reasoningEffort?: string | null, reviewStrength?: string | null): Promise<LlmReviewReply>;
  strategyMetaSummary(accountId?: string | null, projectId?: string | null, filter?: unknown): Promise<StrategyMetaSummaryReply>;
  strategyMetaFingerprint(accountId?: string | null, projectId?: string | null, filter?: unknown, by?: string | null): Promise<MetaFingerprintReply>;
  strategyMetaPbo(accountId?: string | null, projectId?: string | null, filter?: unknown, nPartitions?: number | null): Promise<MetaPboReply>;
  strategyMetaLifespan(accountId?: string | null, projectId?: string | null, filter?: unknown, windowDays?: number | null): Promise<MetaLifespanReply>;
  strategyMetaEaConflicts(accountId?: string | null, projectId?: string | null, filter?: unknown): Promise<MetaEaConflictsReply>;
  strategyMetaRuleInference(accountId?: string | null, projectId?: string | null, filter?: unknown): Promise<MetaRuleInferenceReply>;
  strategyMetaDegradationWarning(accountId?: string | null, projectId?: string | null, filter?: unknown, initialBalance?: number | null, windowTrades?: number | null, recentWindows?: number | null): Promise<DegradationWarningReply>;
  stressScenariosSummary(accountId?: string | null, projectId?: string | null, filter?: unknown, initialBalance?: number | null, leverage?: number | null): Promise<StressScenariosSummaryReply>;
  stressScenariosList(): Promise<StressScenarioListReply>;
  stressScenariosReplayOne(scenario: string, accountId?: string | null, projectId?: string | null, filter?: unknown, initialBalance?: number | null): Promise<StressReplayOneReply>;
  stressScenariosReplayAll(accountId?: string | null, projectId?: string | null, filter?: unknown, initialBalance?: number | null): Promise<StressReplayAllReply>;
  stressScenariosCorrelationBreakdown(accountId?: string | null, projectId?: string | null, filter?: unknown, initialBalance?: number | null, crisisFactor?: number | null): Promise<StressCorrelationReply>;
  stressScenariosMarginCall(accountId?: string | null, projectId?: string | null, filter?: unknown, initialBalance?: number | null, leverage?: number | null, marginCallLevelPct?: number | null): Promise<StressPart>;
  stressScenariosLiquidityDrought(accountId?: string | null, projectId?: string | null, filter?: unknown, spreadMultiplier?: number | null, slippagePctPerTrade?: number | null): Promise<StressPart>;
  appInfo(): Promise<AppInfoReply>;
  log(level: string, msg: string, ctx?: unknown): Promise<NoReply>;
  readLastDashboardSnapshot(): Promise<DashboardSnapshotReply>;
  writeLastDashboardSnapshot(payload: { scope_key: string; scope_kind: string; scope_id: string; scope_label?: string | null; data: unknown; stored_at?: number | null }): Promise<NoReply>;
  clearLastDashboardSnapshot(scopeKey?: string | null): Promise<NoReply>;
  openPath(path: string): Promise<NoReply>;
  saveBrandConfig(config: unknown): Promise<NoReply>;
  exportDiagnostics(): Promise<PathReply>;
  runTask(kind: string, params: unknown): Promise<TaskStartedReply>;
  cancelTask(taskId: string): Promise<TaskCancelReply>;
  getTaskResult(taskId: string): Promise<TaskRecordReply>;
  listTasks(status?: string | null, limit?: number | null): Promise<TaskListReply>;
  listTrades(options?: { accountId?: string | null; projectId?: string | null; filter?: unknown; page?: number | null; pageSize?: number | null; sort?: unknown; [key: string]: unknown }): Promise<TradePageReply>;
  tradeReplay(options?: { accountId?: string | null; projectId?: string | null; filter?: unknown; limit?: number | null; [key: string]: unknown }): Promise<ReplayColumnsReply>;
  tradeReplayView(options?: { accountId?: string | null; projectId?: string | null; filter?: unknown; limit?: number | null; balance?: number | null; columns?: number | null; from?: number | null; to?: number | null; [key: string]: unknown }): Promise<ReplayViewReply>;
  getTrade(tradeId: number): Promise<TradeReply>;
  updateTradeTag(tradeId: number, tag?: string | null, noteMd?: string | null, isOutlier?: boolean | null): Promise<TradeReply>;
}
