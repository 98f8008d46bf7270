/*
 * Assembles the input of one analysis in a fixed order: check the starting balance, open a
 * connection, resolve the selection, then take the trades from the cache or the store. Record
 * kinds, cash flows and report figures are read on every request, even when the trades come from
 * the cache. The first step that fails ends the load, and its error is returned.
 */
#include "analysis/analysis_data.hpp"

#include "methods/params.hpp"
#include "methods/store_access.hpp"
#include "store/store.hpp"
#include "store/trade_loader.hpp"

namespace kovra::engine::analysis {

Result<AnalysisData> load_analysis_data(methods::MethodContext& ctx, const nlohmann::json& p) {
  AnalysisData data;
  auto balance = methods::number(p, "initial_balance", 10000.0, 1.0, 1e15);
  if (!balance) return balance.take_error();
  data.initial_balance = *balance;
  auto conn = methods::connect(ctx);
  if (!conn) return conn.take_error();
  auto sel = store::resolve_selection(conn->db(), p);
  if (!sel) return sel.take_error();
  data.selection = std::move(*sel);
  const std::string key = store::selection_key(data.selection);
  // Read the generation before loading: a write during the load leaves a stale generation
  // behind, so the next request loads again.
  const std::uint64_t generation = store::commit_generation();
  // A hit shares the cached vector by pointer. A miss loads the trades and files them under the
  // generation read above, not under a newer one.
  if (auto cached = ctx.store->trade_cache().find(key, generation)) {
    data.trade_list = std::move(cached);
  } else {
    auto trades = store::load_selection_trades(*ctx.store, conn->db(), data.selection);
    if (!trades) return trades.take_error();
    data.trade_list = std::make_shared<const std::vector<store::TradeRecord>>(std::move(*trades));
    ctx.store->trade_cache().put(key, generation, data.trade_list);
  }
  auto kinds = store::account_record_kinds(conn->db(), data.selection.account_ids);
  if (!kinds) return kinds.take_error();
  data.record_kinds = std::move(*kinds);
  auto flows = store::load_cash_flows(conn->db(), data.selection.account_ids);
  if (!flows) return flows.take_error();
  data.cash_flows = std::move(*flows);
  auto reports = store::load_report_figures(conn->db(), data.selection.account_ids);
  if (!reports) return reports.take_error();
  data.reports = std::move(*reports);
  return data;
}

}  // namespace kovra::engine::analysis
