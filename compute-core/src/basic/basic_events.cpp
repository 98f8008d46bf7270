// Trade and cash-flow event lists and the imported report summaries of "basic.compute_metrics".
#include <algorithm>
#include <cmath>

#include "basic_inputs.hpp"
#include "kovra/format.hpp"
#include "kovra/parallel.hpp"
#include "kovra/text.hpp"
#include "kovra/timestamps.hpp"

namespace kovra::compute::basic {
namespace {

// Turns the event lists of a request into columns, checks them, and lays views over them for the
// computation. On the JSON road decode_event fills one row per event and check_event tests the
// values later, with a step count telling how far a faulty event was read; typed columns arrive
// ready and are only checked. Both roads meet in build_inputs, which orders each list through
// Timeline::less and draws report figures from the summaries. Inputs points into the request and
// into itself, so the request must outlive it and a copy would still point into the old one.
constexpr double kMaxMagnitude = 1e100;
constexpr std::size_t kMaxEventMembers = 5;
constexpr std::size_t kMaxEventText = 256;
constexpr std::size_t kMaxSummaries = 3;
constexpr std::size_t kMaxNodes = 4096;
constexpr std::size_t kMaxDepth = 6;
constexpr std::size_t kMaxSummaryText = 4096;
constexpr std::size_t kMaxSummaryArray = 2048;
constexpr std::size_t kMaxSummaryMembers = 512;
constexpr std::size_t kMaxSummaryKey = 128;
constexpr std::string_view kSummaries = "report_summaries";

ComputeError event_error(std::string_view tmpl, std::string_view name, std::size_t i) {
  return invalid_params_owned(fill_template(tmpl, {name, uint_text(i)}));
}

bool is_event_key(std::string_view k) {
  return k == "time" || k == "kind" || k == "amount" || k == "ticket" || k == "account_id";
}

// A text member of an event: absent reads as empty.
Check decode_event_text(const Json& event, std::string_view key, std::string_view name,
                        std::size_t index, std::string& out) {
  const Json* v = find_member(event, key);
  if (v == nullptr) return std::nullopt;
  if (!v->is_string()) {
    return invalid_params_owned(
        fill_template("{}[{}].{} 必须是字符串", {name, uint_text(index), key}));
  }
  out = v->get_ref<const std::string&>();
  return std::nullopt;
}

Check check_event_text(const std::string& s, std::string_view key, std::string_view name,
                       std::size_t index) {
  if (s.size() <= kMaxEventText) return std::nullopt;
  return invalid_params_owned(fill_template(
      "{}[{}].{} 最多允许 {} 字节", {name, uint_text(index), key, uint_text(kMaxEventText)}));
}

// Reads event `i` as the last row of `ev`; `steps` counts the checks its members read so far
// allow.
Check decode_event(const Json& e, std::string_view name, std::string_view kind, std::size_t i,
                   JsonEvents& ev, std::size_t& steps) {
  steps = 0;
  // One placeholder goes into each column before anything can fail, so the columns stay equally
  // long and a faulty event still has a row that check_event can index.
  ev.time.emplace_back();
  ev.seconds.push_back(kBadTime);
  ev.amount.push_back(0.0);
  ev.kind.emplace_back();
  ev.ticket.emplace_back();
  ev.account_id.emplace_back();
  if (!e.is_object()) return event_error("{}[{}] 必须是对象", name, i);
  if (e.size() > kMaxEventMembers) return event_error("{}[{}] 最多允许 5 个字段", name, i);
  for (const auto& [key, value] : e.items()) {  // ascending byte order of the keys
    if (!is_event_key(key)) {
      return invalid_params_owned(
          fill_template("{}[{}] 包含不支持的字段 {}", {name, uint_text(i), key}));
    }
  }
  const Json* time = find_member(e, "time");
  if (time == nullptr || !time->is_string()) {
    return event_error("{}[{}].time 必须是时间字符串", name, i);
  }
  const std::string& text = time->get_ref<const std::string&>();
  ev.time.back() = text;
  // An overlong text is not parsed: the row keeps kBadTime, and check_event reports the failure in
  // its turn rather than this function as a decoding fault.
  if (text.size() <= kMaxTimestampBytes) {
    ev.seconds.back() = timestamp_epoch_seconds(text).value_or(kBadTime);
  }
  // Raised only once the member has been stored. An amount that is no number stops the event at 1,
  // so its time can still be checked and a bad time reported ahead of the amount.
  steps = 1;
  const Json* amount = find_member(e, "amount");
  std::optional<double> a = amount == nullptr ? std::nullopt : value_as_f64(*amount);
  if (!a) return event_error("{}[{}].amount 必须是数字", name, i);
  ev.amount.back() = *a;
  steps = 2;
  if (const Json* k = find_member(e, "kind")) {
    if (!k->is_string()) return event_error("{}[{}].kind 必须是字符串", name, i);
    ev.kind.back() = k->get_ref<const std::string&>();
  } else {
    // A missing kind takes the list's own and so passes the comparison in check_event; a differing
    // one is stored as sent and refused there.
    ev.kind.back() = std::string(kind);
  }
  steps = 3;
  if (auto err = decode_event_text(e, "ticket", name, i, ev.ticket.back())) return err;
  steps = 4;
  if (auto err = decode_event_text(e, "account_id", name, i, ev.account_id.back())) return err;
  steps = kEventSteps;
  return std::nullopt;
}

Check check_event_amount(double amount, std::string_view name, std::size_t i) {
  if (std::isfinite(amount) && std::fabs(amount) <= kMaxMagnitude) return std::nullopt;
  return event_error("{}[{}].amount 必须是有限数字", name, i);
}

// The first `steps` checks of event `i`.
Check check_event(const JsonEvents& ev, std::string_view name, std::string_view kind, std::size_t i,
                  std::size_t steps) {
  // The dereference needs validate_timestamp_text to refuse every text that decoding left at
  // kBadTime, overlong ones included; the two must stay in agreement.
  if (steps >= 1 && ev.seconds[i] == kBadTime) {
    return *validate_timestamp_text(fill_template("{}[{}].time", {name, uint_text(i)}), ev.time[i]);
  }
  if (steps >= 2) {
    if (auto err = check_event_amount(ev.amount[i], name, i)) return err;
  }
  if (steps >= 3 && ev.kind[i] != kind) {
    return invalid_params_owned(fill_template("{}[{}].kind 必须是 {}", {name, uint_text(i), kind}));
  }
  if (steps >= 4) {
    if (auto err = check_event_text(ev.ticket[i], "ticket", name, i)) return err;
  }
  if (steps >= 5) {
    if (auto err = check_event_text(ev.account_id[i], "account_id", name, i)) return err;
  }
  return std::nullopt;
}

ComputeError summary_error(std::string_view tmpl, std::size_t limit) {
  return invalid_params_owned(fill_template(tmpl, {kSummaries, uint_text(limit)}));
}

// Walks a value depth first and stops at the first breach. The counter is shared by reference
// through the whole recursion, so it bounds the total number of values visited, while the size
// limits below act on one string, array or object at a time.
Check validate_report_json(const Json& value, std::size_t depth, std::size_t& counter) {
  if (counter < SIZE_MAX) ++counter;
  if (counter > kMaxNodes) return summary_error("{} 结构过大，最多允许 {} 个节点", kMaxNodes);
  // The summary itself is depth 0. An object at depth 6 passes when empty, but its first member
  // would be depth 7 and is refused, even if it is a plain number.
  if (depth == kMaxDepth + 1) return summary_error("{} 嵌套最多允许 {} 层", kMaxDepth);
  switch (value.type()) {
    case Json::value_t::number_float:
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: {
      auto x = value_as_f64(value);
      if (!x) return invalid_params_owned(fill_template("{} 包含无法解析的数字", {kSummaries}));
      if (!std::isfinite(*x) || std::fabs(*x) > kMaxMagnitude) {
        return invalid_params_owned(fill_template("{} 包含越界数字", {kSummaries}));
      }
      return std::nullopt;
    }
    case Json::value_t::string:
      if (value.get_ref<const std::string&>().size() > kMaxSummaryText) {
        return summary_error("{} 单个字符串最多允许 {} 字节", kMaxSummaryText);
      }
      return std::nullopt;
    case Json::value_t::array:
      if (value.size() > kMaxSummaryArray) {
        return summary_error("{} 单个数组最多允许 {} 项", kMaxSummaryArray);
      }
      for (const Json& e : value) {
        if (auto err = validate_report_json(e, depth + 1, counter)) return err;
      }
      return std::nullopt;
    case Json::value_t::object:
      if (value.size() > kMaxSummaryMembers) {
        return summary_error("{} 单个对象最多允许 {} 个字段", kMaxSummaryMembers);
      }
      for (const auto& [key, member] : value.items()) {
        if (key.size() > kMaxSummaryKey)
          return summary_error("{} 字段名最多允许 {} 字节", kMaxSummaryKey);
        if (auto err = validate_report_json(member, depth + 1, counter)) return err;
      }
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

// A member of the wrong type reads as absent, so the report facts fall back to their defaults and
// do not fail the request.
const Json* text_member(const Json& obj, std::string_view key) {
  const Json* v = find_member(obj, key);
  return v != nullptr && v->is_string() ? v : nullptr;
}

}  // namespace

std::string time_text(std::string_view text, std::int64_t seconds) {
  return text.empty() ? format_epoch_seconds(seconds) : std::string(text);
}

bool Timeline::less(EventRef a, EventRef b) const {
  const EventSource& sa = source(a);
  const EventSource& sb = source(b);
  // Only the source of `a` is asked which road this is: both lists of a Timeline come from one
  // request, so either both have texts or neither does. Testing for an empty span works because
  // `a` itself is a row of it.
  if (!sa.time_texts.empty()) {
    if (int c = sa.time_texts[a.index].compare(sb.time_texts[b.index]); c != 0) return c < 0;
  } else if (sa.seconds[a.index] != sb.seconds[b.index]) {
    return sa.seconds[a.index] < sb.seconds[b.index];
  }
  if (int c = sa.ticket_of(a.index).compare(sb.ticket_of(b.index)); c != 0) return c < 0;
  // Two events of one list that tie on time and ticket are not less either way, which keeps this a
  // strict weak ordering for the sort.
  return a.cash_flow && !b.cash_flow;
}

Check decode_metric_events(const Json& params, std::string_view name, std::string_view kind,
                           std::optional<JsonEvents>& out, std::size_t& event_steps) {
  event_steps = kEventSteps;
  const Json* v = find_member(params, name);
  if (v == nullptr) return std::nullopt;
  if (!v->is_array()) return invalid_params_owned(fill_template("{} 必须是数组", {name}));
  if (auto e = check_max_items(name, v->size())) return e;
  // Created before the elements are read, so a fault inside element 2 leaves rows 0, 1 and a
  // partial row 2 in `out` for check_metric_events. A value that is no array or has too many items
  // returns earlier and puts nothing in `out`.
  JsonEvents& ev = out.emplace();
  for (auto* column : {&ev.time, &ev.kind, &ev.ticket, &ev.account_id}) column->reserve(v->size());
  ev.seconds.reserve(v->size());
  ev.amount.reserve(v->size());
  for (std::size_t i = 0; i < v->size(); ++i) {
    std::size_t steps = 0;
    if (auto fault = decode_event((*v)[i], name, kind, i, ev, steps)) {
      event_steps = steps;
      return fault;
    }
  }
  return std::nullopt;
}

Check check_metric_events(const std::optional<JsonEvents>& events, std::string_view name,
                          std::string_view kind, std::size_t last_steps) {
  if (!events) return std::nullopt;
  if (auto e = check_max_items(name, events->size())) return e;
  return first_failure(events->size(), [&](std::size_t i) {
    // `last_steps` belongs to the last row alone, where decoding stopped. If the amount of event 2
    // was no number, events 0 and 1 get all five checks and event 2 only its time check.
    const std::size_t steps = i + 1 == events->size() ? last_steps : kEventSteps;
    return check_event(*events, name, kind, i, steps);
  });
}

Check check_event_columns(const std::optional<EventColumns>& events, std::string_view name) {
  if (!events) return std::nullopt;
  const EventColumns& ev = *events;
  const std::size_t n = ev.time.size();
  if (ev.amount.size() != n || (!ev.ticket.empty() && ev.ticket.size() != n) ||
      (!ev.account_id.empty() && ev.account_id.size() != n)) {
    return invalid_params_owned(fill_template("{} 各列长度必须一致", {name}));
  }
  const bool tickets = !ev.ticket.empty(), accounts = !ev.account_id.empty();
  const auto passes = [&](std::size_t i) {
    // No separate finiteness test is needed, since NaN and infinity both fail the comparison with
    // 1e100. The column flags keep an empty ticket or account column from being indexed.
    return within_timestamp_range(ev.time[i]) & (std::fabs(ev.amount[i]) <= kMaxMagnitude) &
           (!tickets || ev.ticket[i].size() <= kMaxEventText) &
           (!accounts || ev.account_id[i].size() <= kMaxEventText);
  };
  // Must cover the same conditions as `passes`; it tests them one by one in the order time,
  // amount, ticket, account, so that the first one broken is named.
  return first_failure(n, passes, [&](std::size_t i) -> Check {
    if (!within_timestamp_range(ev.time[i])) {
      return invalid_params_owned(
          fill_template("{}[{}].time 必须是有效 ISO 日期时间", {name, uint_text(i)}));
    }
    if (auto err = check_event_amount(ev.amount[i], name, i)) return err;
    if (!ev.ticket.empty()) {
      if (auto err = check_event_text(ev.ticket[i], "ticket", name, i)) return err;
    }
    if (!ev.account_id.empty()) {
      if (auto err = check_event_text(ev.account_id[i], "account_id", name, i)) return err;
    }
    return std::nullopt;
  });
}

std::optional<double> finite_number_of(const Json* value) {
  if (value == nullptr) return std::nullopt;
  auto x = value_as_f64(*value);
  if (!x || !std::isfinite(*x)) return std::nullopt;
  return x;
}

Check check_report_summaries(const std::optional<Json>& summaries) {
  if (!summaries) return std::nullopt;
  const Json& v = *summaries;
  if (!v.is_array()) return invalid_params("report_summaries 必须是数组");
  if (v.size() > kMaxSummaries) {
    return invalid_params_owned(
        fill_template("report_summaries 最多允许 {} 项", {uint_text(kMaxSummaries)}));
  }
  // One count for all summaries: with 1500 nodes in each of three, the third fails at its 1097th
  // node, the 4097th in all.
  std::size_t counter = 0;
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_object()) {
      return invalid_params_owned(fill_template("report_summaries[{}] 必须是对象", {uint_text(i)}));
    }
    if (auto e = validate_report_json(v[i], 0, counter)) return e;
  }
  return std::nullopt;
}

namespace {

// The report's own drawdown, when a single summary carries one.
std::optional<Json> report_view_of(const std::optional<Json>& summaries) {
  // The list must have passed check_report_summaries: a JSON string or number also has size 1, so
  // this test alone does not prove there is an element 0.
  if (!summaries || summaries->size() != 1) return std::nullopt;
  const Json& s = (*summaries)[0];
  const Json* d = find_member(s, "report_drawdown");
  if (d == nullptr || !d->is_object()) return std::nullopt;
  // Each figure falls back on its own, so the two may come from different members:
  // max_drawdown_abs 120 beside only relative_drawdown_pct 8 gives 120 and 8.
  auto abs = finite_number_of(find_member(*d, "max_drawdown_abs"));
  if (!abs) abs = finite_number_of(find_member(*d, "relative_drawdown_abs"));
  auto pct = finite_number_of(find_member(*d, "max_drawdown_pct"));
  if (!pct) pct = finite_number_of(find_member(*d, "relative_drawdown_pct"));
  if (!abs && !pct) return std::nullopt;

  std::string label = "MT4报告原文口径";
  if (const Json* l = text_member(s, "report_label")) {
    std::string_view trimmed = trim_unicode_whitespace(l->get_ref<const std::string&>());
    if (!trimmed.empty()) label = std::string(trimmed);
  }
  const Json* type = text_member(s, "report_type");
  const Json* confidence = text_member(s, "report_detection_confidence");
  Json view{{"available", true},
            {"label", label},
            {"basis", "mt4_report_summary"},
            {"source_report_type", type != nullptr ? *type : Json("mt4_report")},
            {"report_detection_confidence", confidence != nullptr ? *confidence : Json("low")},
            {"notes", Json::array({"直接读取 MT4 报告摘要中的原文回撤；不按当前筛选范围重算。"})}};
  if (abs) view["max_drawdown_abs"] = *abs;
  if (pct) view["max_drawdown_pct"] = *pct;
  if (auto ib = finite_number_of(find_member(s, "initial_balance")); ib && *ib > 0) {
    view["initial_balance"] = *ib;
  }
  if (const Json* m = find_member(s, "report_metrics"); m != nullptr && m->is_object()) {
    if (auto fb = finite_number_of(find_member(*m, "balance"))) view["final_balance"] = *fb;
  }
  return view;
}

// The Sharpe ratio of a single MT5 report summary.
Mt5Sharpe mt5_sharpe_of(const std::optional<Json>& summaries) {
  // kNotApplicable covers no summary, several, and a report of another type; kMissing is kept for
  // an MT5 report whose ratio is absent or not finite.
  if (!summaries || summaries->size() != 1) return Mt5Sharpe{};
  const Json& s = (*summaries)[0];
  const Json* type = text_member(s, "report_type");
  const std::string lowered =
      type != nullptr ? ascii_lower(trim_unicode_whitespace(type->get_ref<const std::string&>()))
                      : std::string();
  if (!lowered.starts_with("mt5")) return Mt5Sharpe{};
  if (const Json* m = find_member(s, "report_metrics"); m != nullptr && m->is_object()) {
    if (auto sharpe = finite_number_of(find_member(*m, "sharpe_ratio"))) {
      return Mt5Sharpe{Mt5Sharpe::State::kValue, *sharpe};
    }
  }
  return Mt5Sharpe{Mt5Sharpe::State::kMissing, 0.0};
}

// The list's events in event order. Callers usually send them in order already; checking is far
// cheaper than sorting.
std::vector<EventRef> ordered_events(const Timeline& timeline, std::size_t n, bool cash_flow) {
  std::vector<EventRef> refs(n);
  for (std::size_t i = 0; i < n; ++i) refs[i] = EventRef{static_cast<std::uint32_t>(i), cash_flow};
  const auto less = [&timeline](EventRef a, EventRef b) { return timeline.less(a, b); };
  // On the typed road an event at a later instant than the one before it is in order without
  // its ticket read; only equal or falling instants need the full comparison.
  const EventSource* typed = n == 0 ? nullptr : &timeline.source(refs[0]);
  if (typed != nullptr && !typed->time_texts.empty()) typed = nullptr;
  const auto follows = [&](std::size_t k) {
    // Indexing the columns by k is right only while refs is still in list order, that is, before
    // the sort below.
    if (typed != nullptr && typed->seconds[k - 1] < typed->seconds[k]) return true;
    // Equal neighbours count as in order. Instants 10, 20, 20 with tickets c, b, a fail at the
    // last pair, since a sorts before b, and the list gets sorted.
    return !less(refs[k], refs[k - 1]);
  };
  bool sorted = true;
  for (std::size_t k = 1; k < n && sorted; ++k) sorted = follows(k);
  if (!sorted) {
    // Stable, so events equal in time and ticket keep the order of the request, just as they do
    // when no sort is needed.
    std::stable_sort(refs.begin(), refs.end(), less);
  }
  return refs;
}

// `kind` is not carried over: after the checks it equals the list's kind, which EventRef tells by
// cash_flow.
EventSource source_of(const JsonEvents& ev) {
  return EventSource{ev.seconds, ev.amount, ev.time, ev.ticket, ev.account_id};
}

EventSource source_of(const EventColumns& ev) {
  // The empty time texts mark the typed road: Timeline::less then compares instants and time_text
  // writes the seconds out.
  return EventSource{ev.time, ev.amount, {}, ev.ticket, ev.account_id};
}

template <class Events>
void add_events(const std::optional<Events>& trades, const std::optional<Events>& flows,
                Inputs& out) {
  if (trades) out.trade_source = source_of(*trades);
  if (flows) out.flow_source = source_of(*flows);
  // The pointers aim at the sources inside `out`, so those must be stored first, and the lists can
  // be ordered only after the timeline is set.
  out.timeline = Timeline{out.trade_source ? &*out.trade_source : nullptr,
                          out.flow_source ? &*out.flow_source : nullptr};
  if (trades) out.trade_events = ordered_events(out.timeline, out.trade_source->size(), false);
  if (flows) out.cash_flow_events = ordered_events(out.timeline, out.flow_source->size(), true);
}

void add_report_facts(const std::optional<Json>& summaries, Inputs& out) {
  out.report_view = report_view_of(summaries);
  out.mt5_sharpe = mt5_sharpe_of(summaries);
}

}  // namespace

// `out` should be freshly made: a list absent from the request is skipped, so an earlier value
// would remain.
void build_inputs(const JsonRequest& r, Inputs& out) {
  out.profits = r.profits;
  out.initial_balance = r.initial_balance;
  if (r.close_times) out.close_times = TimeColumn{r.close_times->seconds, r.close_times->texts};
  if (r.open_times) out.open_times = TimeColumn{r.open_times->seconds, r.open_times->texts};
  if (r.duration_secs) out.duration_secs = *r.duration_secs;
  if (r.r_multiples) out.r_multiples = *r.r_multiples;
  add_events(r.trade_events, r.cash_flow_events, out);
  add_report_facts(r.report_summaries, out);
}

void build_inputs(const Request& r, Inputs& out) {
  out.profits = r.profits;
  out.initial_balance = r.initial_balance;
  if (r.close_times) out.close_times = TimeColumn{*r.close_times, {}};
  if (r.open_times) out.open_times = TimeColumn{*r.open_times, {}};
  out.duration_secs = r.duration_secs;
  out.r_multiples = r.r_multiples;
  add_events(r.trade_events, r.cash_flow_events, out);
  add_report_facts(r.report_summaries, out);
}

}  // namespace kovra::compute::basic
