// The notes the engine writes for people to read. Each goes out as its Simplified Chinese text,
// where a result's key holds a text, and beside it as a code with its figures, which the page
// translates into the reader's language. Every code is spelt out here, in one place.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kovra::engine {

enum class MessageCode {
  // Data quality of an import: a message and its impact.
  QualityUnder30Trades,
  QualityUnder100Trades,
  QualityMissingStopLoss,
  QualityMissingTakeProfit,
  QualityMissingMagic,
  QualityNoCosts,
  QualityCloseBeforeOpen,
  QualityFewTradingDays,
  // Where an import's starting balance and leverage came from.
  BasisFromSummary,
  BasisFromOpeningBalance,
  BasisFromFirstDeposit,
  BasisAssumedInitial,
  BasisAssumedLeverage,
  // What an importer left out or changed.
  ImportRowsSkipped,
  ImportLevelsUnreadable,
  ImportCommentsCut,
  // Progress of a background task.
  TaskComputing,
  TaskDone,
  RiskBudgetPreparing,
  RiskBudgetScanning,
  // How the risk budget was computed, and what it cannot say.
  RiskBudgetNotePools,
  RiskBudgetNoteSizing,
  RiskBudgetNoteSharedPaths,
  RiskBudgetNoteRuin,
  RiskBudgetNoteNeutral,
  RiskBudgetLimitIndependence,
  RiskBudgetLimitPast,
  RiskBudgetLimitTypicalLoss,
  // How the statistical evidence was computed, and what it cannot say.
  EvidenceNoteMeanInterval,
  EvidenceNoteBootstrap,
  EvidenceNoteSplit,
  EvidenceNoteStreaks,
  EvidenceNoteBudget,
  EvidenceLimitIndependence,
  EvidenceLimitFuture,
  // How the causal sizing replay works, and what it cannot say.
  CausalNoteNoLookAhead,
  CausalNoteSizing,
  CausalNoteWarmup,
  CausalNoteOptimalF,
  CausalLimitPipValue,
  CausalLimitRecordedLots,
  // How the parameter lab replays its grid, and what it cannot say.
  LabNoteReplay,
  LabNoteTrailing,
  LabNoteBand,
  LabNoteSurface,
  LabNoteCalmar,
  LabNoteRollingMode,
  LabLimitSelection,
  LabLimitTrailing,
  LabLimitShortTrailing,
  // How far the degradation warning's recent period can be trusted.
  DegradationConfidence,
  // The win/loss classifier's refusals and warnings, and the regime summary.
  ClassifierTooFewTrades,
  ClassifierTooFewForFolds,
  ClassifierRecentRows,
  ClassifierUnbalanced,
  RegimeNarrative,
  // The lifecycle stage's reason and alerts, the attribution summary and the currency exposure's
  // warnings.
  LifecycleIncubating,
  LifecycleFlat,
  LifecycleDying,
  LifecycleDecaying,
  LifecycleGrowing,
  LifecycleStable,
  LifecycleAlertSharpe,
  LifecycleAlertProfitFactor,
  LifecycleAlertWinRate,
  AttributionNarrative,
  CurrencyNotPairs,
  CurrencyNoPrice,
  CurrencyNoRate,
  CurrencyClusterCap,
  // The daily analyses' verdicts, advice, headlines, highlights, labels and refusals.
  DailyNoTrades,
  DailyPeriodToday,
  DailyPeriodThisWeek,
  DailyPeriodThisMonth,
  DailyPeriodLastDays,
  DailySummaryHeadline,
  DailySummaryHeadlineNone,
  DailySummaryGreenDays,
  DailySummaryWinRun,
  DailySummaryDip,
  DailySummaryPrevious,
  DailyTopWorstTopHeavy,
  DailyTopWorstWorstHeavy,
  DailyTopWorstSpread,
  DailyTargetReached,
  DailyTargetNoTrades,
  DailyTargetOnTrack,
  DailyTargetOnTrackMonthEnd,
  DailyTargetBehind,
  DailyHoldingNoCompare,
  DailyHoldingMuchLonger,
  DailyHoldingMuchLongerAdvice,
  DailyHoldingLonger,
  DailyHoldingLongerAdvice,
  DailyHoldingBalanced,
  DailyExitLabelTakeProfit,
  DailyExitLabelStopLoss,
  DailyExitLabelManual,
  DailyExitLabelUnknown,
  DailyExitMostlyUnknown,
  DailyExitManualLosing,
  DailyExitManualLosingAdvice,
  DailyExitStopsDominate,
  DailyExitStopsDominateAdvice,
  DailyExitSpread,
  DailyEntryNoRange,
  DailyEntryChasing,
  DailyEntryRarelyChasing,
  DailyLotInvalid,
  DailyLotHeavyLosing,
  DailyLotHeavyLosingAdvice,
  DailyLotHeavyWinLess,
  DailyLotHeavyWinLessAdvice,
  DailyLotAlike,
  DailyLotSameSize,
  DailyCoolingNoReentry,
  DailyCoolingNoRevenge,
  DailyCoolingNoCalm,
  DailyCoolingRevenge,
  DailyCoolingRevengeAdvice,
  DailyCoolingNoEffect,
  DailyWhipsawNone,
  DailyWhipsawLosing,
  DailyWhipsawLosingAdvice,
  DailyWhipsawSome,
  DailyOvernightWeekendWeak,
  DailyOvernightWeekendWeakAdvice,
  DailyOvernightOvernightWeak,
  DailyOvernightOvernightWeakAdvice,
  DailyOvernightIntradayOnly,
  DailyOvernightHeld,
  DailyHolidayNone,
  DailyHolidayWeak,
  DailyHolidayWeakAdvice,
  DailyHolidaySome,
  DailyMarginNoPairs,
  DailyMarginNoBalance,
  DailyMarginHigh,
  DailyMarginHighAdvice,
  DailyMarginModerate,
  DailyMarginModerateAdvice,
  DailyMarginLow,
  DailyEventsNone,
  DailyEventsUntimed,
  DailyEventsNoneNear,
  DailyEventsHighDrop,
  DailyEventsHighDropAdvice,
  DailyEventsSome,
  DailyTimezoneOne,
  DailyTimezoneEach,
  DailyEntryBinLow,
  DailyEntryBinHigh,
  // The names of the built-in market holidays.
  DailyHolidayNewYear,
  DailyHolidayMartinLutherKing,
  DailyHolidayWashington,
  DailyHolidayGoodFriday,
  DailyHolidayEasterMonday,
  DailyHolidayMemorial,
  DailyHolidayJuneteenth,
  DailyHolidayIndependence,
  DailyHolidayLabor,
  DailyHolidayThanksgiving,
  DailyHolidayChristmas,
  DailyHolidayBoxing,
  // The spans of the re-entry gaps.
  DailyCoolingUpTo,
  DailyCoolingMinutes,
  DailyCoolingHours,
  DailyCoolingFromHours,
  // The strategy's inferred rules.
  RuleHoldingStyle,
  RuleFixedHolding,
  RuleSessionFilter,
  RuleLongOnly,
  RuleShortOnly,
  RuleFixedLots,
  RuleCompounding,
  RuleMartingale,
  RuleStopsSet,
  RuleStopsRare,
  RuleFixedRewardRisk,
  RuleSingleSymbol,
  // What each discipline item counted.
  DisciplineStopLoss,
  DisciplineRiskPerTrade,
  DisciplineDailyLossLimit,
  DisciplineWeekendAllowed,
  DisciplineWeekendHolding,
  DisciplineSizingAfterLoss,
  // A symbol's key insights.
  SymbolShare,
  SymbolBuyBetter,
  SymbolSellBetter,
  SymbolBestSession,
  SymbolWeakestSession,
  SymbolMedianHolding,
  // Why the out-of-sample comparison is unavailable or uncertain.
  OosNoTrades,
  OosNoEarlierTrades,
  OosNoLaterTrades,
  OosLaterRuined,
  OosLaterTooShort,
  OosEarlierSharpeUndefined,
  OosNoProfitFactor,
  OosEarlierNoDrawdown,
  OosLaterNoDrawdown,
  OosFewTrades,
};

// The code as the page reads it: the page's translation key is "messages." and the code.
constexpr std::string_view message_code_text(MessageCode code) {
  switch (code) {
    case MessageCode::QualityUnder30Trades:
      return "import.quality.under_30_trades";
    case MessageCode::QualityUnder100Trades:
      return "import.quality.under_100_trades";
    case MessageCode::QualityMissingStopLoss:
      return "import.quality.missing_sl";
    case MessageCode::QualityMissingTakeProfit:
      return "import.quality.missing_tp";
    case MessageCode::QualityMissingMagic:
      return "import.quality.missing_magic";
    case MessageCode::QualityNoCosts:
      return "import.quality.no_costs";
    case MessageCode::QualityCloseBeforeOpen:
      return "import.quality.close_before_open";
    case MessageCode::QualityFewTradingDays:
      return "import.quality.few_trading_days";
    case MessageCode::BasisFromSummary:
      return "import.basis.from_summary";
    case MessageCode::BasisFromOpeningBalance:
      return "import.basis.from_opening_balance";
    case MessageCode::BasisFromFirstDeposit:
      return "import.basis.from_first_deposit";
    case MessageCode::BasisAssumedInitial:
      return "import.basis.assumed_initial";
    case MessageCode::BasisAssumedLeverage:
      return "import.basis.assumed_leverage";
    case MessageCode::ImportRowsSkipped:
      return "import.warning.rows_skipped";
    case MessageCode::ImportLevelsUnreadable:
      return "import.warning.levels_unreadable";
    case MessageCode::ImportCommentsCut:
      return "import.warning.comments_cut";
    case MessageCode::TaskComputing:
      return "task.progress.computing";
    case MessageCode::TaskDone:
      return "task.progress.done";
    case MessageCode::RiskBudgetPreparing:
      return "task.progress.risk_budget_preparing";
    case MessageCode::RiskBudgetScanning:
      return "task.progress.risk_budget_scanning";
    case MessageCode::RiskBudgetNotePools:
      return "risk_budget.note.pools";
    case MessageCode::RiskBudgetNoteSizing:
      return "risk_budget.note.sizing";
    case MessageCode::RiskBudgetNoteSharedPaths:
      return "risk_budget.note.shared_paths";
    case MessageCode::RiskBudgetNoteRuin:
      return "risk_budget.note.ruin";
    case MessageCode::RiskBudgetNoteNeutral:
      return "risk_budget.note.neutral";
    case MessageCode::RiskBudgetLimitIndependence:
      return "risk_budget.limit.independence";
    case MessageCode::RiskBudgetLimitPast:
      return "risk_budget.limit.past";
    case MessageCode::RiskBudgetLimitTypicalLoss:
      return "risk_budget.limit.typical_loss";
    case MessageCode::EvidenceNoteMeanInterval:
      return "evidence.note.mean_interval";
    case MessageCode::EvidenceNoteBootstrap:
      return "evidence.note.bootstrap";
    case MessageCode::EvidenceNoteSplit:
      return "evidence.note.split";
    case MessageCode::EvidenceNoteStreaks:
      return "evidence.note.streaks";
    case MessageCode::EvidenceNoteBudget:
      return "evidence.note.budget";
    case MessageCode::EvidenceLimitIndependence:
      return "evidence.limit.independence";
    case MessageCode::EvidenceLimitFuture:
      return "evidence.limit.future";
    case MessageCode::CausalNoteNoLookAhead:
      return "causal.note.no_look_ahead";
    case MessageCode::CausalNoteSizing:
      return "causal.note.sizing";
    case MessageCode::CausalNoteWarmup:
      return "causal.note.warmup";
    case MessageCode::CausalNoteOptimalF:
      return "causal.note.optimal_f";
    case MessageCode::CausalLimitPipValue:
      return "causal.limit.pip_value";
    case MessageCode::CausalLimitRecordedLots:
      return "causal.limit.recorded_lots";
    case MessageCode::LabNoteReplay:
      return "lab.note.replay";
    case MessageCode::LabNoteTrailing:
      return "lab.note.trailing";
    case MessageCode::LabNoteBand:
      return "lab.note.band";
    case MessageCode::LabNoteSurface:
      return "lab.note.surface";
    case MessageCode::LabNoteCalmar:
      return "lab.note.calmar";
    case MessageCode::LabNoteRollingMode:
      return "lab.note.rolling_mode";
    case MessageCode::LabLimitSelection:
      return "lab.limit.selection";
    case MessageCode::LabLimitTrailing:
      return "lab.limit.trailing";
    case MessageCode::LabLimitShortTrailing:
      return "lab.limit.short_trailing";
    case MessageCode::DegradationConfidence:
      return "degradation.confidence";
    case MessageCode::ClassifierTooFewTrades:
      return "classifier.too_few_trades";
    case MessageCode::ClassifierTooFewForFolds:
      return "classifier.too_few_for_folds";
    case MessageCode::ClassifierRecentRows:
      return "classifier.recent_rows";
    case MessageCode::ClassifierUnbalanced:
      return "classifier.unbalanced";
    case MessageCode::RegimeNarrative:
      return "regime.narrative";
    case MessageCode::LifecycleIncubating:
      return "lifecycle.stage.incubating";
    case MessageCode::LifecycleFlat:
      return "lifecycle.stage.flat";
    case MessageCode::LifecycleDying:
      return "lifecycle.stage.dying";
    case MessageCode::LifecycleDecaying:
      return "lifecycle.stage.decaying";
    case MessageCode::LifecycleGrowing:
      return "lifecycle.stage.growing";
    case MessageCode::LifecycleStable:
      return "lifecycle.stage.stable";
    case MessageCode::LifecycleAlertSharpe:
      return "lifecycle.alert.sharpe";
    case MessageCode::LifecycleAlertProfitFactor:
      return "lifecycle.alert.profit_factor";
    case MessageCode::LifecycleAlertWinRate:
      return "lifecycle.alert.win_rate";
    case MessageCode::AttributionNarrative:
      return "attribution.narrative";
    case MessageCode::CurrencyNotPairs:
      return "currency.not_pairs";
    case MessageCode::CurrencyNoPrice:
      return "currency.no_price";
    case MessageCode::CurrencyNoRate:
      return "currency.no_rate";
    case MessageCode::CurrencyClusterCap:
      return "currency.cluster_cap";
    case MessageCode::DailyNoTrades:
      return "daily.no_trades";
    case MessageCode::DailyPeriodToday:
      return "daily.summary.label_today";
    case MessageCode::DailyPeriodThisWeek:
      return "daily.summary.label_this_week";
    case MessageCode::DailyPeriodThisMonth:
      return "daily.summary.label_this_month";
    case MessageCode::DailyPeriodLastDays:
      return "daily.summary.label_last_days";
    case MessageCode::DailySummaryHeadline:
      return "daily.summary.headline";
    case MessageCode::DailySummaryHeadlineNone:
      return "daily.summary.headline_none";
    case MessageCode::DailySummaryGreenDays:
      return "daily.summary.highlight_green_days";
    case MessageCode::DailySummaryWinRun:
      return "daily.summary.highlight_win_run";
    case MessageCode::DailySummaryDip:
      return "daily.summary.highlight_dip";
    case MessageCode::DailySummaryPrevious:
      return "daily.summary.highlight_previous";
    case MessageCode::DailyTopWorstTopHeavy:
      return "daily.top_worst.top_heavy";
    case MessageCode::DailyTopWorstWorstHeavy:
      return "daily.top_worst.worst_heavy";
    case MessageCode::DailyTopWorstSpread:
      return "daily.top_worst.spread";
    case MessageCode::DailyTargetReached:
      return "daily.target.reached";
    case MessageCode::DailyTargetNoTrades:
      return "daily.target.no_trades";
    case MessageCode::DailyTargetOnTrack:
      return "daily.target.on_track";
    case MessageCode::DailyTargetOnTrackMonthEnd:
      return "daily.target.on_track_month_end";
    case MessageCode::DailyTargetBehind:
      return "daily.target.behind";
    case MessageCode::DailyHoldingNoCompare:
      return "daily.holding.no_compare";
    case MessageCode::DailyHoldingMuchLonger:
      return "daily.holding.much_longer";
    case MessageCode::DailyHoldingMuchLongerAdvice:
      return "daily.holding.much_longer_advice";
    case MessageCode::DailyHoldingLonger:
      return "daily.holding.longer";
    case MessageCode::DailyHoldingLongerAdvice:
      return "daily.holding.longer_advice";
    case MessageCode::DailyHoldingBalanced:
      return "daily.holding.balanced";
    case MessageCode::DailyExitLabelTakeProfit:
      return "daily.exit.label_tp";
    case MessageCode::DailyExitLabelStopLoss:
      return "daily.exit.label_sl";
    case MessageCode::DailyExitLabelManual:
      return "daily.exit.label_manual";
    case MessageCode::DailyExitLabelUnknown:
      return "daily.exit.label_unknown";
    case MessageCode::DailyExitMostlyUnknown:
      return "daily.exit.mostly_unknown";
    case MessageCode::DailyExitManualLosing:
      return "daily.exit.manual_losing";
    case MessageCode::DailyExitManualLosingAdvice:
      return "daily.exit.manual_losing_advice";
    case MessageCode::DailyExitStopsDominate:
      return "daily.exit.stops_dominate";
    case MessageCode::DailyExitStopsDominateAdvice:
      return "daily.exit.stops_dominate_advice";
    case MessageCode::DailyExitSpread:
      return "daily.exit.spread";
    case MessageCode::DailyEntryNoRange:
      return "daily.entry.no_range";
    case MessageCode::DailyEntryChasing:
      return "daily.entry.chasing";
    case MessageCode::DailyEntryRarelyChasing:
      return "daily.entry.rarely_chasing";
    case MessageCode::DailyLotInvalid:
      return "daily.lot.invalid_lots";
    case MessageCode::DailyLotHeavyLosing:
      return "daily.lot.heavy_losing";
    case MessageCode::DailyLotHeavyLosingAdvice:
      return "daily.lot.heavy_losing_advice";
    case MessageCode::DailyLotHeavyWinLess:
      return "daily.lot.heavy_win_less";
    case MessageCode::DailyLotHeavyWinLessAdvice:
      return "daily.lot.heavy_win_less_advice";
    case MessageCode::DailyLotAlike:
      return "daily.lot.alike";
    case MessageCode::DailyLotSameSize:
      return "daily.lot.same_size";
    case MessageCode::DailyCoolingNoReentry:
      return "daily.cooling.no_reentry";
    case MessageCode::DailyCoolingNoRevenge:
      return "daily.cooling.no_revenge";
    case MessageCode::DailyCoolingNoCalm:
      return "daily.cooling.no_calm";
    case MessageCode::DailyCoolingRevenge:
      return "daily.cooling.revenge";
    case MessageCode::DailyCoolingRevengeAdvice:
      return "daily.cooling.revenge_advice";
    case MessageCode::DailyCoolingNoEffect:
      return "daily.cooling.no_effect";
    case MessageCode::DailyWhipsawNone:
      return "daily.whipsaw.none";
    case MessageCode::DailyWhipsawLosing:
      return "daily.whipsaw.losing";
    case MessageCode::DailyWhipsawLosingAdvice:
      return "daily.whipsaw.losing_advice";
    case MessageCode::DailyWhipsawSome:
      return "daily.whipsaw.some";
    case MessageCode::DailyOvernightWeekendWeak:
      return "daily.overnight.weekend_weak";
    case MessageCode::DailyOvernightWeekendWeakAdvice:
      return "daily.overnight.weekend_weak_advice";
    case MessageCode::DailyOvernightOvernightWeak:
      return "daily.overnight.overnight_weak";
    case MessageCode::DailyOvernightOvernightWeakAdvice:
      return "daily.overnight.overnight_weak_advice";
    case MessageCode::DailyOvernightIntradayOnly:
      return "daily.overnight.intraday_only";
    case MessageCode::DailyOvernightHeld:
      return "daily.overnight.held";
    case MessageCode::DailyHolidayNone:
      return "daily.holiday.none";
    case MessageCode::DailyHolidayWeak:
      return "daily.holiday.weak";
    case MessageCode::DailyHolidayWeakAdvice:
      return "daily.holiday.weak_advice";
    case MessageCode::DailyHolidaySome:
      return "daily.holiday.some";
    case MessageCode::DailyMarginNoPairs:
      return "daily.margin.no_pairs";
    case MessageCode::DailyMarginNoBalance:
      return "daily.margin.no_balance";
    case MessageCode::DailyMarginHigh:
      return "daily.margin.high";
    case MessageCode::DailyMarginHighAdvice:
      return "daily.margin.high_advice";
    case MessageCode::DailyMarginModerate:
      return "daily.margin.moderate";
    case MessageCode::DailyMarginModerateAdvice:
      return "daily.margin.moderate_advice";
    case MessageCode::DailyMarginLow:
      return "daily.margin.low";
    case MessageCode::DailyEventsNone:
      return "daily.events.none_recorded";
    case MessageCode::DailyEventsUntimed:
      return "daily.events.untimed";
    case MessageCode::DailyEventsNoneNear:
      return "daily.events.none_near";
    case MessageCode::DailyEventsHighDrop:
      return "daily.events.high_drop";
    case MessageCode::DailyEventsHighDropAdvice:
      return "daily.events.high_drop_advice";
    case MessageCode::DailyEventsSome:
      return "daily.events.some";
    case MessageCode::DailyTimezoneOne:
      return "daily.timezone.one";
    case MessageCode::DailyTimezoneEach:
      return "daily.timezone.each";
    case MessageCode::DailyEntryBinLow:
      return "daily.entry.bin_low";
    case MessageCode::DailyEntryBinHigh:
      return "daily.entry.bin_high";
    case MessageCode::DailyHolidayNewYear:
      return "daily.holiday.name.new_year";
    case MessageCode::DailyHolidayMartinLutherKing:
      return "daily.holiday.name.martin_luther_king";
    case MessageCode::DailyHolidayWashington:
      return "daily.holiday.name.washington";
    case MessageCode::DailyHolidayGoodFriday:
      return "daily.holiday.name.good_friday";
    case MessageCode::DailyHolidayEasterMonday:
      return "daily.holiday.name.easter_monday";
    case MessageCode::DailyHolidayMemorial:
      return "daily.holiday.name.memorial";
    case MessageCode::DailyHolidayJuneteenth:
      return "daily.holiday.name.juneteenth";
    case MessageCode::DailyHolidayIndependence:
      return "daily.holiday.name.independence";
    case MessageCode::DailyHolidayLabor:
      return "daily.holiday.name.labor";
    case MessageCode::DailyHolidayThanksgiving:
      return "daily.holiday.name.thanksgiving";
    case MessageCode::DailyHolidayChristmas:
      return "daily.holiday.name.christmas";
    case MessageCode::DailyHolidayBoxing:
      return "daily.holiday.name.boxing";
    case MessageCode::DailyCoolingUpTo:
      return "daily.cooling.bucket_up_to";
    case MessageCode::DailyCoolingMinutes:
      return "daily.cooling.bucket_minutes";
    case MessageCode::DailyCoolingHours:
      return "daily.cooling.bucket_hours";
    case MessageCode::DailyCoolingFromHours:
      return "daily.cooling.bucket_from_hours";
    case MessageCode::RuleHoldingStyle:
      return "rules.hint.holding_style";
    case MessageCode::RuleFixedHolding:
      return "rules.hint.fixed_holding";
    case MessageCode::RuleSessionFilter:
      return "rules.hint.session_filter";
    case MessageCode::RuleLongOnly:
      return "rules.hint.long_only";
    case MessageCode::RuleShortOnly:
      return "rules.hint.short_only";
    case MessageCode::RuleFixedLots:
      return "rules.hint.fixed_lots";
    case MessageCode::RuleCompounding:
      return "rules.hint.compounding";
    case MessageCode::RuleMartingale:
      return "rules.hint.martingale";
    case MessageCode::RuleStopsSet:
      return "rules.hint.stops_set";
    case MessageCode::RuleStopsRare:
      return "rules.hint.stops_rare";
    case MessageCode::RuleFixedRewardRisk:
      return "rules.hint.fixed_reward_risk";
    case MessageCode::RuleSingleSymbol:
      return "rules.hint.single_symbol";
    case MessageCode::DisciplineStopLoss:
      return "discipline.detail.stop_loss";
    case MessageCode::DisciplineRiskPerTrade:
      return "discipline.detail.risk_per_trade";
    case MessageCode::DisciplineDailyLossLimit:
      return "discipline.detail.daily_loss_limit";
    case MessageCode::DisciplineWeekendAllowed:
      return "discipline.detail.weekend_allowed";
    case MessageCode::DisciplineWeekendHolding:
      return "discipline.detail.weekend_holding";
    case MessageCode::DisciplineSizingAfterLoss:
      return "discipline.detail.sizing_after_loss";
    case MessageCode::SymbolShare:
      return "symbol.insight.share";
    case MessageCode::SymbolBuyBetter:
      return "symbol.insight.buy_better";
    case MessageCode::SymbolSellBetter:
      return "symbol.insight.sell_better";
    case MessageCode::SymbolBestSession:
      return "symbol.insight.best_session";
    case MessageCode::SymbolWeakestSession:
      return "symbol.insight.weakest_session";
    case MessageCode::SymbolMedianHolding:
      return "symbol.insight.median_holding";
    case MessageCode::OosNoTrades:
      return "oos.warning.no_trades";
    case MessageCode::OosNoEarlierTrades:
      return "oos.warning.no_earlier_trades";
    case MessageCode::OosNoLaterTrades:
      return "oos.warning.no_later_trades";
    case MessageCode::OosLaterRuined:
      return "oos.warning.later_ruined";
    case MessageCode::OosLaterTooShort:
      return "oos.warning.later_too_short";
    case MessageCode::OosEarlierSharpeUndefined:
      return "oos.warning.earlier_sharpe_undefined";
    case MessageCode::OosNoProfitFactor:
      return "oos.warning.no_profit_factor";
    case MessageCode::OosEarlierNoDrawdown:
      return "oos.warning.earlier_no_drawdown";
    case MessageCode::OosLaterNoDrawdown:
      return "oos.warning.later_no_drawdown";
    case MessageCode::OosFewTrades:
      return "oos.warning.few_trades";
  }
  return "";
}

// One note: its code, the figures its wording carries, and its Simplified Chinese text.
struct Message {
  MessageCode code;
  nlohmann::json params = nlohmann::json::object();
  std::string text;
};

inline Message message(MessageCode code, std::string text,
                       nlohmann::json params = nlohmann::json::object()) {
  return Message{code, std::move(params), std::move(text)};
}

// {code, params} as the page reads it.
inline nlohmann::json message_json(const Message& m) {
  return nlohmann::json{{"code", std::string(message_code_text(m.code))}, {"params", m.params}};
}

// A list of notes as the texts a result's key holds and, beside it, as their codes.
inline nlohmann::json message_texts(const std::vector<Message>& list) {
  nlohmann::json out = nlohmann::json::array();
  for (const auto& m : list) out.push_back(m.text);
  return out;
}
inline nlohmann::json message_codes(const std::vector<Message>& list) {
  nlohmann::json out = nlohmann::json::array();
  for (const auto& m : list) out.push_back(message_json(m));
  return out;
}

}  // namespace kovra::engine
