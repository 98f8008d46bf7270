// The seven MFE/MAE methods: their list reader, the common length check and "mfe_mae.full".
#include "mfe_mae.hpp"

#include <array>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <span>
#include <utility>

#include "kovra/format.hpp"
#include "kovra/mfe_mae_request.hpp"
#include "method_rows.hpp"
#include "series_readers.hpp"
#include "typed_rows.hpp"

namespace kovra::compute {
namespace {

using List = std::vector<double>;
using Column = std::span<const double>;
using Named = std::pair<std::string_view, Column>;

constexpr FiniteArrayRule kExcursionList{.max_items = 1000000, .not_array = "{} 必须是数组"};

// Non-empty lists must all have the length of the first non-empty one.
Check check_same_lengths(std::initializer_list<Named> lists) {
  // Unset until a non-empty list is met, so the reference need not come from the first list.
  // Lengths 0, 3, 3, 2 set it to 3 and refuse the fourth list under its own key.
  std::optional<std::size_t> reference;
  for (const auto& [key, list] : lists) {
    if (list.empty()) continue;
    if (!reference) {
      reference = list.size();
    } else if (list.size() != *reference) {
      return invalid_params_owned(fill_template("{} 长度必须与其他交易数组一致", {key}));
    }
  }
  return std::nullopt;
}

List abs_values(Column v) {
  List out;
  out.reserve(v.size());
  for (double x : v) out.push_back(std::fabs(x));
  return out;
}

// Reads the named lists in order after the object check; the first failure wins.
template <std::size_t N>
Result<std::array<List, N>> read_lists(const Json& params,
                                       const std::array<std::string_view, N>& keys) {
  if (!params.is_object()) return invalid_params("params 必须是对象");
  std::array<List, N> out;
  for (std::size_t i = 0; i < N; ++i) {
    // A failed read returns from here at once, so later keys are not looked at and the order of
    // the keys decides which error the caller sees.
    KOVRA_TRY(auto list, read_finite_array(params, keys[i], kExcursionList));
    out[i] = std::move(list);
  }
  return out;
}

Json availability(Column mfe, Column mae) {
  // One filled list is enough to count as available: an empty mfe beside three mae values gives
  // available true, has_mfe false and coverage 100. The coverage is a fixed figure for each case,
  // not a measured share.
  if (mfe.empty() && mae.empty()) {
    return Json{{"available", false},
                {"coverage", 0},
                {"has_mae", false},
                {"has_mfe", false},
                {"message", "MT4 报告默认无 MFE/MAE，需 broker 提供逐 tick 数据或后期回放估算"}};
  }
  return Json{{"available", true},
              {"coverage", 100},
              {"has_mae", !mae.empty()},
              {"has_mfe", !mfe.empty()},
              {"message", "数据可用"}};
}

JsonResult full(Column mfe, Column mae, Column pips, Column sl) {
  // Lengths are checked before availability, so pips of 3 and sl_pips of 2 are refused even when
  // both excursion lists are empty.
  if (auto e = check_same_lengths(
          {{"mfe_pips", mfe}, {"mae_pips", mae}, {"pips", pips}, {"sl_pips", sl}})) {
    return *e;
  }
  Json record = availability(mfe, mae);
  // Without either excursion list the answer holds the availability record alone, and callers must
  // not expect the other keys. The flag is read before the record is moved into the result.
  if (!record["available"].get<bool>()) return Json{{"availability", std::move(record)}};
  Json out{{"availability", std::move(record)}};
  out["mfe_histogram"] = excursion_histogram(mfe);
  // Only the histogram takes magnitudes; the stop-loss diagnosis below gets the mae values with
  // their signs as given.
  out["mae_histogram"] = excursion_histogram(abs_values(mae));
  out["stop_loss_diag"] = stop_loss_diagnostics(mae, sl);
  out["take_profit_diag"] = take_profit_diagnostics(mfe, pips);
  out["scatter"] = excursion_scatter(mfe, pips);
  return out;
}

// The excursion lists as the JSON form gives them, in the order of `mfe_mae::Request`, and the
// parameters, where the stop-loss replay reads its settings.
struct MfeOwned {
  // Indexed by ListKey. A method that reads fewer lists leaves the others empty.
  std::array<List, 4> lists;
  const Json* params = nullptr;
};

// Unscoped, so that the enumerators index arrays directly. Their order must stay that of kListKeys
// and of the request's fields, since read_keys fills the request by position.
enum ListKey : std::size_t { kMfe, kMae, kPips, kSl };

constexpr std::array<std::string_view, 4> kListKeys{"mfe_pips", "mae_pips", "pips", "sl_pips"};

// Reads the lists `Keys` in their order, each whole before the next.
template <ListKey... Keys>
Check read_keys(const Json& params, MfeOwned& o, mfe_mae::Request& r) {
  // The template arguments set the reading order and so which failure is reported first. The fold
  // below runs left to right, pairing each result with its key: for kMae, kSl, result 0 goes to
  // slot 1 and result 1 to slot 3.
  KOVRA_TRY(auto lists, read_lists<sizeof...(Keys)>(params, {kListKeys[Keys]...}));
  std::size_t i = 0;
  ((o.lists[Keys] = std::move(lists[i++])), ...);
  // Only the address is kept, so the params object must outlive this holder; sl_simulation_read
  // dereferences it later.
  o.params = &params;
  // The request gets views, not copies: the lists in the holder must stay alive and unchanged
  // while the request is in use.
  r = {o.lists[kMfe], o.lists[kMae], o.lists[kPips], o.lists[kSl]};
  return std::nullopt;
}

// Reads the lists `A` and `B`, then checks that their lengths agree.
template <ListKey A, ListKey B>
Check read_pair(const Json& params, MfeOwned& o, mfe_mae::Request& r) {
  if (auto e = read_keys<A, B>(params, o, r)) return e;
  // An empty list passes beside a filled one, so the method that follows can be handed 0 and 3
  // values.
  return check_same_lengths({{kListKeys[A], o.lists[A]}, {kListKeys[B], o.lists[B]}});
}

JsonResult full_read(const MfeOwned& o, const mfe_mae::Request&) {
  return full(o.lists[kMfe], o.lists[kMae], o.lists[kPips], o.lists[kSl]);
}

JsonResult mfe_histogram_read(const MfeOwned& o, const mfe_mae::Request&) {
  return excursion_histogram(o.lists[kMfe]);
}

// Takes magnitudes just as the full report does, so the same mae list gives the same histogram
// through either method.
JsonResult mae_histogram_read(const MfeOwned& o, const mfe_mae::Request&) {
  return excursion_histogram(abs_values(o.lists[kMae]));
}

JsonResult stop_loss_diag_read(const MfeOwned& o, const mfe_mae::Request&) {
  return stop_loss_diagnostics(o.lists[kMae], o.lists[kSl]);
}

JsonResult take_profit_diag_read(const MfeOwned& o, const mfe_mae::Request&) {
  return take_profit_diagnostics(o.lists[kMfe], o.lists[kPips]);
}

JsonResult scatter_read(const MfeOwned& o, const mfe_mae::Request&) {
  return excursion_scatter(o.lists[kMfe], o.lists[kPips]);
}

// Relies on read_keys having set the params pointer, which is null in a fresh holder.
JsonResult sl_simulation_read(const MfeOwned& o, const mfe_mae::Request&) {
  return stop_loss_replay(o.lists[kMae], o.lists[kPips], *o.params);
}

}  // namespace

JsonResult mfe_mae::compute_full(const mfe_mae::Request& r) {
  // The lists in the JSON form's order, each whole before the next, then their lengths.
  const Named columns[] = {
      {"mfe_pips", r.mfe_pips}, {"mae_pips", r.mae_pips}, {"pips", r.pips}, {"sl_pips", r.sl_pips}};
  // Each column is checked on its own before the lengths are compared, so a bad value in sl_pips
  // is reported ahead of a length mismatch between earlier columns.
  for (const auto& [key, column] : columns) {
    if (auto e = check_finite_array(key, column, kUnboundedFinite)) return *e;
  }
  // Both the typed and the JSON entry end in this function, so a change to the report reaches
  // both.
  return full(r.mfe_pips, r.mae_pips, r.pips, r.sl_pips);
}

namespace {

// Only "mfe_mae.full" has a typed entry; the other methods are read + run on their JSON form.
constexpr TypedRow<MfeOwned, mfe_mae::Request> kMfeMaeRows[] = {
    {"mfe_mae.full",
     "mfe_pips",
     read_keys<kMfe, kMae, kPips, kSl>,
     mfe_mae::compute_full,
     {},
     {.always_engine = true, .engine_name = "advanced.mfe_mae"},
     full_read},
    {"mfe_mae.mfe_histogram",
     "mfe_pips",
     read_keys<kMfe>,
     nullptr,
     {},
     kAlwaysEngine,
     mfe_histogram_read},
    {"mfe_mae.mae_histogram",
     "mfe_pips",
     read_keys<kMae>,
     nullptr,
     {},
     kAlwaysEngine,
     mae_histogram_read},
    {"mfe_mae.stop_loss_diag",
     "mfe_pips",
     read_pair<kMae, kSl>,
     nullptr,
     {},
     kAlwaysEngine,
     stop_loss_diag_read},
    {"mfe_mae.take_profit_diag",
     "mfe_pips",
     read_pair<kMfe, kPips>,
     nullptr,
     {},
     kAlwaysEngine,
     take_profit_diag_read},
    {"mfe_mae.scatter",
     "mfe_pips",
     read_pair<kMfe, kPips>,
     nullptr,
     {},
     kAlwaysEngine,
     scatter_read},
    {"mfe_mae.sl_simulation",
     "mfe_pips",
     read_pair<kMae, kPips>,
     nullptr,
     {},
     kAlwaysEngine,
     sl_simulation_read},
};

}  // namespace

std::span<const MethodEntry> mfe_mae_method_rows() {
  // Built at compile time and kept in static storage, so the returned span stays valid for the
  // whole run.
  static constexpr auto kEntries = method_entries<kMfeMaeRows>();
  return kEntries;
}

}  // namespace kovra::compute
