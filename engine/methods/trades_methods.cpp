#include "methods/trades_methods.hpp"

#include "common/text.hpp"
#include "methods/params.hpp"
#include "methods/store_access.hpp"
#include "store/selection.hpp"
#include "store/trades.hpp"

namespace kovra::engine::methods {

namespace {

Result<Json> list(MethodContext& ctx, const Json& p) {
  auto page = integer(p, "page", 1, 1, 100000000);
  if (!page) return page.take_error();
  auto page_size = integer(p, "page_size", 100, 1, 50000);
  if (!page_size) return page_size.take_error();
  std::string column = "close_time_utc";
  bool descending = true;
  if (auto it = p.find("sort"); it != p.end() && !it->is_null()) {
    if (!it->is_object()) return invalid_params("sort must be an object or null");
    if (auto c = it->find("column"); c != it->end() && !c->is_null()) {
      if (!c->is_string()) return invalid_params("sort.column must be a string");
      column = c->get<std::string>();
    }
    if (auto d = it->find("direction"); d != it->end() && !d->is_null()) {
      if (!d->is_string() || (*d != "asc" && *d != "desc")) {
        return invalid_params("sort.direction must be asc or desc");
      }
      descending = *d == "desc";
    }
  }
  auto conn = connect(ctx);
  if (!conn) return conn.take_error();
  auto sel = store::resolve_selection(conn->db(), p);
  if (!sel) return sel.take_error();
  auto result = store::list_trades(conn->db(), *sel, *page, *page_size, column, descending);
  if (!result) return result.take_error();
  return Json{{"rows", std::move(result->rows)},
              {"total", result->total},
              {"page", *page},
              {"page_size", *page_size}};
}

Result<Json> get(MethodContext& ctx, const Json& p) {
  auto id = required_integer(p, "trade_id");
  if (!id) return id.take_error();
  auto conn = connect(ctx);
  if (!conn) return conn.take_error();
  return store::get_trade(conn->db(), *id);
}

Result<Json> update_tag(MethodContext& ctx, const Json& p) {
  auto id = required_integer(p, "trade_id");
  if (!id) return id.take_error();
  // Null or absent leaves a field as it is, so a partial update never wipes a note.
  store::TagUpdate u;
  auto tag = optional_text(p, "tag");
  if (!tag) return tag.take_error();
  if (p.contains("tag") && p["tag"].is_string()) u.tag = p["tag"].get<std::string>();
  auto note = optional_text(p, "note_md");
  if (!note) return note.take_error();
  if (p.contains("note_md") && p["note_md"].is_string())
    u.note_md = p["note_md"].get<std::string>();
  if (auto it = p.find("is_outlier"); it != p.end() && !it->is_null()) {
    if (!it->is_boolean()) return invalid_params("is_outlier must be a boolean or null");
    u.is_outlier = it->get<bool>();
  }
  if (u.tag && u.tag->size() > kMaxTagBytes) {
    return invalid_params("tag must be at most " + std::to_string(kMaxTagBytes) + " bytes");
  }
  if (u.note_md && u.note_md->size() > kMaxNoteBytes) {
    return invalid_params("note_md must be at most " + std::to_string(kMaxNoteBytes) + " bytes");
  }
  KOVRA_TRY(auto conn, connect(ctx));
  return in_transaction(conn.db(),
                        [&](store::Database& db) { return store::update_trade_tag(db, *id, u); });
}

}  // namespace

void add_trades_methods(MethodTable& table) {
  table.add("trades.list", list);
  table.add("trades.get", get);
  table.add("trades.update_tag", update_tag);
}

}  // namespace kovra::engine::methods
