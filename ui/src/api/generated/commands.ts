// Written by scripts/gen-commands.py from src/commands/*.json; edit the manifests and run
// `python3 scripts/gen-commands.py`. The UI's build fails while this file is stale.
/* eslint-disable @typescript-eslint/no-explicit-any */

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
  { method: "renderCustomReport", command: "kovra_render_custom_report", form: "plain", shape: "positional", params: ["components", "title", "accountId", "projectId", "filter", "initialBalance", "branding", "outputPath", "format", "preview", "currency", "leverage"] },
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
  { method: "regimeCompute", command: "kovra_regime_compute", form: "cached", shape: "positional", params: ["window", "accountId", "projectId", "filter"] },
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
  { method: "getCostTransparency", command: "kovra_retail_cost_transparency", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "initialBalance"] },
  { method: "getParetoConcentration", command: "kovra_retail_pareto_concentration", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter"] },
  { method: "getTradingStyle", command: "kovra_retail_trading_style", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter"] },
  { method: "getDisciplineScore", command: "kovra_retail_discipline_score", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "targetRiskPct", "initialBalance", "dailyLossLimitPct", "allowWeekend"] },
  { method: "getDailyRiskBudget", command: "kovra_retail_daily_risk_budget", form: "cached", shape: "positional", params: ["accountId", "projectId", "filter", "initialBalance", "dailyLossLimitPct"] },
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
  { method: "llmAnalyze", command: "kovra_llm_analyze", form: "plain", shape: "positional", params: ["accountId", "projectId", "filter", "provider", "apiKey", "model", "reasoningEffort", "reviewStrength", "initialBalance"] },
  { method: "llmCompare", command: "kovra_llm_compare", form: "plain", shape: "positional", params: ["reports", "provider", "apiKey", "model"] },
  { method: "llmAsk", command: "kovra_llm_ask", form: "plain", shape: "positional", params: ["question", "accountId", "projectId", "filter", "provider", "apiKey", "model", "reasoningEffort", "reviewStrength", "initialBalance"] },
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
  { method: "getTrade", command: "kovra_get_trade", form: "plain", shape: "positional", params: ["tradeId"] },
  { method: "updateTradeTag", command: "kovra_update_trade_tag", form: "write", shape: "positional", params: ["tradeId", "tag", "noteMd", "isOutlier"] },
];

// One method per command the page sends; results are typed by their callers.
export interface CommandApi {
  listAccountsLocal(archived?: boolean | null, includeLibrary?: boolean | null): Promise<any>;
  listAccounts(archived?: boolean | null, includeLibrary?: boolean | null): Promise<any>;
  createAccount(payload: unknown): Promise<any>;
  updateAccount(id: string, patch: unknown): Promise<any>;
  archiveAccount(id: string): Promise<any>;
  deleteAccount(id: string, hard?: boolean | null): Promise<any>;
  getAdvancedRiskMetrics(accountId?: unknown, projectId?: unknown, filter?: unknown, initialBalance?: unknown): Promise<any>;
  getDistributionPlus(accountId?: string | null, projectId?: string | null, filter?: unknown, by?: string | null): Promise<any>;
  getSessionsPlus(accountId?: unknown, projectId?: unknown, filter?: unknown, metric?: unknown, customSessions?: unknown, holidays?: unknown): Promise<any>;
  getMagicGroups(accountId?: unknown, projectId?: unknown, filter?: unknown): Promise<any>;
  getMagicDetail(magic?: unknown, accountId?: unknown, projectId?: unknown, filter?: unknown, initialBalance?: unknown): Promise<any>;
  getMagicSymbolMatrix(accountId?: unknown, projectId?: unknown, filter?: unknown): Promise<any>;
  getMagicSessionMatrix(accountId?: unknown, projectId?: unknown, filter?: unknown): Promise<any>;
  getMagicCompare(magics?: unknown, accountId?: unknown, projectId?: unknown, filter?: unknown, initialBalance?: unknown): Promise<any>;
  getMagicCorrelation(magics?: unknown, accountId?: unknown, projectId?: unknown, filter?: unknown): Promise<any>;
  listMagicAliases(accountId?: unknown): Promise<any>;
  upsertMagicAlias(accountId?: unknown, magic?: unknown, alias?: unknown, color?: unknown, notes?: unknown): Promise<any>;
  deleteMagicAlias(accountId?: unknown, magic?: unknown): Promise<any>;
  getMfeMae(accountId?: unknown, projectId?: unknown, filter?: unknown): Promise<any>;
  simulateSlThresholds(slPipsTest?: number[] | null, accountId?: string | null, projectId?: string | null, filter?: unknown): Promise<any>;
  getAiSummary(accountId?: unknown, projectId?: unknown, filter?: unknown, initialBalance?: unknown): Promise<any>;
  getAiPatterns(accountId?: unknown, projectId?: unknown, filter?: unknown): Promise<any>;
  getAiAdvice(accountId?: unknown, projectId?: unknown, filter?: unknown, initialBalance?: unknown): Promise<any>;
  getAiFullReview(accountId?: unknown, projectId?: unknown, filter?: unknown, initialBalance?: unknown): Promise<any>;
  clusterKMeans(nClusters?: unknown, accountId?: unknown, projectId?: unknown, filter?: unknown): Promise<any>;
  clusterDBScan(eps?: unknown, minSamples?: unknown, accountId?: unknown, projectId?: unknown, filter?: unknown): Promise<any>;
  listReportComponents(): Promise<any>;
  listReportTemplates(): Promise<any>;
  renderCustomReport(components: string[], title?: string | null, accountId?: string | null, projectId?: string | null, filter?: unknown, initialBalance?: number | null, branding?: unknown, outputPath?: string | null, format?: string | null, preview?: boolean | null, currency?: string | null, leverage?: number | null): Promise<any>;
  updateCheck(channel?: unknown): Promise<any>;
  updateDownload(payload: unknown): Promise<any>;
  updateInstall(payload: { version: string }): Promise<any>;
  authState(): Promise<any>;
  authLogin(username: string, password: string): Promise<any>;
  authRefresh(): Promise<any>;
  authLogout(): Promise<any>;
  createBackup(name?: string | null): Promise<any>;
  listBackups(): Promise<any>;
  deleteBackup(path: string): Promise<any>;
  restoreBackup(path: string): Promise<any>;
  getCalendarDaily(accountId?: string | null, projectId?: string | null, filter?: unknown, year?: number | null, month?: number | null): Promise<any>;
  getCalendarDayTrades(date: string, accountId?: string | null, projectId?: string | null, filter?: unknown): Promise<any>;
  getCalendarEvents(accountId?: string | null, projectId?: string | null, filter?: unknown): Promise<any>;
  addEconomicEvent(date: string, event: string, impact?: string | null, currency?: string | null, notes?: string | null): Promise<any>;
  deleteEconomicEvent(eventId: number): Promise<any>;
  createNote(title: string, contentMd?: string | null, projectId?: string | null, accountId?: string | null, template?: string | null, periodStart?: string | null, periodEnd?: string | null, tags?: string[] | null): Promise<any>;
  listNotes(projectId?: string | null, accountId?: string | null, keyword?: string | null): Promise<any>;
  getNote(id: string): Promise<any>;
  updateNote(id: string, patch: unknown): Promise<any>;
  deleteNote(id: string): Promise<any>;
  listNoteTemplates(): Promise<any>;
  detectAnomalies(accountId?: string | null, projectId?: string | null, filter?: unknown, iqrK?: number | null, zscoreThreshold?: number | null, sizeMultiplier?: number | null, durationMultiplier?: number | null): Promise<any>;
  coachSummary(accountId?: unknown, projectId?: unknown, filter?: unknown): Promise<any>;
  coachSimulateSlCurve(accountId?: unknown, projectId?: unknown, filter?: unknown, nPoints?: unknown): Promise<any>;
  coachOptimalSl(accountId?: unknown, projectId?: unknown, filter?: unknown): Promise<any>;
  coachOptimalTp(accountId?: unknown, projectId?: unknown, filter?: unknown): Promise<any>;
  coachOptimalHolding(accountId?: unknown, projectId?: unknown, filter?: unknown, nBuckets?: unknown): Promise<any>;
  coachSymbolBlacklist(accountId?: unknown, projectId?: unknown, filter?: unknown, minCount?: unknown): Promise<any>;
  coachSessionBlacklist(accountId?: unknown, projectId?: unknown, filter?: unknown, minCount?: unknown): Promise<any>;
  coachEntryCooldown(accountId?: unknown, projectId?: unknown, filter?: unknown, candidateMinutes?: unknown): Promise<any>;
  listBenchmarks(): Promise<any>;
  compareBenchmark(accountId?: unknown, projectId?: unknown, filter?: unknown, benchmarkId?: unknown, initialBalance?: unknown): Promise<any>;
  getCompareKpiMatrix(accountIds?: unknown, filter?: unknown, initialBalance?: unknown, initialBalances?: unknown): Promise<any>;
  getCompareNormalizedCurves(accountIds?: unknown, filter?: unknown, initialValue?: unknown, initialBalance?: unknown, initialBalances?: unknown): Promise<any>;
  comparePeriods(periodA?: unknown, periodB?: unknown, accountId?: unknown, projectId?: unknown, filter?: unknown, initialBalance?: unknown): Promise<any>;
  getComparePairHeatmap(accountIds?: unknown, filter?: unknown): Promise<any>;
  dailySummary(accountId?: unknown, projectId?: unknown, filter?: unknown, period?: unknown, nDays?: unknown, initialBalance?: unknown): Promise<any>;
  dailyRollingTrend(accountId?: unknown, projectId?: unknown, filter?: unknown): Promise<any>;
  dailyTopWorstTrades(accountId?: unknown, projectId?: unknown, filter?: unknown, n?: unknown): Promise<any>;
  dailyMonthlyTargetEta(accountId?: unknown, projectId?: unknown, filter?: unknown, targetAmount?: unknown, period?: unknown): Promise<any>;
  dailyHoldingTimeSplit(accountId?: unknown, projectId?: unknown, filter?: unknown, scatterLimit?: unknown): Promise<any>;
  dailyExitReasonBreakdown(accountId?: unknown, projectId?: unknown, filter?: unknown): Promise<any>;
  dailyEntryPricePercentile(accountId?: unknown, projectId?: unknown, filter?: unknown): Promise<any>;
  dailyLotPnlScatter(accountId?: unknown, projectId?: unknown, filter?: unknown, scatterLimit?: unknown): Promise<any>;
  dailyCoolingPeriod(accountId?: unknown, projectId?: unknown, filter?: unknown): Promise<any>;
  dailyWhipsawDetect(accountId?: unknown, projectId?: unknown, filter?: unknown, gapThresholdMinutes?: unknown): Promise<any>;
  dailyStreakTimeline(accountId?: unknown, projectId?: unknown, filter?: unknown, recentLimit?: unknown): Promise<any>;
  dailyReplayTimeline(accountId?: unknown, projectId?: unknown, filter?: unknown, speed?: unknown, tradeLimit?: unknown, initialBalance?: unknown): Promise<any>;
  dailyOvernightWeekend(accountId?: unknown, projectId?: unknown, filter?: unknown): Promise<any>;
  dailyHolidayPerformance(accountId?: unknown, projectId?: unknown, filter?: unknown): Promise<any>;
  dailyMarginTimeline(accountId?: unknown, projectId?: unknown, filter?: unknown, leverage?: unknown, initialBalance?: unknown, contractSize?: unknown, sampleLimit?: unknown): Promise<any>;
  dailyEconomicEventImpact(accountId?: unknown, projectId?: unknown, filter?: unknown, windowMinutes?: unknown): Promise<any>;
  eaLibraryList(options?: { query?: unknown; category?: unknown; riskLevel?: unknown; symbol?: unknown; timeframe?: unknown; page?: unknown; perPage?: unknown; sort?: unknown; preview?: unknown; [key: string]: unknown }): Promise<any>;
  eaLibraryDetail(eaId?: unknown, preview?: unknown): Promise<any>;
  eaLibraryCachedList(options?: { query?: unknown; category?: unknown; riskLevel?: unknown; symbol?: unknown; timeframe?: unknown; page?: unknown; perPage?: unknown; sort?: unknown; maxAgeMs?: unknown; [key: string]: unknown }): Promise<any>;
  eaLibraryCachedDetail(eaId?: unknown, maxAgeMs?: unknown): Promise<any>;
  eaLibraryViewPackTickets(runId?: unknown, contentVersion?: unknown, packages?: unknown, preview?: unknown): Promise<any>;
  eaLibraryOpenRemoteRun(run?: unknown, packages?: unknown, preview?: unknown): Promise<any>;
  eaLibraryCachedRuns(): Promise<any>;
  eaLibraryOpenCachedRun(runId?: unknown): Promise<any>;
  eaLibraryDeleteCachedRun(runId?: unknown): Promise<any>;
  eaLibraryRevocationCheck(runId?: unknown, preview?: unknown): Promise<any>;
  eaLibraryAnalyze(runId?: unknown, metric?: unknown, paramsHash?: unknown, contentVersion?: unknown, preview?: unknown): Promise<any>;
  detectFormat(filePath: string): Promise<any>;
  importFile(filePath: string, accountId?: string | null, sourceType?: string | null): Promise<any>;
  repairImportPreview(filePath: string): Promise<any>;
  importRepairedCsv(filePath: string, mapping: unknown, accountId?: string | null, accountHint?: unknown): Promise<any>;
  createSampleData(): Promise<any>;
  undoImport(importId: string): Promise<any>;
  listImports(accountId?: string | null, includeLibrary?: boolean | null): Promise<any>;
  glossaryList(): Promise<any>;
  glossarySearch(query?: unknown): Promise<any>;
  glossaryGet(slug?: unknown): Promise<any>;
  calculatorPosition(options?: { symbol?: unknown; side?: unknown; entry?: unknown; stopLoss?: unknown; accountBalance?: unknown; riskPct?: unknown; dailyLossLimitPct?: unknown; contractSize?: unknown; pipValueUsd?: unknown; accountId?: unknown; projectId?: unknown; filter?: unknown; [key: string]: unknown }): Promise<any>;
  calculatorSimple(options?: { symbol?: unknown; entry?: unknown; stopLoss?: unknown; accountBalance?: unknown; riskPct?: unknown; contractSize?: unknown; [key: string]: unknown }): Promise<any>;
  cohortCompute(by?: unknown, metric?: unknown, maxMonthsSinceBirth?: unknown, accountId?: unknown, projectId?: unknown, filter?: unknown): Promise<any>;
  attributionCompute(accountId?: unknown, projectId?: unknown, filter?: unknown): Promise<any>;
  currencyExposureCompute(accountId?: unknown, projectId?: unknown, filter?: unknown): Promise<any>;
  lifecycleCompute(initialBalance?: unknown, windows?: unknown, accountId?: unknown, projectId?: unknown, filter?: unknown): Promise<any>;
  regimeCompute(window?: unknown, accountId?: unknown, projectId?: unknown, filter?: unknown): Promise<any>;
  stressTestRun(initialBalance?: unknown, scenarios?: unknown, customParams?: unknown, seed?: unknown, accountId?: unknown, projectId?: unknown, filter?: unknown): Promise<any>;
  mlPredictorCompute(cvFolds?: unknown, accountId?: unknown, projectId?: unknown, filter?: unknown): Promise<any>;
  equityControlSimulate(initialBalance?: unknown, rules?: unknown, accountId?: unknown, projectId?: unknown, filter?: unknown): Promise<any>;
  equityControlSavePreset(name?: unknown, rules?: unknown): Promise<any>;
  equityControlListPresets(): Promise<any>;
  equityControlDeletePreset(id?: unknown): Promise<any>;
  portfolioMasterSearch(k?: number | null, initialBalance?: number | null, constraints?: unknown, seed?: number | null, projectId?: string | null, filter?: unknown): Promise<any>;
  portfolioMasterSave(name?: unknown, projectId?: unknown, k?: unknown, constraints?: unknown, result?: unknown): Promise<any>;
  portfolioMasterList(): Promise<any>;
  portfolioMasterGet(id?: unknown): Promise<any>;
  portfolioMasterDelete(id?: unknown): Promise<any>;
  sectorsList(): Promise<any>;
  sectorsUpsert(accountId?: unknown, sector?: unknown, color?: unknown, description?: unknown): Promise<any>;
  sectorsDelete(accountId?: unknown): Promise<any>;
  sectorsBreakdown(accountId?: unknown, projectId?: unknown, filter?: unknown): Promise<any>;
  oosListMarks(): Promise<any>;
  oosUpsert(accountId?: unknown, oosStartDate?: unknown, note?: unknown): Promise<any>;
  oosDelete(accountId?: unknown): Promise<any>;
  oosConsistency(oosStartDate?: unknown, oosPct?: unknown, initialBalance?: unknown, accountId?: unknown, projectId?: unknown, filter?: unknown): Promise<any>;
  publicProfileGenerate(initialBalance?: unknown, showTradeDetails?: unknown, accountId?: unknown, projectId?: unknown, filter?: unknown): Promise<any>;
  publicProfileSaveShare(options?: { title?: unknown; signature?: unknown; qrPayload?: unknown; showTradeDetails?: unknown; accountId?: unknown; projectId?: unknown; htmlPath?: unknown; expiresAt?: unknown; [key: string]: unknown }): Promise<any>;
  publicProfileListShares(): Promise<any>;
  publicProfileDeleteShare(id?: unknown): Promise<any>;
  getMetrics(accountId?: string | null, projectId?: string | null, filter?: unknown, initialBalance?: number | null): Promise<any>;
  getDrawdown(accountId?: string | null, projectId?: string | null, filter?: unknown, initialBalance?: number | null): Promise<any>;
  getDistribution(accountId?: string | null, projectId?: string | null, filter?: unknown, bins?: number | null, by?: string | null): Promise<any>;
  getSessions(accountId?: string | null, projectId?: string | null, filter?: unknown): Promise<any>;
  getMonthlyReturns(accountId?: string | null, projectId?: string | null, filter?: unknown, initialBalance?: number | null): Promise<any>;
  getCorePack(accountId?: string | null, projectId?: string | null, filter?: unknown, initialBalance?: number | null): Promise<any>;
  getRiskPack(accountId?: string | null, projectId?: string | null, filter?: unknown, initialBalance?: number | null): Promise<any>;
  getDailyPack(accountId?: string | null, projectId?: string | null, filter?: unknown, initialBalance?: number | null): Promise<any>;
  getStrategyPack(accountId?: string | null, projectId?: string | null, filter?: unknown, initialBalance?: number | null): Promise<any>;
  getPortfolioPack(accountIds: string[], filter?: unknown, initialBalance?: number | null, initialBalances?: unknown): Promise<any>;
  simulatePositionSizing(model?: unknown, accountId?: unknown, projectId?: unknown, filter?: unknown, initialBalance?: unknown, params?: unknown): Promise<any>;
  comparePositionSizingModels(accountId?: unknown, projectId?: unknown, filter?: unknown, initialBalance?: unknown): Promise<any>;
  computeRiskOfRuin(accountId?: unknown, projectId?: unknown, filter?: unknown, initialBalance?: unknown, targetBalance?: unknown, riskPct?: unknown, nSimulations?: unknown, horizon?: unknown, ruinFloorPct?: unknown): Promise<any>;
  professionalStatisticalEvidence(options?: { measure?: string | null; confidence?: number | null; bootstrapIterations?: number | null; bootstrapSeed?: number | null; oosRatio?: number | null; accountId?: string | null; projectId?: string | null; filter?: unknown; [key: string]: unknown }): Promise<any>;
  professionalCausalPositioning(options?: { model?: unknown; mode?: unknown; initialBalance?: unknown; minHistory?: unknown; window?: unknown; minLots?: unknown; maxLots?: unknown; maxRiskPct?: unknown; fractionMult?: unknown; riskPct?: unknown; fallbackSlPips?: unknown; accountId?: unknown; projectId?: unknown; filter?: unknown; [key: string]: unknown }): Promise<any>;
  professionalParameterLab(options?: { experiment?: unknown; values?: unknown; secondaryExperiment?: unknown; secondaryValues?: unknown; baseParams?: unknown; initialBalance?: unknown; objective?: unknown; tolerancePct?: unknown; oosRatio?: unknown; accountId?: unknown; projectId?: unknown; filter?: unknown; [key: string]: unknown }): Promise<any>;
  listProjects(): Promise<any>;
  createProject(payload: unknown): Promise<any>;
  updateProject(id: string, patch: unknown): Promise<any>;
  deleteProject(id: string): Promise<any>;
  psychologySummary(options?: { accountId?: unknown; projectId?: unknown; filter?: unknown; revengeLossThresholdUsd?: unknown; revengeCooldownMinutes?: unknown; revengePositionJumpPct?: unknown; overconfidenceStreakMin?: unknown; overconfidencePositionJumpPct?: unknown; [key: string]: unknown }): Promise<any>;
  psychologyRevenge(accountId?: unknown, projectId?: unknown, filter?: unknown, lossThresholdUsd?: unknown, cooldownMinutes?: unknown, positionJumpPct?: unknown): Promise<any>;
  psychologyOverconfidence(accountId?: unknown, projectId?: unknown, filter?: unknown, streakMin?: unknown, positionJumpPct?: unknown): Promise<any>;
  psychologyLossAversion(accountId?: unknown, projectId?: unknown, filter?: unknown): Promise<any>;
  psychologyDecisionCooling(accountId?: unknown, projectId?: unknown, filter?: unknown): Promise<any>;
  psychologyFatigue(accountId?: unknown, projectId?: unknown, filter?: unknown): Promise<any>;
  psychologyWeeklyEmotion(accountId?: unknown, projectId?: unknown, filter?: unknown): Promise<any>;
  exportReport(options: { projectId?: string | null; accountId?: string | null; format?: string | null; filter?: unknown; template?: string | null; outputPath?: string | null; preview?: boolean | null; initialBalance?: number | null; currency?: string | null; leverage?: number | null; [key: string]: unknown }): Promise<any>;
  reportAttest(payload: Record<string, unknown>): Promise<any>;
  getCostTransparency(accountId?: unknown, projectId?: unknown, filter?: unknown, initialBalance?: unknown): Promise<any>;
  getParetoConcentration(accountId?: unknown, projectId?: unknown, filter?: unknown): Promise<any>;
  getTradingStyle(accountId?: unknown, projectId?: unknown, filter?: unknown): Promise<any>;
  getDisciplineScore(accountId?: unknown, projectId?: unknown, filter?: unknown, targetRiskPct?: unknown, initialBalance?: unknown, dailyLossLimitPct?: unknown, allowWeekend?: unknown): Promise<any>;
  getDailyRiskBudget(accountId?: unknown, projectId?: unknown, filter?: unknown, initialBalance?: unknown, dailyLossLimitPct?: unknown): Promise<any>;
  getEquityMilestones(accountId?: unknown, projectId?: unknown, filter?: unknown, initialBalance?: unknown, goalAmount?: unknown, period?: unknown, milestoneSteps?: unknown): Promise<any>;
  getCompoundingProjection(accountId?: unknown, projectId?: unknown, filter?: unknown, initialBalance?: unknown, horizonMonths?: unknown, nSimulations?: unknown, riskPct?: unknown, seed?: unknown): Promise<any>;
  getSymbolsList(accountId?: unknown, projectId?: unknown, filter?: unknown, limit?: unknown): Promise<any>;
  getSymbolDeepDive(symbol?: unknown, accountId?: unknown, projectId?: unknown, filter?: unknown, initialBalance?: unknown): Promise<any>;
  runWalkForwardPlus(accountId?: unknown, projectId?: unknown, filter?: unknown, mode?: unknown, nSegments?: unknown, isRatio?: unknown, initialBalance?: unknown): Promise<any>;
  runRobustnessSuite(accountId?: unknown, projectId?: unknown, filter?: unknown, initialBalance?: unknown, skipPct?: unknown, slippagePips?: unknown, spreadMult?: unknown, blackoutHours?: unknown, nIterations?: unknown): Promise<any>;
  loadOptimizationFile(filePath?: unknown): Promise<any>;
  listOptimizationFiles(): Promise<any>;
  deleteOptimizationFile(fileId?: unknown): Promise<any>;
  getOptimizationScatter(filePath?: unknown, paramX?: unknown, paramY?: unknown, kpiField?: unknown): Promise<any>;
  detectOptimizationPlateau(filePath?: unknown, paramX?: unknown, paramY?: unknown, kpiField?: unknown, topPct?: unknown): Promise<any>;
  computeOverfittingScore(filePath?: unknown, isKpi?: unknown, oosKpi?: unknown): Promise<any>;
  sidecarComponentStatus(): Promise<any>;
  ensureSidecarComponent(): Promise<any>;
  ensureSidecarReady(): Promise<any>;
  restartSidecar(): Promise<any>;
  getStrategyRating(accountId?: unknown, projectId?: unknown, filter?: unknown, initialBalance?: unknown): Promise<any>;
  getStrategyDiagnostics(accountId?: unknown, projectId?: unknown, filter?: unknown, initialBalance?: unknown): Promise<any>;
  getCostSensitivity(accountId?: unknown, projectId?: unknown, filter?: unknown, spreadDeltas?: unknown): Promise<any>;
  getDrawdownBehavior(accountId?: unknown, projectId?: unknown, filter?: unknown, initialBalance?: unknown): Promise<any>;
  getMonthlyAutocorrelation(accountId?: unknown, projectId?: unknown, filter?: unknown, maxLag?: unknown): Promise<any>;
  getMonthlyFull(accountId?: unknown, projectId?: unknown, filter?: unknown, initialBalance?: unknown): Promise<any>;
  getStrategyProfile(accountId?: unknown, projectId?: unknown, filter?: unknown, initialBalance?: unknown): Promise<any>;
  getCompoundingEffect(accountId?: string | null, projectId?: string | null, filter?: unknown, initialBalance?: number | null, riskPct?: number | null): Promise<any>;
  getRollingWinRate(accountId?: unknown, projectId?: unknown, filter?: unknown, window?: unknown): Promise<any>;
  getFrequencyTrend(accountId?: unknown, projectId?: unknown, filter?: unknown): Promise<any>;
  validateQuantStats(accountId?: unknown, projectId?: unknown, filter?: unknown, initialBalance?: unknown): Promise<any>;
  llmApiKeyStatus(): Promise<any>;
  llmApiKeySave(apiKey?: unknown): Promise<any>;
  llmApiKeyClear(): Promise<any>;
  llmQuotaStatus(): Promise<any>;
  llmAnalyze(accountId?: unknown, projectId?: unknown, filter?: unknown, provider?: unknown, apiKey?: unknown, model?: unknown, reasoningEffort?: unknown, reviewStrength?: unknown, initialBalance?: unknown): Promise<any>;
  llmCompare(reports?: unknown, provider?: unknown, apiKey?: unknown, model?: unknown): Promise<any>;
  llmAsk(question?: unknown, accountId?: unknown, projectId?: unknown, filter?: unknown, provider?: unknown, apiKey?: unknown, model?: unknown, reasoningEffort?: unknown, reviewStrength?: unknown, initialBalance?: unknown): Promise<any>;
  strategyMetaSummary(accountId?: unknown, projectId?: unknown, filter?: unknown): Promise<any>;
  strategyMetaFingerprint(accountId?: unknown, projectId?: unknown, filter?: unknown, by?: unknown): Promise<any>;
  strategyMetaPbo(accountId?: unknown, projectId?: unknown, filter?: unknown, nPartitions?: unknown): Promise<any>;
  strategyMetaLifespan(accountId?: unknown, projectId?: unknown, filter?: unknown, windowDays?: unknown): Promise<any>;
  strategyMetaEaConflicts(accountId?: unknown, projectId?: unknown, filter?: unknown): Promise<any>;
  strategyMetaRuleInference(accountId?: unknown, projectId?: unknown, filter?: unknown): Promise<any>;
  strategyMetaDegradationWarning(accountId?: unknown, projectId?: unknown, filter?: unknown, initialBalance?: unknown, windowTrades?: unknown, recentWindows?: unknown): Promise<any>;
  stressScenariosSummary(accountId?: unknown, projectId?: unknown, filter?: unknown, initialBalance?: unknown, leverage?: unknown): Promise<any>;
  stressScenariosList(): Promise<any>;
  stressScenariosReplayOne(scenario?: unknown, accountId?: unknown, projectId?: unknown, filter?: unknown, initialBalance?: unknown): Promise<any>;
  stressScenariosReplayAll(accountId?: unknown, projectId?: unknown, filter?: unknown, initialBalance?: unknown): Promise<any>;
  stressScenariosCorrelationBreakdown(accountId?: unknown, projectId?: unknown, filter?: unknown, initialBalance?: unknown, crisisFactor?: unknown): Promise<any>;
  stressScenariosMarginCall(accountId?: unknown, projectId?: unknown, filter?: unknown, initialBalance?: unknown, leverage?: unknown, marginCallLevelPct?: unknown): Promise<any>;
  stressScenariosLiquidityDrought(accountId?: unknown, projectId?: unknown, filter?: unknown, spreadMultiplier?: unknown, slippagePctPerTrade?: unknown): Promise<any>;
  appInfo(): Promise<any>;
  log(level: string, msg: string, ctx?: unknown): Promise<any>;
  readLastDashboardSnapshot(): Promise<any>;
  writeLastDashboardSnapshot(payload: { scope_key: string; scope_kind: string; scope_id: string; scope_label?: string | null; data: unknown; stored_at?: number | null }): Promise<any>;
  clearLastDashboardSnapshot(scopeKey?: string | null): Promise<any>;
  openPath(path: string): Promise<any>;
  saveBrandConfig(config: unknown): Promise<any>;
  exportDiagnostics(): Promise<any>;
  runTask(kind: string, params: unknown): Promise<any>;
  cancelTask(taskId: string): Promise<any>;
  getTaskResult(taskId: string): Promise<any>;
  listTasks(status?: string | null, limit?: number | null): Promise<any>;
  listTrades(options?: { accountId?: string | null; projectId?: string | null; filter?: unknown; page?: number | null; pageSize?: number | null; sort?: unknown; [key: string]: unknown }): Promise<any>;
  getTrade(tradeId: number): Promise<any>;
  updateTradeTag(tradeId: number, tag?: string | null, noteMd?: string | null, isOutlier?: boolean | null): Promise<any>;
}
