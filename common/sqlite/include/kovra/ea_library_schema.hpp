// The EA library's catalogue tables in meta.sqlite. The back end creates them at its first
// write and the engine's schema brings them in too, so either side may come first.
#pragma once

namespace kovra::ea_library_schema {

// Two SQL scripts define a response cache and a catalogue of items and runs, with an index for
// each expected lookup. Every statement has IF NOT EXISTS, so running a script again is harmless,
// but an existing table keeps its old columns when the text here changes. Each string holds
// several statements, so it must be run as a script: a single prepare compiles only the first.
// Cached rows are keyed by kind and cache_key together, so one cache_key may appear under two
// kinds.
inline constexpr const char* kResponseCacheSchema = R"sql(
CREATE TABLE IF NOT EXISTS ea_library_response_cache (
  kind TEXT NOT NULL,
  cache_key TEXT NOT NULL,
  payload_json TEXT NOT NULL,
  cached_at_ms INTEGER NOT NULL,
  PRIMARY KEY (kind, cache_key)
);
CREATE INDEX IF NOT EXISTS idx_ea_library_response_cache_kind_time
  ON ea_library_response_cache(kind, cached_at_ms);
)sql";

// Columns with a DEFAULT may be left out of an insert, but an explicit NULL in them is refused. No
// foreign key ties ea_id to item_id, so deleting an item leaves its runs in place. The runs index
// starts with ea_id and helps only queries that fix it.
inline constexpr const char* kCatalogSchema = R"sql(
CREATE TABLE IF NOT EXISTS ea_library_catalog_items (
  item_id TEXT PRIMARY KEY,
  payload_json TEXT NOT NULL,
  name TEXT NOT NULL DEFAULT '',
  vendor TEXT NOT NULL DEFAULT '',
  strategy_type TEXT NOT NULL DEFAULT '',
  risk_level TEXT NOT NULL DEFAULT '',
  symbols_json TEXT NOT NULL DEFAULT '[]',
  timeframes_json TEXT NOT NULL DEFAULT '[]',
  tags_json TEXT NOT NULL DEFAULT '[]',
  rating REAL NOT NULL DEFAULT 0,
  featured INTEGER NOT NULL DEFAULT 0,
  sort_order REAL NOT NULL DEFAULT 0,
  publish_date TEXT NOT NULL DEFAULT '',
  run_count INTEGER NOT NULL DEFAULT 0,
  updated_at_ms INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS idx_ea_library_catalog_items_updated
  ON ea_library_catalog_items(updated_at_ms);
CREATE INDEX IF NOT EXISTS idx_ea_library_catalog_items_sort
  ON ea_library_catalog_items(featured, rating, run_count, publish_date);
CREATE TABLE IF NOT EXISTS ea_library_catalog_runs (
  run_id TEXT PRIMARY KEY,
  ea_id TEXT NOT NULL,
  payload_json TEXT NOT NULL,
  title TEXT NOT NULL DEFAULT '',
  symbol TEXT NOT NULL DEFAULT '',
  timeframe TEXT NOT NULL DEFAULT '',
  platform TEXT NOT NULL DEFAULT '',
  date_from TEXT NOT NULL DEFAULT '',
  date_to TEXT NOT NULL DEFAULT '',
  publish_date TEXT NOT NULL DEFAULT '',
  content_version INTEGER NOT NULL DEFAULT 0,
  has_viewpack INTEGER NOT NULL DEFAULT 0,
  metrics_json TEXT NOT NULL DEFAULT '{}',
  updated_at_ms INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS idx_ea_library_catalog_runs_ea
  ON ea_library_catalog_runs(ea_id, date_to, publish_date);
CREATE INDEX IF NOT EXISTS idx_ea_library_catalog_runs_updated
  ON ea_library_catalog_runs(updated_at_ms);
)sql";

}  // namespace kovra::ea_library_schema
