// The "parsers.*" methods: which MetaTrader export a file is, told before anything is imported,
// so the page can name the format and refuse a file no importer reads.
#include <filesystem>

#include "common/params.hpp"
#include "import_store/file_bytes.hpp"
#include "importers/imported_report.hpp"
#include "methods/method_groups.hpp"

namespace kovra::engine::methods {

namespace {

Result<Json> detect(MethodContext&, const Json& p) {
  KOVRA_TRY(const std::filesystem::path path, required_text(p, "file_path"));
  KOVRA_TRY(auto bytes, imports::read_import_file(path));
  const importers::Detection d = importers::detect(bytes, path.filename().string());
  return Json{{"source_type", d.source_type.empty() ? Json(nullptr) : Json(d.source_type)},
              {"confidence", d.confidence},
              {"file_size", bytes.size()},
              {"file_name", path.filename().string()}};
}

}  // namespace

MethodRows parsers_method_rows() { return {{"parsers.detect", detect}}; }

}  // namespace kovra::engine::methods
