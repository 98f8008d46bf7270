// The "reports.*" and "reports_plus.*" methods: reports of the selection rendered, and the custom
// report's parts.
#include <algorithm>

#include "analysis/analysis_parts.hpp"
#include "analysis/analysis_rows.hpp"
#include "analysis/custom_report.hpp"
#include "analysis/drawdown.hpp"
#include "analysis/report_html.hpp"
#include "common/folder_files.hpp"
#include "common/params.hpp"
#include "common/time_text.hpp"
#include "frame/analysis_data.hpp"
#include "store/store_access.hpp"

namespace kovra::engine::analysis {

namespace {

namespace fs = std::filesystem;

// output_of resolves this folder in the workspace, and a relative output_path is joined to it.
constexpr const char* kReportsFolder = "reports";

// The names of the selection's accounts, or the project's name.
Result<std::string> scope_label(MethodContext& ctx, const Json& p,
                                const std::vector<std::string>& accounts) {
  KOVRA_TRY(auto conn, methods::connect(ctx));
  KOVRA_TRY(auto project, methods::optional_text(p, "project_id"));
  // A project takes precedence over the accounts: its name labels the report, and an id without a
  // row falls through to the account names.
  if (project) {
    KOVRA_TRY(auto stmt, conn->prepare("SELECT name FROM projects WHERE id = ?1"));
    stmt.bind(1, *project);
    KOVRA_TRY(auto row, stmt.step());
    if (row) return stmt.text(0);
  }
  KOVRA_TRY(auto stmt, conn->prepare("SELECT name FROM accounts WHERE id = ?1"));
  std::string out;
  for (const auto& id : accounts) {
    // One prepared statement serves all the accounts, so it has to be reset before the next id is
    // bound.
    stmt.reset();
    stmt.bind(1, id);
    KOVRA_TRY(auto row, stmt.step());
    if (!row) continue;
    if (!out.empty()) out += ", ";
    out += stmt.text(0);
    // Tested after a name is appended, so the label ends with the name that takes it past 2000
    // bytes. A selection of very many accounts thus cannot fill the title and the heading.
    if (out.size() > 2000) break;
  }
  // The fallback also applies when accounts were given but none of their ids has a row with a
  // name.
  return out.empty() ? std::string("全部账户") : out;
}

// Where the report goes: the file the caller named in the reports folder, or, without a name,
// a new file there named by `prefix` and the time (never one written before).
struct ReportOutput {
  std::string currency;
  bool preview = false;
  std::optional<fs::path> named;  // the caller's file, replaced when it exists
  fs::path folder;
  std::string stem;  // of a new file's name
};

// Turns the caller's path into a file of the reports folder: a relative path is joined to the
// folder, an absolute one is handed on as given, and file_in_folder can refuse either. No request
// is a success with an empty optional, which deliver takes as the sign to create a new file.
Result<std::optional<fs::path>> named_file(const fs::path& folder,
                                           const std::optional<std::string>& requested) {
  if (!requested) return std::optional<fs::path>();
  const fs::path given(*requested);
  KOVRA_TRY(
      auto file,
      file_in_folder(folder, given.is_absolute() ? *requested : (folder / given).string(), false));
  // A file named just ".html" has no extension for std::filesystem and is refused here too.
  // Passing this test also means the file name is not empty, which front() below relies on.
  if (file.extension() != ".html" && file.extension() != ".htm") {
    return invalid_params("output_path must name an .html file");
  }
  if (file.filename().string().front() == '.') {
    return invalid_params("output_path must not name a hidden file");
  }
  return std::optional<fs::path>(file);
}

// What every render reads besides its content: the currency, whether it is a preview, and the
// file it goes to otherwise.
Result<ReportOutput> output_of(MethodContext& ctx, const Json& p, std::string_view prefix) {
  ReportOutput o;
  KOVRA_TRY(auto currency, methods::optional_text(p, "currency"));
  if (currency && currency->size() > 16) return invalid_params("currency is too long");
  o.currency = currency.value_or("USD");
  KOVRA_TRY_VOID(methods::number(p, "leverage", 0.0, 0.0, 1e9));
  KOVRA_TRY(o.preview, methods::optional_bool(p, "preview", false));
  KOVRA_TRY(auto requested, methods::optional_text(p, "output_path"));
  // A preview writes no file, so the folder is not resolved and output_path is not held to the
  // rules of named_file.
  if (!o.preview) {
    KOVRA_TRY(o.folder, workspace_folder(ctx.workspace, kReportsFolder));
    KOVRA_TRY(o.named, named_file(o.folder, requested));
    o.stem = std::string(prefix) + file_stamp();
  }
  return o;
}

// The answer of a render: the document itself for a preview, else the file it was written to.
Result<Json> deliver(Json out, const std::string& html, const ReportOutput& dest) {
  out["preview"] = dest.preview;
  // Counts the bytes of the text, not its characters; a Chinese character takes three in UTF-8.
  out["bytes"] = html.size();
  if (dest.preview) {
    out["html"] = html;
    out["path"] = nullptr;
    return out;
  }
  fs::path written;
  if (dest.named) {
    KOVRA_TRY_VOID(write_file_whole(*dest.named, html));
    written = *dest.named;
  } else {
    // The path comes from the result of write_new_file, since the stem alone does not tell the
    // caller which file was created.
    KOVRA_TRY(written, write_new_file(dest.folder, dest.stem, ".html", html));
  }
  out["path"] = written.string();
  return out;
}

// Format, template and output settings are checked before load_analysis_data, so a bad request
// fails without reading trades. The scope label has to wait until after the load because it needs
// the selection's account ids.
Result<Json> render(MethodContext& ctx, const Json& p) {
  KOVRA_TRY(auto format, methods::required_text(p, "format"));
  if (format != "html") return invalid_params("unsupported report format: " + format + " (html)");
  analysis::ReportInput in;
  KOVRA_TRY(auto tpl, methods::optional_text(p, "template"));
  // Without a template the "standard" default of ReportInput stays in place.
  if (tpl) {
    const auto& names = analysis::kReportTemplates;
    if (std::find(std::begin(names), std::end(names), *tpl) == std::end(names)) {
      return invalid_params("unknown report template: " + *tpl + " (standard, summary, trades)");
    }
    in.template_name = *tpl;
  }
  KOVRA_TRY(auto dest, output_of(ctx, p, "report_"));
  in.currency = dest.currency;

  KOVRA_TRY(auto data, analysis::load_analysis_data(ctx, p));
  KOVRA_TRY(in.metrics, analysis::basic_metrics(data));
  KOVRA_TRY(in.monthly, analysis::monthly_of(data));
  KOVRA_TRY(in.scope_label, scope_label(ctx, p, data.selection.account_ids));
  in.generated_at = now_utc_text();
  // The input holds a pointer into data, so data must stay alive until render_report_html has
  // returned.
  in.trades = &data.frame();
  const std::string html = analysis::render_report_html(in);

  // trade_count covers the whole selection, also where the trade table stops at kMaxReportTrades:
  // with 6200 trades it says 6200 beside 5000 listed rows.
  return deliver(
      {{"format", format}, {"template", in.template_name}, {"trade_count", data.frame().size()}},
      html, dest);
}

constexpr std::size_t kMaxComponents = 32;
constexpr const char* kDefaultCustomTitle = "Vesko官方 — 自定义报告";

// The chosen components, each known and listed once, in the order given.
Result<std::vector<std::string>> chosen_components(const Json& p) {
  auto it = p.find("components");
  if (it == p.end() || !it->is_array()) return invalid_params("components must be a list of ids");
  if (it->empty()) return invalid_params("components must name at least one report component");
  // The limit applies before duplicates are dropped, so 33 copies of one known id are refused.
  if (it->size() > kMaxComponents) {
    return invalid_params("components must hold at most " + std::to_string(kMaxComponents) +
                          " ids");
  }
  std::vector<std::string> out;
  for (const auto& e : *it) {
    if (!e.is_string()) return invalid_params("components must hold strings");
    const auto& id = e.get_ref<const std::string&>();
    if (!analysis::is_report_component(id)) {
      // Cuts the echoed id to 64 bytes so that an overlong one does not swell the message.
      return invalid_params("unknown report component: " + id.substr(0, 64));
    }
    // The first occurrence fixes the position: the ids a, b, a give a, b. A linear search is
    // enough for at most kMaxComponents entries.
    if (std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
  }
  return out;
}

// Uses neither the context nor the parameters, so the answer does not depend on the selection.
Result<Json> list_components(MethodContext&, const Json&) {
  return analysis::report_components_json();
}

Result<Json> list_templates(MethodContext&, const Json&) {
  return analysis::report_templates_json();
}

// Follows the same order as render: the request is checked in full, then the data is loaded, then
// the document is built and handed to deliver. Unlike there, a missing format is accepted and
// means html.
Result<Json> render_custom(MethodContext& ctx, const Json& p) {
  KOVRA_TRY(auto components, chosen_components(p));
  KOVRA_TRY(auto format, methods::optional_text(p, "format"));
  const std::string fmt = format.value_or("html");
  if (fmt != "html") {
    return invalid_params("unsupported report format: " + fmt.substr(0, 16) + " (html)");
  }
  analysis::CustomReportInput in;
  in.components = std::move(components);
  KOVRA_TRY(auto title, methods::optional_text(p, "title"));
  in.title = title.value_or(kDefaultCustomTitle);
  // The limit is in bytes, so a title in Chinese reaches it with about a third as many characters
  // as one in ASCII.
  if (in.title.size() > analysis::kMaxTitleBytes) {
    return invalid_params("title must be at most " + std::to_string(analysis::kMaxTitleBytes) +
                          " bytes");
  }
  KOVRA_TRY(auto dest, output_of(ctx, p, "custom_report_"));
  in.currency = dest.currency;

  KOVRA_TRY(auto data, analysis::load_analysis_data(ctx, p));
  in.initial_balance = data.initial_balance;
  KOVRA_TRY(in.metrics, analysis::basic_metrics(data));
  KOVRA_TRY(in.monthly, analysis::monthly_of(data));
  // Only the table's deepest periods become rows, and the report draws no underwater curve: a
  // million trades hold tens of thousands of periods, which would be built as JSON to be dropped.
  in.drawdown = analysis::drawdown_analysis(data.frame(), data.initial_balance, 1,
                                            analysis::kReportDrawdowns);
  KOVRA_TRY(in.scope_label, scope_label(ctx, p, data.selection.account_ids));
  in.generated_at = now_utc_text();
  in.trades = &data.frame();
  const std::string html = analysis::render_custom_report_html(in);

  return deliver(
      {{"format", fmt}, {"components", in.components}, {"trade_count", data.frame().size()}}, html,
      dest);
}

}  // namespace

// Both render entries set preview in their benchmark parameters, so a run returns the document and
// leaves the reports folder alone.
KOVRA_ANALYSIS_ROWS(reports) {
  return {
      {"reports.render", render,
       linear_bench(
           R"({"format": "html", "template": "standard", "preview": true, "currency": "USD"})")},
      {"reports_plus.list_components", list_components, linear_bench()},
      {"reports_plus.list_templates", list_templates, linear_bench()},
      {"reports_plus.render_custom", render_custom,
       linear_bench(
           R"({"components": ["kpi_grid", "advanced_risk", "equity_curve", "monthly_heatmap", "drawdown_table", "ai_summary"], "title": "Bench", "branding": null, "output_path": null, "format": "html", "preview": true, "currency": "USD", "leverage": null})")},
  };
}

}  // namespace kovra::engine::analysis
