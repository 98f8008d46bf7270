// The "trades.*" methods: the trade list, one trade, its replay and its tags.
#include "common/params.hpp"
#include "common/text.hpp"
#include "methods/method_groups.hpp"
#include "store/ea_library_runs.hpp"
#include "store/selection.hpp"
#include "store/store_access.hpp"
#include "store/trades.hpp"

namespace kovra::engine::methods {

namespace {

// Lists, replays, reads and tags trades for the request layer. The handlers check their own
// parameters before they borrow a connection, so a malformed request fails without touching the
// database. The list and the replay pass the whole parameter object to resolve_selection and query
// within the selection it returns, while the other two address one trade by its id. Only the tag
// update opens a transaction, because its permission check and its write belong together.
Result<Json> list(MethodContext& ctx, const Json& p) {
  KOVRA_TRY(auto page, integer(p, "page", 1, 1, 100000000));
  KOVRA_TRY(auto page_size, integer(p, "page_size", 100, 1, 50000));
  // These defaults apply separately: a sort of {"column": "x"} with no direction still runs
  // descending, and a null sort keeps both.
  std::string column = "close_time_utc";
  bool descending = true;
  if (auto it = p.find("sort"); it != p.end() && !it->is_null()) {
    if (!it->is_object()) return invalid_params("sort must be an object or null");
    if (auto c = it->find("column"); c != it->end() && !c->is_null()) {
      if (!c->is_string()) return invalid_params("sort.column must be a string");
      column = c->get<std::string>();
    }
    if (auto d = it->find("direction"); d != it->end() && !d->is_null()) {
      // The match is exact, so "DESC" is refused rather than taken as descending.
      if (!d->is_string() || (*d != "asc" && *d != "desc")) {
        return invalid_params("sort.direction must be asc or desc");
      }
      descending = *d == "desc";
    }
  }
  KOVRA_TRY(auto conn, connect(ctx));
  KOVRA_TRY(auto sel, store::resolve_selection(conn.db(), p));
  KOVRA_TRY(auto result, store::list_trades(conn.db(), sel, page, page_size, column, descending));
  // The page and page size go back with the rows, so a caller who left them out learns which
  // values were used.
  return Json{{"rows", std::move(result.rows)},
              {"total", result.total},
              {"page", page},
              {"page_size", page_size}};
}

// What the time machine replays: the closing time and net profit of each of the first `limit`
// trades by closing time, two arrays instead of whole rows.
Result<Json> replay(MethodContext& ctx, const Json& p) {
  KOVRA_TRY(auto limit, integer(p, "limit", 50000, 1, 50000));
  KOVRA_TRY(auto conn, connect(ctx));
  KOVRA_TRY(auto sel, store::resolve_selection(conn.db(), p));
  KOVRA_TRY(auto columns, store::replay_columns(conn.db(), sel, limit));
  return Json{{"close_time_utc", std::move(columns.close_times)},
              {"profit_net", std::move(columns.profits)},
              {"total", columns.total}};
}

Result<Json> get(MethodContext& ctx, const Json& p) {
  KOVRA_TRY(auto id, required_integer(p, "trade_id"));
  KOVRA_TRY(auto conn, connect(ctx));
  return store::get_trade(conn.db(), id);
}

// Collects the changes in a TagUpdate, where an unset field means no change, and checks them all
// before opening the transaction.
Result<Json> update_tag(MethodContext& ctx, const Json& p) {
  KOVRA_TRY(auto id, required_integer(p, "trade_id"));
  // Null or absent leaves a field as it is, so a partial update never wipes a note.
  store::TagUpdate u;
  KOVRA_TRY(auto tag, optional_text(p, "tag"));
  // Testing the JSON value itself keeps "" apart from null: "" sets the tag to an empty text,
  // while null leaves it unset.
  if (p.contains("tag") && p["tag"].is_string()) u.tag = p["tag"].get<std::string>();
  KOVRA_TRY_VOID(optional_text(p, "note_md"));
  if (p.contains("note_md") && p["note_md"].is_string())
    u.note_md = p["note_md"].get<std::string>();
  if (auto it = p.find("is_outlier"); it != p.end() && !it->is_null()) {
    if (!it->is_boolean()) return invalid_params("is_outlier must be a boolean or null");
    u.is_outlier = it->get<bool>();
  }
  // The limit counts bytes, not characters: in UTF-8 an "é" uses two of them.
  if (u.tag && u.tag->size() > kMaxTagBytes) {
    return invalid_params("tag must be at most " + std::to_string(kMaxTagBytes) + " bytes");
  }
  if (u.note_md && u.note_md->size() > kMaxNoteBytes) {
    return invalid_params("note_md must be at most " + std::to_string(kMaxNoteBytes) + " bytes");
  }
  KOVRA_TRY(auto conn, connect(ctx));
  // A refusal returns before update_trade_tag runs, and in_transaction commits only a successful
  // result, so a refused trade keeps its old tag.
  return in_transaction(conn.db(), [&](store::Database& db) -> Result<Json> {
    KOVRA_TRY_VOID(store::refuse_library_trade_write(db, id));
    return store::update_trade_tag(db, id, u);
  });
}

}  // namespace

MethodRows trades_method_rows() {
  return {
      {"trades.list", list},
      {"trades.replay", replay},
      {"trades.get", get},
      {"trades.update_tag", update_tag},
  };
}

}  // namespace kovra::engine::methods
