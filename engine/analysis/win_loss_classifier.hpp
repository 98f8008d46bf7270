// A win/loss classifier of trades: L2-regularised logistic regression on features known when a
// trade opens (time of day, weekday, month, side, size and the results closed before it),
// validated forward in time (expanding window) and checked for calibration. Deterministic.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "store/trade_frame.hpp"

namespace kovra::engine::analysis {

inline constexpr std::size_t kClassifierMinTrades = 50;
inline constexpr std::size_t kClassifierMaxRows = 20000;  // the most recent trades are used
inline constexpr int kClassifierMaxFolds = 10;
inline constexpr int kCalibrationBins = 10;

// Area under the ROC curve of scores against 0/1 labels (ties counted half); NaN without both
// classes.
double roc_auc(const std::vector<double>& score, const std::vector<double>& label);

// {available, message, warnings, n_trades, n_used, metrics {accuracy, auc, f1,
// cv_accuracy_mean, cv_accuracy_std, baseline_accuracy, n_predictions, folds}, feature_importance
// [{feature, label_zh, coefficient, abs_coefficient, direction}], next_trade_prediction
// {predicted_prob_win, predicted_label, confidence, context}, calibration [{bin, predicted_prob,
// actual_win_rate, n_samples}]}. Trades in open order are cut into folds + 1 equal blocks; fold
// k trains on blocks before k and predicts block k. The baseline predicts the majority class
// of each fold's training block.
nlohmann::json win_loss_classifier(const store::TradeFrame& frame, int folds);

}  // namespace kovra::engine::analysis
