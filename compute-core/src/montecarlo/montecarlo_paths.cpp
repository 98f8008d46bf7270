// Every figure is gathered in one walk over the path's points: no per-path working lists, so a
// path costs only its arithmetic.
#include "montecarlo/montecarlo_paths.hpp"

#include <algorithm>
#include <cmath>

#include "kovra/equity_floor.hpp"

namespace kovra::compute::montecarlo {
namespace {

// The running figures of the points seen so far. A drawdown is measured once per stretch between
// two highs, at its lowest point: below one peak the distance to it (and its share of it) is
// largest where the equity is lowest, so no point needs its own division. With kMayBeNaN false the
// caller knows every point is finite: the lowest point of a stretch is then its running minimum,
// found without a branch, and no NaN needs tracking; the figures are the same.
template <bool kMayBeNaN>
class PointWalk {
 public:
  PointWalk(double e0, std::size_t m) : m_(m) {
    min_ = max_ = peak_ = seg_min_ = low_ = e0;
    point_nan_ = dd_nan_ = std::isnan(e0);
  }

  void next(double v, std::size_t k) {
    if (v >= peak_) {  // a high (an equal value ends the drawdown too)
      close_stretch();
      if (under_) longest_rec_ = std::max(longest_rec_, k - low_idx_);
      if (v > max_) max_ = v;
      peak_ = seg_min_ = low_ = v;
      under_ = false;
      run_ = 1;
      low_idx_ = k;
      return;
    }
    // Below the peak, or NaN.
    if constexpr (kMayBeNaN) {
      if (!under_ || v <= low_) {
        low_ = v;
        low_idx_ = k;
      }
    } else {
      low_idx_ = v <= seg_min_ ? k : low_idx_;
    }
    longest_dd_ = std::max(longest_dd_, run_);
    ++run_;
    under_ = true;
    if (v < seg_min_) seg_min_ = v;
    if (v < min_) min_ = v;
    if constexpr (kMayBeNaN) {
      if (std::isnan(v)) point_nan_ = dd_nan_ = true;
    }
  }

  PathFigures finish(double last) {
    close_stretch();
    if (under_) longest_rec_ = std::max(longest_rec_, (m_ - 1) - low_idx_);
    const double nan = std::nan("");
    PathFigures f;
    f.final_equity = last;
    f.min_equity = point_nan_ ? nan : min_;
    f.max_equity = point_nan_ ? nan : max_;
    f.max_dd_abs = dd_nan_ ? nan : dd_abs_;
    f.max_dd_pct = dd_nan_ ? nan : 100.0 * dd_rel_;
    f.dd_duration = static_cast<double>(longest_dd_);
    f.recovery_duration = static_cast<double>(longest_rec_);
    return f;
  }

 private:
  void close_stretch() {
    // An infinite peak has a NaN distance to itself.
    const double d = peak_ - seg_min_;
    const double rel = d / (peak_ > 0.0 ? peak_ : 1.0);
    if (kMayBeNaN && (std::isnan(peak_ - peak_) || std::isnan(d) || std::isnan(rel))) {
      dd_nan_ = true;
      return;
    }
    if (d > dd_abs_) dd_abs_ = d;
    if (rel > dd_rel_) dd_rel_ = rel;
  }

  std::size_t m_;
  double min_ = 0, max_ = 0;
  bool point_nan_ = false, dd_nan_ = false;
  // The largest drawdowns start below any real one, so the first stretch sets them.
  double dd_abs_ = -INFINITY, dd_rel_ = -INFINITY;
  double peak_ = 0, seg_min_ = 0, low_ = 0;
  bool under_ = false;
  std::size_t run_ = 1, longest_dd_ = 0, longest_rec_ = 0, low_idx_ = 0;
};

// Every index k·step of a curve of m points, then the last point unless its value was taken.
class CurveThinner {
 public:
  CurveThinner(std::vector<double>* out, std::size_t m, std::int64_t curve_points) : out_(out) {
    if (out_ == nullptr) return;
    out_->clear();
    if (static_cast<std::int64_t>(m) > curve_points) {
      step_ = static_cast<std::size_t>(
          std::ceil(static_cast<double>(m) / static_cast<double>(curve_points)));
    }
    out_->reserve(step_ == 1 ? m : m / step_ + 2);
  }
  void add(std::size_t k, double v) {
    if (out_ != nullptr && k % step_ == 0) out_->push_back(v);
  }
  void finish(double last) {
    if (out_ == nullptr || step_ == 1) return;
    if (!(out_->back() == last)) out_->push_back(last);
  }

 private:
  std::vector<double>* out_;
  std::size_t step_ = 1;
};

double r_multiple(double x, double typical_loss) {
  double r = x / std::max(typical_loss, 1e-9);
  if (r < -20.0) r = -20.0;
  if (r > 20.0) r = 20.0;
  return r;
}

template <bool kMayBeNaN, class Equity>
PathFigures walk_points(const PathSettings& s, std::size_t trades, std::vector<double>* curve,
                        Equity&& equity_after) {
  const std::size_t m = trades + 1;
  PointWalk<kMayBeNaN> w(s.ib, m);
  double e = s.ib;
  if (curve == nullptr) {  // most paths: nothing but the figures
    for (std::size_t j = 0; j < trades; ++j) {
      e = equity_after(j);
      w.next(e, j + 1);
    }
    return w.finish(e);
  }
  CurveThinner thin(curve, m, s.curve_points);
  thin.add(0, s.ib);
  for (std::size_t j = 0; j < trades; ++j) {
    e = equity_after(j);
    w.next(e, j + 1);
    thin.add(j + 1, e);
  }
  thin.finish(e);
  return w.finish(e);
}

template <class Equity>
PathFigures walk(const PathSettings& s, std::size_t trades, std::vector<double>* curve,
                 Equity&& equity_after) {
  if (s.finite_points) return walk_points<false>(s, trades, curve, equity_after);
  return walk_points<true>(s, trades, curve, equity_after);
}

}  // namespace

bool points_stay_finite(const PathSettings& s, std::span<const double> profits) {
  // Far below the largest double, so no sum of this many terms or difference of two reaches it.
  constexpr double kReach = 1e300;
  if (!std::isfinite(s.ib)) return false;
  double reach = std::fabs(s.ib);
  for (double p : profits) {
    if (!std::isfinite(p)) return false;
    if (s.sizing == Sizing::FixedLot) reach += std::fabs(p);
  }
  if (s.sizing == Sizing::FixedRisk) {
    // Each step moves by at most 20 R of the start's risk.
    if (!std::isfinite(s.typical_loss) || !std::isfinite(s.risk)) return false;
    reach += static_cast<double>(profits.size()) * 20.0 * std::fabs(s.risk * s.ib);
  }
  // Compounded equity is held within [0, a finite value] step by step.
  return reach <= kReach;
}

Sizing sizing_of(std::string_view mode) {
  if (mode == "fixed_lot") return Sizing::FixedLot;
  if (mode == "fixed_risk") return Sizing::FixedRisk;
  return Sizing::Compound;
}

PathFigures simulate_path(const PathSettings& s, std::span<const double> profits,
                          std::span<const std::uint32_t> order, std::vector<double>* curve) {
  const std::size_t trades = order.size();
  double cum = 0.0;
  // A path that falls to zero or below is ruined there and stays at 0, as a compounded one does.
  RuinStop stop;
  switch (s.sizing) {
    case Sizing::FixedLot:
      return walk(s, trades, curve, [&](std::size_t j) {
        cum += profits[order[j]];
        return stop(cum + s.ib);
      });
    case Sizing::FixedRisk: {
      const double unit = s.risk * s.ib;
      return walk(s, trades, curve, [&](std::size_t j) {
        cum += r_multiple(profits[order[j]], s.typical_loss) * unit;
        return stop(cum + s.ib);
      });
    }
    case Sizing::Compound:
      break;
  }
  double q = s.ib;
  bool ruined = false;
  return walk(s, trades, curve, [&](std::size_t j) {
    if (ruined) return 0.0;
    const double g = r_multiple(profits[order[j]], s.typical_loss) * s.risk + 1.0;
    if (g <= 0.0) {
      ruined = true;
      q = 0.0;
      return 0.0;
    }
    q *= g;
    if (!std::isfinite(q)) {
      ruined = true;
      q = 0.0;
    }
    return std::max(q, 0.0);
  });
}

}  // namespace kovra::compute::montecarlo
