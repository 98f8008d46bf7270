// A win/loss classifier of trades.
#include "analysis/win_loss_classifier.hpp"

#include <Eigen/Dense>
#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "analysis/analysis_rows.hpp"
#include "common/json_number.hpp"
#include "common/message_codes.hpp"
#include "common/params.hpp"
#include "common/time_text.hpp"
#include "frame/instrument.hpp"
#include "frame/over_selection.hpp"

namespace kovra::engine::analysis {

using Json = nlohmann::json;

namespace {

// Turns a frame of trades into nine numbers per trade, fits a penalised logistic regression to
// them and reports how well it tells wins from losses. The work runs one way: the method row reads
// the fold count, win_loss_classifier builds the table once with trade_features, fits one model
// per fold to score later trades, then fits a last model on all the rows used. The frame must be
// in close order, since the history features come from prefix sums over it; the table comes out in
// open order, which the folds rely on.
struct Feature {
  const char* id;
  const char* label_zh;
};
// The position here is the column number in the table. trade_features writes columns 0 to 8 by
// literal index, and the importance list and the context read names back by the same index, so a
// change of order or length must be made in both places.
constexpr std::array<Feature, 9> kFeatures{{{"open_hour", "开仓小时"},
                                            {"open_weekday", "开仓星期"},
                                            {"open_month", "开仓月份"},
                                            {"side_buy", "买入方向"},
                                            {"lots", "手数"},
                                            {"prev_profit", "上一笔盈亏"},
                                            {"rolling_win_rate_10", "近10笔胜率"},
                                            {"rolling_profit_mean_10", "近10笔平均盈亏"},
                                            {"rolling_profit_std_10", "近10笔盈亏波动"}}};
// The ids and labels of the rolling features spell out this 10, so they must change with it.
constexpr std::size_t kHistory = 10;

// Both branches take exp of a number that is not positive, so it cannot overflow. With z = 1000
// the second form would give infinity over infinity, which is NaN; the first gives 1.
double sigmoid(double z) {
  return z >= 0 ? 1.0 / (1.0 + std::exp(-z)) : std::exp(z) / (1.0 + std::exp(z));
}

// Rows of features (one per trade, in open order) and their labels (1 = net result > 0).
struct FeatureTable {
  std::vector<std::string> names;
  Eigen::MatrixXd x;
  Eigen::VectorXd y;
  std::vector<std::size_t> rows;  // frame row of each table row
};

// A fitted model over standardised features.
struct LogisticModel {
  // Taken from the training rows alone and applied unchanged to the rows being predicted, so that
  // a fold's test block has no influence on its own scaling.
  Eigen::VectorXd mean, scale;  // of the training features
  Eigen::VectorXd beta;         // on the standardised features
  double intercept = 0.0;
  bool constant = false;  // one class only: the smoothed class share
  double probability(const Eigen::RowVectorXd& features) const;
};

FeatureTable trade_features(const store::TradeFrame& f) {
  const std::size_t n = f.size();
  FeatureTable t;
  for (const Feature& x : kFeatures) t.names.push_back(x.id);
  t.rows.resize(n);
  std::iota(t.rows.begin(), t.rows.end(), std::size_t{0});
  // Frame rows arrive in close order; sorting the indices by open time leaves the frame itself
  // untouched, and trades opened at the same time keep their close order.
  std::stable_sort(t.rows.begin(), t.rows.end(),
                   [&](std::size_t a, std::size_t b) { return f.open_time[a] < f.open_time[b]; });
  // Prefix sums over the close order: entry k covers the first k closed trades, so the total of
  // trades b to known - 1 is sum[known] - sum[b], and each window costs the same whatever the
  // history length.
  std::vector<double> sum(n + 1, 0.0), sq(n + 1, 0.0);
  std::vector<std::size_t> wins(n + 1, 0);
  for (std::size_t i = 0; i < n; ++i) {
    const double p = f.profit_net[i];
    sum[i + 1] = sum[i] + p;
    sq[i + 1] = sq[i] + p * p;
    wins[i + 1] = wins[i] + (p > 0);
  }
  t.x.resize(Eigen::Index(n), Eigen::Index(kFeatures.size()));
  t.y.resize(Eigen::Index(n));
  for (std::size_t r = 0; r < n; ++r) {
    const std::size_t i = t.rows[r];
    const std::int64_t open = f.open_time[i];
    // Only trades closed by this trade's open (the frame is in close order) are known to it.
    const auto known = std::min<std::size_t>(
        std::size_t(std::upper_bound(f.close_time.begin(), f.close_time.end(), open) -
                    f.close_time.begin()),
        i);
    // The cap at i above matters when a trade closes in the very second it opens: the search would
    // count the trade itself, and its own result would leak into its features. With known = 14 the
    // window is trades 4 to 13; with known = 3 it is trades 0 to 2.
    const std::size_t h = std::min(known, kHistory);
    const std::size_t b = known - h;
    const double hn = double(h);
    const double mean = h ? (sum[known] - sum[b]) / hn : 0.0;
    // Sample variance from the sums. Profits 1 and 3 give mean 2 and (10 - 2 * 4) / 1 = 2.
    // Rounding can push the difference slightly below zero, which would make the square root NaN,
    // hence the floor at 0.
    const double var =
        h > 1 ? std::max(0.0, (sq[known] - sq[b] - hn * mean * mean) / (hn - 1)) : 0.0;
    const CivilDate d = civil_from_days(epoch_day(open));
    const auto row = Eigen::Index(r);
    t.x(row, 0) = hour_of_day(open);
    t.x(row, 1) = weekday_monday0(open);
    t.x(row, 2) = d.month;
    t.x(row, 3) = f.sell[i] ? 0.0 : 1.0;
    // One NaN here would make the column's mean NaN and, through it, every standardised value and
    // prediction, so a lot size that is not finite counts as 0.
    t.x(row, 4) = std::isfinite(f.lots[i]) ? f.lots[i] : 0.0;
    t.x(row, 5) = known ? f.profit_net[known - 1] : 0.0;
    // Without any closed trade the win rate is a neutral 0.5, while the profit features are 0.
    t.x(row, 6) = h ? double(wins[known] - wins[b]) / hn : 0.5;
    t.x(row, 7) = mean;
    t.x(row, 8) = std::sqrt(var);
    // A trade that breaks even is labelled a loss, the same rule the wins prefix count follows.
    t.y(row) = f.profit_net[i] > 0 ? 1.0 : 0.0;
  }
  return t;
}

// Repeats the scaling of the fit before applying the coefficients; a one-class model skips this
// and gives the same probability for any features.
double LogisticModel::probability(const Eigen::RowVectorXd& features) const {
  if (constant) return sigmoid(intercept);
  const Eigen::RowVectorXd z = (features - mean.transpose()).cwiseQuotient(scale.transpose());
  return sigmoid(intercept + z.dot(beta.transpose()));
}

// Maximises the log-likelihood less l2 / 2 times the squared coefficients by Newton steps. The
// penalty acts on standardised columns, so it weighs lots and profits alike whatever their units,
// and keeps the coefficients finite even when a feature separates wins from losses perfectly.
LogisticModel fit_logistic(const Eigen::MatrixXd& x, const Eigen::VectorXd& y, double l2 = 1.0) {
  LogisticModel m;
  const Eigen::Index n = x.rows(), d = x.cols();
  m.mean = x.colwise().mean().transpose();
  m.scale = ((x.rowwise() - m.mean.transpose()).array().square().colwise().sum() /
             double(std::max<Eigen::Index>(n - 1, 1)))
                .sqrt()
                .matrix()
                .transpose();
  // A column that never varies, such as side_buy when all trades are buys, has no spread to divide
  // by. With scale 1 it becomes all zeros and its coefficient stays 0. The negated test also
  // catches NaN.
  for (Eigen::Index j = 0; j < d; ++j)
    if (!(m.scale(j) > 1e-12)) m.scale(j) = 1.0;
  m.beta = Eigen::VectorXd::Zero(d);
  const double positives = y.sum();
  if (positives == 0.0 || positives == double(n)) {
    // One class only: the smoothed share of that class, whatever the features.
    m.constant = true;
    // The sigmoid of this is (positives + 1) / (n + 2): eight wins out of eight give 9 / 10 and
    // eight losses give 1 / 10, never a flat 1 or 0. The log-odds start below would divide by zero
    // or take the log of zero here.
    m.intercept = std::log((positives + 1.0) / (double(n) - positives + 1.0));
    return m;
  }
  Eigen::MatrixXd z(n, d + 1);
  z.col(0).setOnes();
  z.rightCols(d) =
      ((x.rowwise() - m.mean.transpose()).array().rowwise() / m.scale.transpose().array()).matrix();
  Eigen::VectorXd w = Eigen::VectorXd::Zero(d + 1);
  // Starts at the log-odds of the win share, the best fit without features: 30 wins in 40 give
  // log(3), a probability of 0.75.
  w(0) = std::log(positives / (double(n) - positives));
  Eigen::VectorXd penalty = Eigen::VectorXd::Constant(d + 1, l2);
  penalty(0) = 0.0;  // the intercept is not shrunk
  for (int iter = 0; iter < 50; ++iter) {
    const Eigen::VectorXd eta = z * w;
    Eigen::VectorXd p(n), weight(n);
    for (Eigen::Index i = 0; i < n; ++i) {
      p(i) = sigmoid(eta(i));
      // The floor keeps the curvature of the unpenalised intercept above zero when every
      // probability sits close to 0 or 1, so the system can still be solved.
      weight(i) = std::max(p(i) * (1.0 - p(i)), 1e-12);
    }
    const Eigen::VectorXd grad = z.transpose() * (y - p) - penalty.cwiseProduct(w);
    Eigen::MatrixXd hessian = z.transpose() * weight.asDiagonal() * z;
    hessian.diagonal() += penalty;
    const Eigen::VectorXd step = hessian.ldlt().solve(grad);
    // A step that is not finite is dropped before it reaches w, so the last usable coefficients
    // are returned.
    if (!step.allFinite()) break;
    w += step;
    if (step.cwiseAbs().maxCoeff() < 1e-9) break;
  }
  m.intercept = w(0);
  m.beta = w.tail(d);
  return m;
}

}  // namespace

// Uses the rank-sum form. Scores 0.2, 0.6, 0.6, 0.9 with labels 0, 1, 0, 1 give the positives
// ranks 2.5 and 4, so (6.5 - 3) / (2 * 2) = 0.875. The label list must be as long as the score
// list.
double roc_auc(const std::vector<double>& score, const std::vector<double>& label) {
  const std::size_t n = score.size();
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return score[a] < score[b]; });
  double rank_sum = 0.0, positives = 0.0;
  for (std::size_t k = 0; k < n;) {
    // Finds the end e of a run of equal scores starting at k, so that the whole run shares one
    // rank and the result does not depend on how ties were ordered.
    std::size_t e = k;
    while (e < n && score[order[e]] == score[order[k]]) ++e;
    const double mid = (double(k) + double(e - 1)) / 2.0 + 1.0;  // ranks from 1, ties averaged
    for (std::size_t j = k; j < e; ++j) {
      if (label[order[j]] > 0.5) {
        rank_sum += mid;
        positives += 1.0;
      }
    }
    k = e;
  }
  const double negatives = double(n) - positives;
  if (positives == 0 || negatives == 0) return std::nan("");
  return (rank_sum - positives * (positives + 1.0) / 2.0) / (positives * negatives);
}

Json win_loss_classifier(const store::TradeFrame& frame, int folds) {
  Json out{{"n_trades", frame.size()}};
  std::vector<Message> warnings;
  // The refusal as its text and its code; the warnings so far go with it.
  const auto refuse = [&](Message m, const char* reason) {
    out["available"] = false;
    out["message"] = m.text;
    out["message_code"] = message_json(m);
    out["reason"] = reason;
    out["warnings"] = message_texts(warnings);
    out["warning_codes"] = message_codes(warnings);
    return out;
  };
  if (frame.size() < kClassifierMinTrades)
    return refuse(
        message(MessageCode::ClassifierTooFewTrades,
                "至少需要 " + std::to_string(kClassifierMinTrades) + " 笔交易才能训练并验证模型",
                {{"n", kClassifierMinTrades}}),
        "insufficient_trades");
  FeatureTable all = trade_features(frame);
  const auto total = all.x.rows();
  const Eigen::Index used = std::min<Eigen::Index>(total, Eigen::Index(kClassifierMaxRows));
  if (used < total)
    warnings.push_back(message(
        MessageCode::ClassifierRecentRows,
        "模型只使用最近 " + std::to_string(used) + " 笔交易（共 " + std::to_string(total) + " 笔）",
        {{"used", used}, {"total", total}}));
  // The table was built from the whole frame before this cut, so the first row kept still has its
  // full history of earlier trades.
  const Eigen::MatrixXd x = all.x.bottomRows(used);
  const Eigen::VectorXd y = all.y.tail(used);
  // Rounds down: 50 trades in 5 folds give blocks of 8, while 10 folds give 4 and are refused. The
  // first block is only ever trained on.
  const Eigen::Index block = used / (folds + 1);
  if (block < 5)
    return refuse(
        message(MessageCode::ClassifierTooFewForFolds,
                "交易太少，无法做 " + std::to_string(folds) + " 折前向验证", {{"folds", folds}}),
        "insufficient_trades_for_folds");

  std::vector<double> prob, label;
  std::vector<double> fold_accuracy;
  std::size_t correct = 0, baseline_correct = 0, tp = 0, fp = 0, fn = 0;
  for (int k = 1; k <= folds; ++k) {
    const Eigen::Index train = block * k;
    // The last fold also takes the remainder of the division. With 50 rows and blocks of 8, fold 5
    // trains on rows 0 to 39 and predicts 40 to 49, so each row from 8 on is predicted exactly
    // once.
    const Eigen::Index end = k == folds ? used : block * (k + 1);
    const LogisticModel m = fit_logistic(x.topRows(train), y.head(train));
    // An even split counts as a win majority, in line with the 0.5 threshold of the model's own
    // call.
    const bool majority_win = y.head(train).sum() * 2.0 >= double(train);
    std::size_t fold_correct = 0;
    for (Eigen::Index i = train; i < end; ++i) {
      const double p = m.probability(x.row(i));
      const bool win = y(i) > 0.5, said = p >= 0.5;
      prob.push_back(p);
      label.push_back(y(i));
      fold_correct += said == win;
      baseline_correct += majority_win == win;
      tp += said && win;
      fp += said && !win;
      fn += !said && win;
    }
    correct += fold_correct;
    fold_accuracy.push_back(double(fold_correct) / double(end - train));
  }
  const double predictions = double(prob.size());
  double mean = 0, sd = 0;
  for (double a : fold_accuracy) mean += a;
  // Each fold weighs the same here, whereas the reported accuracy pools all predictions, so the
  // two can differ when the last fold is larger.
  mean /= double(fold_accuracy.size());
  for (double a : fold_accuracy) sd += (a - mean) * (a - mean);
  sd = fold_accuracy.size() > 1 ? std::sqrt(sd / double(fold_accuracy.size() - 1)) : 0.0;
  // With no win present and none predicted the denominator is 0; the NaN goes out as null.
  // Otherwise tp = 6, fp = 2, fn = 4 give 12 / 18, about 0.67.
  const double f1 = 2 * tp + fp + fn ? 2.0 * double(tp) / double(2 * tp + fp + fn) : std::nan("");

  Json calibration = Json::array();
  std::array<double, kCalibrationBins> bin_p{}, bin_y{};
  std::array<std::size_t, kCalibrationBins> bin_n{};
  for (std::size_t i = 0; i < prob.size(); ++i) {
    // A probability of 0.37 falls in index 3, reported as bin 4. Exactly 1.0 would give index 10,
    // past the end, so it is held in the last bin.
    const auto b =
        std::min<std::size_t>(std::size_t(prob[i] * kCalibrationBins), kCalibrationBins - 1);
    bin_p[b] += prob[i];
    bin_y[b] += label[i];
    ++bin_n[b];
  }
  for (std::size_t b = 0; b < std::size_t(kCalibrationBins); ++b) {
    // Empty bins are left out, which also avoids a division by zero; the reported bin numbers may
    // therefore have gaps.
    if (!bin_n[b]) continue;
    const double c = double(bin_n[b]);
    calibration.push_back({{"bin", b + 1},
                           {"lower", double(b) / kCalibrationBins},
                           {"upper", double(b + 1) / kCalibrationBins},
                           {"predicted_prob", bin_p[b] / c},
                           {"actual_win_rate", bin_y[b] / c},
                           {"n_samples", bin_n[b]}});
  }

  // Fitted on all used rows for the coefficients and the prediction; the metrics above come from
  // the fold models instead.
  const LogisticModel final_model = fit_logistic(x, y);
  std::vector<std::size_t> order(kFeatures.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Sizes can be compared because the coefficients refer to standardised features: each is the
  // change in log-odds per standard deviation. Equal sizes keep the order of kFeatures.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return std::fabs(final_model.beta(Eigen::Index(a))) >
           std::fabs(final_model.beta(Eigen::Index(b)));
  });
  Json importance = Json::array();
  for (std::size_t j : order) {
    const double c = final_model.beta(Eigen::Index(j));
    importance.push_back({{"feature", kFeatures[j].id},
                          {"label_zh", kFeatures[j].label_zh},
                          {"coefficient", json_number(c)},
                          {"abs_coefficient", json_number(std::fabs(c))},
                          {"direction", c < 0 ? "negative" : "positive"}});
  }
  const Eigen::RowVectorXd last = x.row(used - 1);
  const double p_last = final_model.probability(last);
  Json context = Json::object();
  for (std::size_t j = 0; j < kFeatures.size(); ++j)
    context[kFeatures[j].id] = json_number(last(Eigen::Index(j)));

  const double positives = y.sum();
  // Only warns, the metrics are still returned: of 200 trades, 19 wins trigger it and 20 do not.
  if (positives < 0.1 * double(used) || positives > 0.9 * double(used))
    warnings.push_back(message(MessageCode::ClassifierUnbalanced,
                               "盈利与亏损笔数相差悬殊：准确率说明不了多少，请看 AUC 与基线"));
  out["available"] = true;
  out["message"] = "ok";
  out["warnings"] = message_texts(warnings);
  out["warning_codes"] = message_codes(warnings);
  out["n_used"] = used;
  out["metrics"] = {{"accuracy", double(correct) / predictions},
                    {"auc", json_number(roc_auc(prob, label))},
                    {"f1", json_number(f1)},
                    {"cv_accuracy_mean", mean},
                    {"cv_accuracy_std", sd},
                    {"baseline_accuracy", double(baseline_correct) / predictions},
                    {"n_predictions", prob.size()},
                    {"folds", folds}};
  out["feature_importance"] = std::move(importance);
  out["next_trade_prediction"] = {{"predicted_prob_win", json_number(p_last)},
                                  {"predicted_label", p_last >= 0.5 ? "win" : "loss"},
                                  {"confidence", json_number(std::fabs(p_last - 0.5))},
                                  {"context", std::move(context)}};
  out["calibration"] = std::move(calibration);
  // Fixed text: it must be edited along with the default l2 of fit_logistic, which both fits here
  // use.
  out["model"] =
      "logistic regression, L2 = 1 on standardised features, expanding-window "
      "forward validation";
  return out;
}

namespace {

// Five folds unless given, from 2 up to kClassifierMaxFolds; at least two are needed for a spread
// of fold accuracies.
Result<int> classifier_folds(const Json& p) {
  KOVRA_TRY(const auto folds, methods::integer(p, "cv_folds", 5, 2, kClassifierMaxFolds));
  return int(folds);
}

}  // namespace

KOVRA_ANALYSIS_ROWS(win_loss_classifier) {
  return {{"ml_predictor.compute",
           methods::over_selection(classifier_folds,
                                   [](const AnalysisData& d, int folds) -> Result<Json> {
                                     return win_loss_classifier(d.frame(), folds);
                                   }),
           capped_bench(R"({"cv_folds": 5})")}};
}

}  // namespace kovra::engine::analysis
