// A grid of one sizing or equity-control parameter, or of two of the same family, each point
// replayed by the production replay of its family on the full history and on the trailing segment
// ("professional.parameter_lab").
#include "analysis/parameter_lab.hpp"

#include <algorithm>
#include <cmath>
#include <kovra/equity_floor.hpp>
#include <optional>
#include <string>

#include "analysis/analysis_rows.hpp"
#include "analysis/causal_sizing.hpp"
#include "common/message_codes.hpp"
#include "common/param_choices.hpp"
#include "common/params.hpp"
#include "frame/analysis_data.hpp"
#include "frame/over_selection.hpp"
#include "frame/trade_series.hpp"
#include "kovra/equity_control_request.hpp"

namespace kovra::engine::analysis {

namespace {

using Json = nlohmann::json;

// clang-format off
constexpr LabExperiment kExperiments[] = {
    {"causal_kelly_multiplier",   LabFamily::kelly,            0.0, 10.0,    false},
    {"causal_rolling_window",     LabFamily::kelly,            1.0, 100000.0, true},
    {"fixed_fractional_risk_pct", LabFamily::fixed_fractional, 0.01, 100.0,  false},
    {"equity_ma_window",          LabFamily::equity,           1.0, 10000.0, true},
    {"equity_ma_risk_multiplier", LabFamily::equity,           0.0, 1.0,     false},
    {"loss_pause_threshold",      LabFamily::equity,           1.0, 10000.0, true},
    {"loss_pause_cooldown",       LabFamily::equity,           0.0, 10000.0, true},
};
// clang-format on

Json finite_or_null(double v) { return std::isfinite(v) ? Json(v) : Json(); }

// One replay's figures.
struct Outcome {
  // NaN marks a figure that was not computed: finite_or_null writes it as null, and the search for
  // the best point skips it.
  double final_equity = kNaN, return_pct = kNaN, max_drawdown_pct = kNaN;
  std::size_t trade_count = 0;
};

// `initial` matters for net_profit alone. A return of 30 % over a drawdown of 12 % gives 2.5 as
// calmar_like; a drawdown of 0 or NaN fails the comparison and gives NaN, so such a point cannot
// become the best. An objective of another name would fall through to the return, which is why
// lab_settings admits three names.
double objective_of(const Outcome& o, const std::string& objective, double initial) {
  if (objective == "net_profit") return o.final_equity - initial;
  if (objective == "calmar_like")
    return o.max_drawdown_pct > 0.0 ? o.return_pct / o.max_drawdown_pct : kNaN;
  return o.return_pct;
}

// A trade count of 0 is the mark of an outcome that was never filled, such as the trailing one
// when the segment is too short, and becomes an empty object instead of a row of nulls.
Json outcome_json(const Outcome& o, double initial) {
  if (o.trade_count == 0) return Json::object();
  return {{"trade_count", o.trade_count},
          {"final_equity", finite_or_null(o.final_equity)},
          {"net_profit", finite_or_null(o.final_equity - initial)},
          {"return_pct", finite_or_null(o.return_pct)},
          {"max_drawdown_pct", finite_or_null(o.max_drawdown_pct)}};
}

// A point's settings: the base with the point's values of the grid's experiments.
struct PointSettings {
  CausalSizingSettings sizing;
  LabEquityBase equity;
};

// Writes one grid value over the base settings already copied into the point. An id that matches
// no branch changes nothing, so a new entry in kExperiments also needs a branch here. The cast of
// the window relies on lab_axis having admitted whole numbers from 1 upwards.
void set_value(PointSettings& p, std::string_view id, double v) {
  if (id == "causal_kelly_multiplier") p.sizing.fraction_mult = v;
  // A window only acts on a rolling history.
  if (id == "causal_rolling_window") p.sizing.window = std::size_t(v), p.sizing.mode = "rolling";
  if (id == "fixed_fractional_risk_pct") p.sizing.risk_pct = v;
  if (id == "equity_ma_window") p.equity.ma_window = v;
  if (id == "equity_ma_risk_multiplier") p.equity.ma_risk_multiplier = v;
  if (id == "loss_pause_threshold") p.equity.loss_pause_threshold = v;
  if (id == "loss_pause_cooldown") p.equity.loss_pause_cooldown = v;
}

// The rule objects of the equity-control replay, with its own defaults for a setting not given.
Json equity_rules(const LabEquityBase& e) {
  Json rules = Json::array();
  // One given setting is enough to switch the rule on, and its partner then takes the default. A
  // grid over equity_ma_risk_multiplier with no ma_window in the base runs with a window of 20.
  if (e.ma_window || e.ma_risk_multiplier)
    rules.push_back({{"id", "pause_below_ma"},
                     {"params",
                      {{"window", std::int64_t(e.ma_window.value_or(20))},
                       {"risk_multiplier", e.ma_risk_multiplier.value_or(0.5)}}}});
  // The same pairing as above: a threshold grid without a cooldown resumes after 3, and a cooldown
  // grid without a threshold pauses after 3 losses.
  if (e.loss_pause_threshold || e.loss_pause_cooldown)
    rules.push_back({{"id", "pause_after_n_losses"},
                     {"params",
                      {{"n", std::int64_t(e.loss_pause_threshold.value_or(3))},
                       {"resume_after", std::int64_t(e.loss_pause_cooldown.value_or(3))}}}});
  return rules;
}

// The recorded results under the rules' multipliers, as an account of their own.
Outcome equity_replay(std::span<const double> profits, const LabEquityBase& e, double initial) {
  // If the multipliers cannot be had, this untouched outcome goes back: NaN figures and a trade
  // count of 0, so the point stays in the grid with a null objective.
  Outcome o;
  const auto m = compute::equity_control::rule_multipliers(profits, initial, equity_rules(e));
  if (!m) return o;
  // The peak starts at the initial balance, so a loss on the very first trade already counts as
  // drawdown.
  double equity = initial, peak = initial, worst = 0.0;
  compute::RuinStop ruin;  // the account takes no trade once it is ruined
  for (std::size_t i = 0; i < profits.size() && !ruin.ruined(); ++i) {
    // Each result is scaled by its own multiplier, then passed through the ruin stop, whose return
    // value is the equity carried on. From 1000, results of +200 and -300 at multiplier 1 and
    // without ruin give 1200 and 900: a return of -10 % and a fall of 300 from the peak of 1200,
    // 25 %.
    equity = ruin(equity + profits[i] * (*m)[i]);
    peak = std::max(peak, equity);
    if (const auto fall = compute::drawdown_fraction(peak, equity)) worst = std::max(worst, *fall);
  }
  o.trade_count = profits.size();
  o.final_equity = equity;
  o.return_pct = (equity - initial) / initial * 100.0;
  o.max_drawdown_pct = worst * 100.0;
  return o;
}

// The braces fill Outcome by position, so this order must follow the order in which its fields are
// declared.
Outcome sizing_outcome(const CausalReplay& r) {
  return {r.final_equity, r.return_pct, r.max_drawdown_pct, r.trade_count};
}

// The near-best band: objectives no lower than the best by `tolerance_pct` of its magnitude (of
// the objective's range when the best is 0).
double band_floor(const std::vector<double>& obj, double best, double tolerance_pct) {
  // The lowest finite objective matters when the best is 0, where a share of the best would give a
  // band of no width.
  double lo = best;
  for (double v : obj)
    if (std::isfinite(v)) lo = std::min(lo, v);
  // The magnitude keeps the floor below a negative best. At a tolerance of 5, a best of 20 gives
  // 19 and a best of -10 gives -10.5; a best of 0 with a lowest value of -40 gives a scale of 40
  // and a floor of -2.
  const double scale = best != 0.0 ? std::fabs(best) : best - lo;
  return best - tolerance_pct / 100.0 * scale;
}

// Every finite objective the same, to rounding: the parameter changes nothing.
bool flat_surface(const std::vector<double>& obj) {
  // The bounds start crossed, so a surface without a finite value ends with hi below lo and is not
  // called flat.
  double lo = HUGE_VAL, hi = -HUGE_VAL;
  for (double v : obj) {
    if (!std::isfinite(v)) continue;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  // The allowance is absolute for values up to 1 in size and relative above that, so rounding
  // noise on large balances does not pass for an effect.
  return hi >= lo && hi - lo <= 1e-12 * std::max(1.0, std::fabs(hi));
}

// The size of the grid-connected region of acceptable points holding the best (4-neighbours).
std::size_t best_region(const std::vector<bool>& ok, std::size_t best, std::size_t nx,
                        std::size_t ny) {
  // A flood fill from the best cell, which is counted without a test and so must itself be
  // acceptable. Cells are numbered row by row, k = y * nx + x.
  std::vector<bool> seen(ok.size(), false);
  std::vector<std::size_t> todo = {best};
  seen[best] = true;
  std::size_t size = 0;
  while (!todo.empty()) {
    const std::size_t k = todo.back();
    todo.pop_back();
    ++size;
    const std::size_t x = k % nx, y = k / nx;
    auto visit = [&](std::size_t j) {
      // A cell is marked when it is queued, not when it is taken out, so one reached from two
      // sides is counted once.
      if (ok[j] && !seen[j]) seen[j] = true, todo.push_back(j);
    };
    // The edge tests stop a step from wrapping into another row. With nx = 5, cell 5 is the start
    // of row 1, and cell 4, the end of row 0, is not its neighbour. With one parameter ny is 1 and
    // just the left and right steps remain.
    if (x > 0) visit(k - 1);
    if (x + 1 < nx) visit(k + 1);
    if (y > 0) visit(k - nx);
    if (y + 1 < ny) visit(k + nx);
  }
  return size;
}

// The percentages in the texts are rounded to whole numbers: a tolerance of 12.5 reads as 13 here,
// while the reply's tolerance_pct keeps 12.5.
std::vector<Message> method_notes(const ParameterLabSettings& s) {
  const int trailing_pct = int(std::lround(s.oos_ratio * 100));
  const int tolerance = int(std::lround(s.tolerance_pct));
  std::vector<Message> notes = {
      message(MessageCode::LabNoteReplay,
              "每个网格点都用生产环境的回放重新计算：仓位类参数用因果仓位回放，资金曲线类参数用资金"
              "曲线控制规则回放。"),
      message(MessageCode::LabNoteTrailing,
              "历史后段取最后 " + std::to_string(trailing_pct) +
                  "% 的交易单独回放，从初始资金重新开始，因果仓位重新预热。",
              {{"pct", trailing_pct}}),
      message(MessageCode::LabNoteBand,
              "近优区域：全历史目标值不低于最优值减去 |最优值| × " + std::to_string(tolerance) +
                  "% 的网格点（最优值为 0 时按目标值的极差计）。",
              {{"pct", tolerance}}),
      message(
          MessageCode::LabNoteSurface,
          "曲面分类：有效网格点少于 3 个为无法识别；全部网格点都在近优区域内为稳定；最优点没有相邻"
          "网格点在近优区域内为尖峰；否则为平台。"),
      message(MessageCode::LabNoteCalmar,
              "Calmar-like = 回放收益率 % ÷ 回放最大回撤 %，没有回撤时不计算。")};
  // Either axis can hold the rolling window, and set_value then forces the rolling mode whatever
  // the base says, so the reader is told.
  if (s.primary.experiment->id == "causal_rolling_window" ||
      (s.secondary && s.secondary->experiment->id == "causal_rolling_window"))
    notes.push_back(message(MessageCode::LabNoteRollingMode,
                            "滚动窗口只作用于滚动历史，所以该实验按滚动模式回放。"));
  return notes;
}

}  // namespace

// The pointer leads into the constant table and stays valid for the whole run, so settings can
// keep it and two axes can be compared by pointer.
const LabExperiment* lab_experiment(std::string_view id) {
  for (const LabExperiment& e : kExperiments)
    if (e.id == id) return &e;
  return nullptr;
}

// Builds the settings of the grid points, replays them, picks the best by the full-history
// objective and classifies the surface around it. The primary axis must have its experiment set. A
// grid that cannot be judged returns early with available = false and a reason, not an error.
Json parameter_lab(const store::TradeFrame& f, const ParameterLabSettings& s) {
  const std::size_t n = f.size();
  const bool two = s.secondary.has_value();
  const LabFamily family = s.primary.experiment->family;
  // The equity family starts from this balance too, although it is stored with the sizing
  // settings.
  const double initial = s.sizing.initial_balance;
  const std::vector<Message> notes = method_notes(s);
  std::vector<Message> limits = {
      message(MessageCode::LabLimitSelection,
              "网格在同一段历史上挑选最优点，本身就有过拟合的风险；请看近优区域是否连续，而不是只看"
              "最优点。"),
      message(MessageCode::LabLimitTrailing, "历史后段是单独回放的，不是完整的前推检验。")};
  // Filled before the checks below, so a refused grid still carries its settings, notes and
  // limitations.
  Json out = {{"experiment", s.primary.experiment->id},
              {"secondary_experiment", two ? Json(s.secondary->experiment->id) : Json()},
              {"dimensions", two ? 2 : 1},
              {"objective_name", s.objective},
              {"tolerance_pct", s.tolerance_pct},
              {"oos_ratio", s.oos_ratio},
              {"method_notes", message_texts(notes)},
              {"method_note_codes", message_codes(notes)},
              {"limitations", message_texts(limits)},
              {"limitation_codes", message_codes(limits)}};
  // The family picks one replay for the whole grid, so a point with settings from two families
  // would have one of them ignored.
  if (two && s.secondary->experiment->family != family) {
    out["available"] = false;
    out["unavailable_reason"] = "experiments_not_one_family";
    return out;
  }
  // The recorded results in close order; the trailing segment is the last `oos_ratio` share.
  const std::optional<CausalHistory> history =
      family == LabFamily::equity ? std::nullopt
                                  : std::optional(causal_history(f, s.sizing.fallback_sl_pips));
  // The equity family replays the recorded results; the sizing families read the history.
  std::vector<double> profits;
  // Here the non-finite results are dropped before the split. The sizing families keep their rows
  // in the history, so the two paths count the trailing share on different totals.
  if (!history) {
    profits.reserve(n);
    for (double v : f.profit_net)
      if (std::isfinite(v)) profits.push_back(v);
  }
  const std::size_t finite = history ? history->finite.size() : profits.size();
  const std::size_t rows = history ? n : profits.size();
  // The share is rounded down: 103 rows at 0.3 give 30 trailing rows, and the segment begins at
  // row 73.
  const auto oos = std::size_t(std::floor(double(rows) * s.oos_ratio));
  // Unsigned arithmetic: a ratio above 1 would wrap this around, so the ratio has to stay below 1.
  const std::size_t begin = rows - oos;
  // finite_at is read as a running count, so a difference gives the finite trades of a stretch.
  // With 95 at the end and 68 at the start of the segment, 27 remain.
  const std::size_t oos_finite = history ? history->finite_at[n] - history->finite_at[begin] : oos;
  out["data_quality"] = {{"trade_count", n},
                         {"finite_count", finite},
                         {"nonfinite_excluded", n - finite},
                         {"is_count", rows - oos},
                         {"oos_count", oos}};
  // The reason tells a short selection from a spoiled one: 3 trades in all give the first text, 10
  // trades with 3 finite results give the second.
  if (finite < 4) {
    out["available"] = false;
    out["unavailable_reason"] =
        n < 4 ? "at_least_four_trades_required" : "at_least_four_finite_trades_required";
    return out;
  }
  // Twelve finite results at 0.3 give 3 trailing ones, too few; fourteen give 4, which is enough.
  // The full-history part of the reply goes ahead either way.
  const bool trailing = oos_finite >= 4;
  if (!trailing) {
    limits.push_back(message(MessageCode::LabLimitShortTrailing,
                             "历史后段不足 4 笔有效交易，后段目标值不计算。"));
    // The reply already holds texts made from the shorter list, so both fields are written again.
    out["limitations"] = message_texts(limits);
    out["limitation_codes"] = message_codes(limits);
  }

  const std::vector<double>& xs = s.primary.values;
  // A grid of one parameter becomes a single row, so the same loops serve both cases. The NaN is a
  // filler that is neither applied to a point nor written out.
  const std::vector<double> ys = two ? s.secondary->values : std::vector<double>{kNaN};
  const std::size_t nx = xs.size(), ny = ys.size();
  std::vector<double> obj(nx * ny, kNaN);
  std::vector<PointSettings> grid;
  grid.reserve(nx * ny);
  for (std::size_t yi = 0; yi < ny; ++yi) {
    for (std::size_t xi = 0; xi < nx; ++xi) {
      // Each point starts from a fresh copy of the base, so a value set for one point cannot leak
      // into the next.
      PointSettings& p = grid.emplace_back(PointSettings{s.sizing, s.equity});
      // The family of the grid decides the sizing model, over whatever model the base settings
      // name.
      if (family == LabFamily::fixed_fractional) p.sizing.model = "fixed_fractional";
      if (family == LabFamily::kelly) p.sizing.model = "kelly";
      set_value(p, s.primary.experiment->id, xs[xi]);
      // Set after the primary value; lab_settings refuses the same experiment twice, so it does
      // not overwrite that value.
      if (two) set_value(p, s.secondary->experiment->id, ys[yi]);
    }
  }
  // The sizing replays of every point, full history and trailing segment, share one walk.
  std::vector<CausalReplay> replays;
  if (history) {
    std::vector<CausalRun> runs;
    for (const PointSettings& p : grid) {
      // The run points at settings inside `grid`, so the grid must not grow or be moved from here
      // until the replays are done.
      runs.push_back({&p.sizing, 0});
      // The trailing run follows directly behind the full run of the same point, and the reading
      // loop below depends on this order.
      if (trailing) runs.push_back({&p.sizing, begin});
    }
    replays = replay_causal_all(*history, runs);
  }
  // Step between points in the replay list: with a trailing segment, point 3 has its full replay
  // at 6 and its trailing one at 7.
  const std::size_t per_point = trailing ? 2 : 1;
  Json points = Json::array();
  for (std::size_t yi = 0; yi < ny; ++yi) {
    for (std::size_t xi = 0; xi < nx; ++xi) {
      const std::size_t k = yi * nx + xi;
      const PointSettings& p = grid[k];
      // `late` keeps its empty state when there is no trailing segment and comes out as an empty
      // object.
      Outcome full, late;
      if (history) {
        full = sizing_outcome(replays[k * per_point]);
        if (trailing) late = sizing_outcome(replays[k * per_point + 1]);
      } else {
        full = equity_replay(profits, p.equity, initial);
        // The subspan starts at `begin`, which counts finite results in this family, and the
        // replay starts again from the initial balance with no carry-over from the earlier trades.
        if (trailing)
          late = equity_replay(std::span<const double>(profits).subspan(begin), p.equity, initial);
      }
      const double o = objective_of(full, s.objective, initial);
      // Reported beside the full objective but without a part in choosing the best point or in the
      // classification.
      const double lo = trailing ? objective_of(late, s.objective, initial) : kNaN;
      obj[yi * nx + xi] = o;
      Json point = {{"x", xs[xi]},
                    {"objective", finite_or_null(o)},
                    {"oos_objective", finite_or_null(lo)},
                    {"full", outcome_json(full, initial)},
                    {"oos", outcome_json(late, initial)}};
      if (two) point["y"] = ys[yi];
      points.push_back(std::move(point));
    }
  }
  // The best point on the full history; ties go to the first in grid order.
  std::size_t best = obj.size(), counted = 0;
  for (std::size_t k = 0; k < obj.size(); ++k) {
    if (!std::isfinite(obj[k])) continue;
    ++counted;
    // The strict comparison keeps the earlier point on a tie; grid order runs through the x values
    // first, then y.
    if (best == obj.size() || obj[k] > obj[best]) best = k;
  }
  // With no finite objective these starting values stand: an unidentifiable shape and an empty
  // region.
  std::vector<bool> ok(obj.size(), false);
  std::string shape = "unidentifiable";
  Json accepted = Json::array();
  if (best < obj.size()) {
    const double floor = band_floor(obj, obj[best], s.tolerance_pct);
    std::size_t inside = 0;
    for (std::size_t k = 0; k < obj.size(); ++k) {
      // The finite test is needed beside the floor: a positive infinity would pass the floor
      // although the search for the best has skipped it.
      ok[k] = std::isfinite(obj[k]) && obj[k] >= floor;
      if (!ok[k]) continue;
      ++inside;
      // The index is taken apart again as it was built: with 5 x values, k = 13 is x index 3 and y
      // index 2.
      if (two)
        accepted.push_back({{"x", xs[k % nx]}, {"y", ys[k / nx]}});
      else
        accepted.push_back(xs[k]);
    }
    // Fewer than three finite points leave the shape unidentifiable. "stable" compares with the
    // finite points, so failed points do not prevent it. For the rest only the region touching the
    // best counts: near-best points elsewhere do not save an isolated best from "spiky".
    if (counted >= 3) {
      // A parameter that moves nothing has no effect to judge: not a stable one.
      if (flat_surface(obj))
        shape = "unidentifiable";
      else if (inside == counted)
        shape = "stable";
      else
        shape = best_region(ok, best, nx, ny) == 1 ? "spiky" : "plateau";
    }
  }
  out["available"] = true;
  out["classification"] = shape;
  out["points"] = std::move(points);
  out["x_values"] = xs;
  const bool found = best < obj.size();
  // The reply has two layouts: matrix, best and acceptable_region for two parameters, best_value,
  // best_objective and acceptable_values for one.
  if (two) {
    Json matrix = Json::array();
    for (std::size_t yi = 0; yi < ny; ++yi) {
      Json row = Json::array();
      // One row per y value and one column per x value, with null where the objective is not
      // finite.
      for (std::size_t xi = 0; xi < nx; ++xi) row.push_back(finite_or_null(obj[yi * nx + xi]));
      matrix.push_back(std::move(row));
    }
    out["y_values"] = ys;
    out["matrix"] = std::move(matrix);
    out["best"] =
        found ? Json{{"x", xs[best % nx]}, {"y", ys[best / nx]}, {"objective", obj[best]}} : Json();
    out["acceptable_region"] = std::move(accepted);
  } else {
    out["best_value"] = found ? Json(xs[best]) : Json();
    out["best_objective"] = found ? Json(obj[best]) : Json();
    out["acceptable_values"] = std::move(accepted);
  }
  return out;
}

namespace {

// One grid axis: a known experiment and its values, each finite, in the experiment's range and
// whole where the experiment counts.
Result<analysis::LabAxis> lab_axis(const Json& p, const char* id_key, const char* values_key) {
  KOVRA_TRY(const std::string id, methods::required_text(p, id_key));
  analysis::LabAxis axis;
  axis.experiment = analysis::lab_experiment(id);
  if (axis.experiment == nullptr)
    return invalid_params(std::string(id_key) + " is not one of the offered experiments: " + id);
  const auto it = p.find(values_key);
  if (it == p.end() || !it->is_array() || it->empty())
    return invalid_params(std::string(values_key) + " must be a non-empty list of numbers");
  if (it->size() > analysis::kMaxLabAxisValues)
    return invalid_params(std::string(values_key) + " holds at most " +
                          std::to_string(analysis::kMaxLabAxisValues) + " values");
  const analysis::LabExperiment& e = *axis.experiment;
  for (const Json& v : *it) {
    // Anything that is not a number becomes NaN, and the negated range test below refuses it; the
    // form x < low || x > high would let NaN through.
    const double x = v.is_number() ? v.get<double>() : analysis::kNaN;
    if (!(x >= e.low && x <= e.high) || (e.whole && x != std::floor(x)))
      return invalid_params(std::string(values_key) + " of " + id + " must be " +
                            (e.whole ? "whole numbers" : "numbers") + " between " +
                            std::to_string(e.low) + " and " + std::to_string(e.high));
    // The caller's order is kept, unsorted and with repeats. best_region takes neighbours from
    // list positions, so the order of the list affects "spiky" and "plateau".
    axis.values.push_back(x);
  }
  return axis;
}

// An equity-control setting of the base parameters; none when absent or null.
Result<std::optional<double>> base_setting(const Json& base, const char* key, double low,
                                           double high, bool whole) {
  const auto it = base.find(key);
  // Absent stays distinct from any number, because in equity_rules a given value switches its rule
  // on.
  if (it == base.end() || it->is_null()) return std::optional<double>();
  if (whole) {
    KOVRA_TRY(const auto v, methods::integer(base, key, 0, std::int64_t(low), std::int64_t(high)));
    return std::optional<double>(double(v));
  }
  KOVRA_TRY(const double v, methods::number(base, key, 0.0, low, high));
  return std::optional<double>(v);
}

Result<analysis::ParameterLabSettings> lab_settings(const Json& p) {
  analysis::ParameterLabSettings s;
  KOVRA_TRY(s.primary, lab_axis(p, "experiment", "values"));
  KOVRA_TRY(const auto second, methods::optional_text(p, "secondary_experiment"));
  const auto second_values = p.find("secondary_values");
  // A second experiment needs its own list of values, and a list without an experiment is refused
  // rather than ignored; a null list counts as absent.
  if (second) {
    KOVRA_TRY(auto axis, lab_axis(p, "secondary_experiment", "secondary_values"));
    if (axis.experiment == s.primary.experiment)
      return invalid_params("secondary_experiment must differ from experiment");
    s.secondary = std::move(axis);
  } else if (second_values != p.end() && !second_values->is_null()) {
    return invalid_params("secondary_values needs a secondary_experiment");
  }
  // Both axes can be within their own bound and still be too much together: 20 by 5 gives 100 and
  // passes, 20 by 6 gives 120 and is refused.
  const std::size_t points =
      s.primary.values.size() * (s.secondary ? s.secondary->values.size() : 1);
  if (points > analysis::kMaxLabPoints)
    return invalid_params("the grid holds at most " + std::to_string(analysis::kMaxLabPoints) +
                          " points");
  const auto b = p.find("base_params");
  // Missing or null base_params count as an empty object, so the base settings fall back to their
  // defaults.
  const Json base = b == p.end() || b->is_null() ? Json::object() : *b;
  if (!base.is_object()) return invalid_params("base_params must be an object");
  KOVRA_TRY(s.sizing, causal_sizing_settings(base));
  // These four ranges repeat those of the matching experiments in kExperiments; change them
  // together.
  KOVRA_TRY(s.equity.ma_window, base_setting(base, "ma_window", 1, 10000, true));
  KOVRA_TRY(s.equity.ma_risk_multiplier, base_setting(base, "ma_risk_multiplier", 0, 1, false));
  KOVRA_TRY(s.equity.loss_pause_threshold,
            base_setting(base, "loss_pause_threshold", 1, 10000, true));
  KOVRA_TRY(s.equity.loss_pause_cooldown,
            base_setting(base, "loss_pause_cooldown", 0, 10000, true));
  KOVRA_TRY(s.objective, methods::one_of(p, "objective", "return_pct",
                                         {"return_pct", "net_profit", "calmar_like"}));
  KOVRA_TRY(s.tolerance_pct, methods::number(p, "tolerance_pct", s.tolerance_pct, 0.0, 100.0));
  KOVRA_TRY(s.oos_ratio, methods::open_unit(p, "oos_ratio", s.oos_ratio));
  return s;
}

Result<Json> parameter_lab_of_selection(const analysis::AnalysisData& data,
                                        analysis::ParameterLabSettings s) {
  // The selection's balance replaces any balance the caller's base settings brought, which is why
  // the settings are taken by value.
  s.sizing.initial_balance = data.initial_balance;
  return analysis::parameter_lab(data.frame(), s);
}

}  // namespace

// lab_settings turns the parameters into settings, and parameter_lab_of_selection runs them on the
// selection. The two sample requests take the two replay paths: 25 kelly points and 30 equity
// points.
KOVRA_ANALYSIS_ROWS_AT(parameter_lab, professional, 3) {
  return {
      {"professional.parameter_lab",
       methods::over_selection(lab_settings, parameter_lab_of_selection),
       capped_bench(
           R"({"experiment": "causal_kelly_multiplier", "values": [0.25, 0.5, 0.75, 1, 1.25], "secondary_experiment": "causal_rolling_window", "secondary_values": [20, 40, 60, 100, 150], "base_params": {"mode": "rolling", "min_history": 10, "window": 100, "fraction_mult": 0.5}, "objective": "return_pct", "tolerance_pct": 5.0, "oos_ratio": 0.3})",
           R"({"experiment": "equity_ma_window", "values": [5, 10, 20, 30, 50, 100], "secondary_experiment": "equity_ma_risk_multiplier", "secondary_values": [0, 0.25, 0.5, 0.75, 1], "base_params": {"ma_window": 20, "ma_risk_multiplier": 0.5}, "objective": "return_pct", "tolerance_pct": 5.0, "oos_ratio": 0.3})")},
  };
}

}  // namespace kovra::engine::analysis
