/*
 * Renders the selection's metrics, monthly returns and trades as one HTML report, either returned
 * in the reply as a preview or written into the workspace's reports folder. Format, template,
 * currency and target path are settled first, so a bad parameter fails before any trades are
 * loaded. The analysis then fills one input structure, which the renderer turns into text.
 */
#include <algorithm>

#include "analysis/analysis_data.hpp"
#include "analysis/report_html.hpp"
#include "common/folder_files.hpp"
#include "common/time_text.hpp"
#include "methods/analysis_parts.hpp"
#include "methods/params.hpp"
#include "methods/store_access.hpp"
#include "methods/workspace_methods.hpp"

namespace kovra::engine::methods {

namespace {

namespace fs = std::filesystem;

constexpr const char* kReportsFolder = "reports";

// The names of the selection's accounts, or the project's name.
Result<std::string> scope_label(MethodContext& ctx, const Json& p,
                                const std::vector<std::string>& accounts) {
  KOVRA_TRY(auto conn, connect(ctx));
  KOVRA_TRY(auto project, optional_text(p, "project_id"));
  if (project) {
    KOVRA_TRY(auto stmt, conn->prepare("SELECT name FROM projects WHERE id = ?1"));
    stmt.bind(1, *project);
    KOVRA_TRY(auto row, stmt.step());
    // An id that matches no project falls through to the account names.
    if (row) return stmt.text(0);
  }
  KOVRA_TRY(auto stmt, conn->prepare("SELECT name FROM accounts WHERE id = ?1"));
  std::string out;
  for (const auto& id : accounts) {
    // The one prepared statement serves every account; it must be reset before a new id can be
    // bound.
    stmt.reset();
    stmt.bind(1, id);
    KOVRA_TRY(auto row, stmt.step());
    if (!row) continue;
    if (!out.empty()) out += ", ";
    out += stmt.text(0);
    // Tested after appending, so the last name stays whole and the label may pass the limit: 1990
    // bytes plus a separator and a 20-byte name end at 2012.
    if (out.size() > 2000) break;
  }
  // With no name found, the label is the Chinese for "all accounts".
  return out.empty() ? std::string("全部账户") : out;
}

// Where the report goes: the named file in the reports folder, or a new name there.
Result<fs::path> output_file(MethodContext& ctx, const std::optional<std::string>& requested) {
  KOVRA_TRY(auto folder, workspace_folder(ctx.workspace, kReportsFolder));
  if (!requested) return folder / ("report_" + file_stamp() + ".html");
  const fs::path given(*requested);
  KOVRA_TRY(
      auto file,
      file_in_folder(folder, given.is_absolute() ? *requested : (folder / given).string(), false));
  // The comparison is case-sensitive, so report.HTML is refused. It also guarantees a non-empty
  // file name for the front() call below.
  if (file.extension() != ".html" && file.extension() != ".htm") {
    return invalid_params("output_path must name an .html file");
  }
  if (file.filename().string().front() == '.') {
    return invalid_params("output_path must not name a hidden file");
  }
  return file;
}

Result<Json> render(MethodContext& ctx, const Json& p) {
  KOVRA_TRY(auto format, required_text(p, "format"));
  if (format != "html") return invalid_params("unsupported report format: " + format + " (html)");
  analysis::ReportInput in;
  KOVRA_TRY(auto tpl, optional_text(p, "template"));
  if (tpl) {
    const auto& names = analysis::kReportTemplates;
    if (std::find(std::begin(names), std::end(names), *tpl) == std::end(names)) {
      return invalid_params("unknown report template: " + *tpl + " (standard, summary, trades)");
    }
    in.template_name = *tpl;
  }
  KOVRA_TRY(auto currency, optional_text(p, "currency"));
  if (currency && currency->size() > 16) return invalid_params("currency is too long");
  in.currency = currency.value_or("USD");
  KOVRA_TRY_VOID(number(p, "leverage", 0.0, 0.0, 1e9));
  KOVRA_TRY(auto preview, optional_bool(p, "preview", false));
  KOVRA_TRY(auto requested, optional_text(p, "output_path"));
  fs::path target;
  // A preview ignores output_path beyond its type check and never resolves the reports folder.
  if (!preview) {
    KOVRA_TRY(target, output_file(ctx, requested));
  }

  KOVRA_TRY(auto data, analysis::load_analysis_data(ctx, p));
  KOVRA_TRY(in.metrics, basic_metrics(data));
  KOVRA_TRY(in.monthly, monthly_of(data));
  KOVRA_TRY(in.scope_label, scope_label(ctx, p, data.selection.account_ids));
  in.generated_at = now_utc_text();
  // Points into the frame owned by data, which must therefore outlive the rendering.
  in.trades = &data.frame();
  const std::string html = analysis::render_report_html(in);

  Json out = {{"format", format},
              {"template", in.template_name},
              {"preview", preview},
              {"trade_count", data.frame().size()},
              {"bytes", html.size()}};
  if (preview) {
    out["html"] = html;
    out["path"] = nullptr;
    return out;
  }
  // A failed write returns its error in place of the reply, so a path is reported only for a file
  // that was written.
  KOVRA_TRY_VOID(write_file_whole(target, html));
  out["path"] = target.string();
  return out;
}

}  // namespace

void add_report_methods(MethodTable& table) { table.add("reports.render", render); }

}  // namespace kovra::engine::methods
