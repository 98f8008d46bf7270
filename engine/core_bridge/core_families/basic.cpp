// The basic metrics over a selection, typed from the frame or through the series it writes.
#include <array>
#include <future>

#include "common/time_text.hpp"
#include "core_bridge/core_family_parts.hpp"
#include "core_bridge/core_requests.hpp"
#include "core_bridge/core_series.hpp"

namespace kovra::engine::analysis {

namespace {

using namespace compute;

void series(Json& p, std::string_view, const AnalysisData& d, const Json&) {
  const store::TradeFrame& f = d.frame();
  // The series are independent; on a large selection they are built side by side.
  const auto policy = f.size() > 20000 ? std::launch::async : std::launch::deferred;
  auto open_times = std::async(policy, [&d, &f] { return time_texts(d, f.open_time); });
  auto numeric = std::async(policy, [&d] {
    return std::array<Json, 3>{profit_series(d), duration_series(d), r_multiple_series(d)};
  });
  // The events write their own close times so that they need not wait for the list below.
  const bool with_events = sends_events(d);
  auto events = std::async(policy, [&f, with_events] {
    Json::array_t out;
    if (!with_events) return out;
    out.reserve(f.size());
    for (std::size_t i = 0; i < f.size(); ++i) {
      Json::object_t e;
      e.emplace("account_id", f.account_of(i));
      e.emplace("amount", f.profit_net[i]);
      e.emplace("ticket", std::string(f.ticket(i)));
      e.emplace("time", format_utc(f.close_time[i]));
      out.emplace_back(std::move(e));
    }
    return out;
  });
  Json close_times = time_texts(d, f.close_time);
  if (with_events) {
    p["trade_events"] = Json(events.get());
    if (!d.cash_flows.empty()) {
      Json flows = Json::array();
      for (const auto& c : d.cash_flows) {
        flows.push_back({{"time", format_utc(c.time)}, {"amount", c.amount}});
      }
      p["cash_flow_events"] = std::move(flows);
    }
  }
  p["close_times"] = std::move(close_times);
  p["open_times"] = open_times.get();
  auto [profits, durations, r_multiples] = numeric.get();
  p["profits"] = std::move(profits);
  p["duration_secs"] = std::move(durations);
  p["r_multiples"] = std::move(r_multiples);
  if (Json reports = report_summaries(d); !reports.empty()) p["report_summaries"] = reports;
}

// The basic metrics take no settings of their own.
Outcome run(std::string_view, const AnalysisData& d, const Json& caller, const Json&) {
  if (!selection_only(caller)) return std::nullopt;
  return basic::compute_metrics(basic_request(d));
}

}  // namespace

KOVRA_CORE_FAMILY_ROWS(basic, {"basic.compute_metrics", series, run})

}  // namespace kovra::engine::analysis
