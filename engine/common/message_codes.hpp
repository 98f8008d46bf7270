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
