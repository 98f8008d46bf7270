// A core method of a module with a typed request, declared once: its row of the method table, how
// its JSON parameters are read into the request, and the typed run that both roads end in.
#pragma once

#include <array>
#include <cstddef>
#include <iterator>
#include <string_view>
#include <utility>

#include "kovra/compute_core.hpp"

namespace kovra::compute {

// `Owned` holds what the JSON reading made and the request views; `Options` is the module's own
// reader of a typed caller's settings over a request (absent when the module has none per method).
template <class Owned, class Request, class Options = std::nullptr_t>
struct TypedRow {
  using OwnedType = Owned;
  using RequestType = Request;
  std::string_view name;
  std::string_view primary_key;
  // Reads and checks the parameters in the method's own order; the first fault is the answer.
  Check (*read)(const nlohmann::json& params, Owned& owned, Request& request);
  JsonResult (*run)(const Request& request);
  Options options = {};
  EngineCall engine = {};
  // The run after the JSON reading, where it differs from `run`: when the reader has made the
  // typed entry's checks already, so the series are not checked twice, or when the JSON form
  // carries what the typed request does not (texts, labels, settings), kept in `owned`; null:
  // `run`.
  JsonResult (*read_run)(const Owned& owned, const Request& request) = nullptr;
};

// The analysis `F` over the request alone as a row's `read_run`; `F` may answer plain JSON when
// it cannot fail once its request is read.
template <auto F, class Owned, class Request>
JsonResult run_of(const Owned&, const Request& request) {
  return F(request);
}

// The table's handler of row `I` of `Rows`: the JSON parameters read, then the typed run.
template <const auto& Rows, std::size_t I>
JsonResult read_and_run(const nlohmann::json& params) {
  using Row = std::remove_cvref_t<decltype(Rows[I])>;
  typename Row::OwnedType owned;
  typename Row::RequestType request;
  if (auto e = Rows[I].read(params, owned, request)) return *e;
  if (Rows[I].read_run != nullptr) return Rows[I].read_run(owned, request);
  return Rows[I].run(request);
}

// The method table's rows of `Rows`, in their order.
template <const auto& Rows>
requires requires { Rows[0].read; }
constexpr auto method_entries() {
  return []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<MethodEntry, sizeof...(I)>{
        MethodEntry{Rows[I].name, Rows[I].primary_key, &read_and_run<Rows, I>, Rows[I].engine}...};
  }
  (std::make_index_sequence<std::size(Rows)>{});
}

// A core method of a module whose JSON and typed roads share one reading of their inputs: its row
// of the method table, and its typed entry beside it.
template <class Request>
struct SharedReadRow {
  std::string_view name;
  std::string_view primary_key;
  Handler handler;
  JsonResult (*run)(const Request& request);
  EngineCall engine = {};
};

// The method table's rows of `Rows`, in their order.
template <const auto& Rows>
requires requires { Rows[0].handler; }
constexpr auto method_entries() {
  return []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<MethodEntry, sizeof...(I)>{
        MethodEntry{Rows[I].name, Rows[I].primary_key, Rows[I].handler, Rows[I].engine}...};
  }
  (std::make_index_sequence<std::size(Rows)>{});
}

// The row of `name`, or null.
template <class Row, std::size_t N>
constexpr const Row* find_typed_row(const Row (&rows)[N], std::string_view name) {
  for (const Row& row : rows) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

}  // namespace kovra::compute
