// Everything an analysis reads for one selection: its trade frame (oldest close first), the
// accounts' cash flows and report figures, and the starting balance to assume.
#include "frame/analysis_data.hpp"

#include "frame/selection_frame.hpp"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "common/params.hpp"
#include "store/store.hpp"
#include "store/store_access.hpp"
#include "store/trade_loader.hpp"

namespace kovra::engine::analysis {

namespace {

// Reading a large selection makes its rows twice (the parts read side by side, then the frame
// they are joined into) and maps the database pages they came from. Once the frame is made, that
// memory is given back, so that the engine keeps the size of the frames it holds rather than the
// peak of their reading.
void release_reading_memory(store::Store& store, store::Database& db) {
  store.release_read_memory(&db);
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace

const store::TradeFrame& FrameOfRecords::of(
    const std::shared_ptr<const std::vector<store::TradeRecord>>& records) const {
  std::lock_guard lock(mutex_);
  if (!frame_ || source_ != records.get()) {
    frame_ = std::make_shared<const store::TradeFrame>(store::frame_of(*records));
    source_ = records.get();
  }
  return *frame_;
}

namespace {

// Amounts in different currencies are never added without a rate, and the workspace keeps none:
// a selection over accounts of more than one currency is refused, naming the currencies.
Failure mixed_currencies(const std::vector<std::string>& currencies) {
  std::string list;
  for (const auto& c : currencies) list += (list.empty() ? "" : "、") + c;
  return make_failure(ErrorCode::AnalysisMixedCurrencies,
                      "所选范围包含不同币种的账户（" + list +
                          "），没有汇率无法把金额相加；请按币种分别建立项目，或逐个账户分析。",
                      nlohmann::json{{"currencies", currencies}});
}

}  // namespace

Result<std::shared_ptr<const store::TradeFrame>> selection_frame(
    methods::MethodContext& ctx, store::Database& db, const store::Selection& selection) {
  const std::string key = store::selection_key(selection);
  // Read the generation before loading: a write during the load leaves a stale generation
  // behind, so the next request loads again.
  const std::uint64_t generation = store::commit_generation();
  if (auto cached = ctx.store->trade_cache().find(key, generation)) return cached;
  KOVRA_TRY(auto frame, store::load_selection_frame(*ctx.store, db, selection));
  auto shared = std::make_shared<const store::TradeFrame>(std::move(frame));
  ctx.store->trade_cache().put(key, generation, shared);
  release_reading_memory(*ctx.store, db);
  return shared;
}

Result<AnalysisData> load_analysis_data(methods::MethodContext& ctx, const nlohmann::json& p) {
  AnalysisData data;
  KOVRA_TRY(data.initial_balance, methods::number(p, "initial_balance", 10000.0, 1.0, 1e15));
  KOVRA_TRY(auto conn, methods::connect(ctx));
  KOVRA_TRY(data.selection, store::resolve_selection(conn.db(), p));
  if (!data.selection.account_ids.empty()) {
    KOVRA_TRY(auto currencies, store::account_currencies(conn.db(), data.selection.account_ids));
    if (currencies.size() > 1) return mixed_currencies(currencies);
    if (!currencies.empty()) data.account_currency = currencies.front();
  }
  KOVRA_TRY(data.frame_list, selection_frame(ctx, conn.db(), data.selection));
  KOVRA_TRY(data.record_kinds, store::account_record_kinds(conn.db(), data.selection.account_ids));
  KOVRA_TRY(data.cash_flows, store::load_cash_flows(conn.db(), data.selection.account_ids));
  KOVRA_TRY(data.reports, store::load_report_figures(conn.db(), data.selection.account_ids));
  return data;
}

}  // namespace kovra::engine::analysis
