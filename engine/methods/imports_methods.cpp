// The "imports.*" methods: MetaTrader exports read into the trade database,
// repaired, listed and undone.
#include <filesystem>
#include <future>
#include <system_error>

#include "common/ids.hpp"
#include "common/params.hpp"
#include "common/time_text.hpp"
#include "import_store/file_bytes.hpp"
#include "import_store/sample_data.hpp"
#include "import_store/store_report.hpp"
#include "importers/csv_repair.hpp"
#include "importers/imported_report.hpp"
#include "methods/method_groups.hpp"
#include "store/ea_library_runs.hpp"
#include "store/imports.hpp"
#include "store/store_access.hpp"

namespace kovra::engine::methods {

namespace {

namespace fs = std::filesystem;

// Passes the importer's own code and message through unchanged, so a parse failure reaches the
// caller in the same form from a run, a repair preview or a repaired run.
Failure import_failure(const importers::ImportError& e) {
  return Failure{e.code, e.message, nullptr};
}

// Building the path does not touch the disk, so a file that is missing only shows up when
// read_import_file opens it.
Result<fs::path> file_param(const Json& p) {
  KOVRA_TRY(auto path, required_text(p, "file_path"));
  return fs::path(path);
}

// The hint's "timezone" as seconds east of UTC; 0 when there is none.
std::int64_t utc_offset_of(const Json& hint) {
  // The type tests come before the lookup because operator[] on a const Json needs the key to
  // exist. A hint of another shape counts as no hint and gives 0, not an error.
  if (!hint.is_object() || !hint.contains("timezone") || !hint["timezone"].is_string()) return 0;
  return utc_offset_seconds(hint["timezone"].get<std::string>());
}

// Both file imports end here, after parsing has succeeded, so a file that cannot be parsed never
// opens a connection.
Result<Json> store_imported(MethodContext& ctx, const importers::ImportedReport& report,
                            const fs::path& path, const std::string& hash,
                            const std::optional<std::string>& account_id) {
  imports::BatchSource src;
  src.file_path = path.string();
  src.file_hash = hash;
  src.account_id = account_id;
  // The file name without its extension: "march.csv" gives "march".
  src.fallback_account_name = path.stem().string();
  KOVRA_TRY(auto conn, connect(ctx));
  // Checked before the first write, and only when the caller names an account.
  if (account_id) KOVRA_TRY_VOID(store::refuse_library_account_write(conn.db(), *account_id));
  // The import is answered once its batch is committed; the log is copied into the database file
  // after the answer.
  Result<Json> stored = [&] {
    // Lives only inside the lambda, so its scope has ended before checkpoint_soon() is called
    // below.
    store::DeferredCheckpoint deferred(conn.db());
    return imports::store_report(conn.db(), report, src);
  }();
  // A failed store asks for no checkpoint.
  if (stored) ctx.store->checkpoint_soon();
  return stored;
}

// The file's hash for the duplicate check, taken on another thread while the file is parsed.
std::future<std::string> hash_beside(const std::vector<std::byte>& bytes) {
  // The task holds a reference, so the caller must keep `bytes` alive and unchanged until the
  // future is finished or destroyed.
  const auto hash = [&bytes] { return imports::sha256_hex(bytes); };
  try {
    return std::async(std::launch::async, hash);
  } catch (const std::system_error&) {  // no thread to spare: hashed when asked for
    // Runs on the calling thread inside get(), and not at all when parsing fails first.
    return std::async(std::launch::deferred, hash);
  }
}

Result<Json> run(MethodContext& ctx, const Json& p) {
  KOVRA_TRY(auto path, file_param(p));
  KOVRA_TRY(auto account_id, optional_text(p, "account_id"));
  KOVRA_TRY(auto source_type, optional_text(p, "source_type"));
  KOVRA_TRY(auto bytes, imports::read_import_file(path));
  importers::ImportOptions options;
  options.server_utc_offset_seconds = utc_offset_of(p.value("account_hint", Json(nullptr)));
  // Declared after `bytes` and so destroyed before it: on the early return below, the future of a
  // launched thread waits in its destructor, and the thread never reads a freed buffer.
  auto hash = hash_beside(bytes);
  auto report = importers::import_report(bytes, source_type.value_or(""), options);
  if (!report) return import_failure(report.error());
  return store_imported(ctx, *report, path, hash.get(), account_id);
}

// Reads the file and answers with a proposal, storing nothing. The mapping the caller settles on
// arrives in a separate run_repaired_csv request, which reads the file again.
Result<Json> repair_preview(MethodContext&, const Json& p) {
  KOVRA_TRY(auto path, file_param(p));
  KOVRA_TRY(auto bytes, imports::read_import_file(path));
  auto preview = importers::csv_repair_preview(bytes);
  if (!preview) return import_failure(preview.error());
  return Json{{"headers", preview->headers},
              {"sample_rows", preview->sample_rows},
              {"required_fields", preview->required_fields},
              {"optional_fields", preview->optional_fields},
              {"suggested_mapping", preview->suggested_mapping},
              {"message", preview->message},
              {"confidence", preview->confidence}};
}

Result<Json> run_repaired_csv(MethodContext& ctx, const Json& p) {
  KOVRA_TRY(auto path, file_param(p));
  KOVRA_TRY(auto account_id, optional_text(p, "account_id"));
  const Json mapping = p.value("mapping", Json(nullptr));
  // An absent mapping has become null by now and is refused here too, before the file is read.
  if (!mapping.is_object()) return invalid_params("mapping must be an object");
  importers::CsvMapping map;
  for (const auto& [field, header] : mapping.items()) {
    if (header.is_null()) {
      // A null header is kept as an entry without a value, so the importer can tell it from a
      // field not mentioned. {"profit": "P/L", "swap": null} gives profit "P/L" and swap nullopt.
      map[field] = std::nullopt;
    } else if (header.is_string()) {
      map[field] = header.get<std::string>();
    } else {
      return invalid_params("mapping." + field + " must be a header name or null");
    }
  }
  KOVRA_TRY(auto bytes, imports::read_import_file(path));
  importers::ImportOptions options;
  options.server_utc_offset_seconds = utc_offset_of(p.value("account_hint", Json(nullptr)));
  auto hash = hash_beside(bytes);
  auto report = importers::import_mapped_csv(bytes, map, options);
  if (!report) return import_failure(report.error());
  return store_imported(ctx, *report, path, hash.get(), account_id);
}

Result<Json> create_sample(MethodContext& ctx, const Json&) {
  const importers::ImportedReport report = imports::sample_report();
  imports::BatchSource src;
  // One id serves both path and hash, which ties the two together and keeps one sample's hash from
  // matching another's.
  const std::string id = new_id();
  src.file_path = "kovra://sample/" + id;
  src.file_hash = "sample:" + id;  // every request makes a fresh demonstration account
  src.fallback_account_name = "示例账户";
  src.account_source_type = "sample";
  KOVRA_TRY(auto conn, connect(ctx));
  return imports::store_report(conn.db(), report, src);
}

// The account filter is optional and is passed on empty when absent; library imports are left out
// unless include_library is given as true.
Result<Json> list(MethodContext& ctx, const Json& p) {
  KOVRA_TRY(auto account_id, optional_text(p, "account_id"));
  KOVRA_TRY(auto library, optional_bool(p, "include_library", false));
  KOVRA_TRY(auto conn, connect(ctx));
  return store::list_imports(conn.db(), account_id, library);
}

Result<Json> undo(MethodContext& ctx, const Json& p) {
  KOVRA_TRY(auto import_id, required_text(p, "import_id"));
  KOVRA_TRY(auto conn, connect(ctx));
  // The library check and the undo run on the same transaction, so the import that was checked is
  // the one undone. A refusal returns before undo_import is called.
  return in_transaction(conn.db(), [&](store::Database& db) -> Result<Json> {
    KOVRA_TRY_VOID(store::refuse_library_import_write(db, import_id));
    return store::undo_import(db, import_id);
  });
}

}  // namespace

MethodRows imports_method_rows() {
  return {
      {"imports.run", run},
      {"imports.repair_preview", repair_preview},
      {"imports.run_repaired_csv", run_repaired_csv},
      {"imports.create_sample_data", create_sample},
      {"imports.list", list},
      {"imports.undo", undo},
  };
}

}  // namespace kovra::engine::methods
