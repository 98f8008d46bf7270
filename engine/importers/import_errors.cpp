// The user-facing errors of report import, in the application's language.
#include "import_errors.hpp"

namespace kovra::engine::importers {
namespace {

// Puts the detail in full-width parentheses at the end of the message, so a caller can pass an
// empty detail and get the bare sentence. The stable code text, not the message, is what
// identifies the error.
ImportError make(ErrorCode code, std::string message, std::string_view detail) {
  if (!detail.empty()) {
    message += "（";
    message += detail;
    message += "）";
  }
  return {std::string(error_code_text(code)), std::move(message)};
}

}  // namespace

ImportError unsupported_format_error(std::string_view detail) {
  return make(ErrorCode::ParserUnsupportedFormat,
              "暂不支持这个文件格式，请导入 MT4/MT5 HTML 报告或标准 CSV。", detail);
}

ImportError malformed_report_error(std::string_view detail) {
  return make(ErrorCode::ParserMalformedHtml,
              "报告内容不完整或格式异常，请重新从 MT4/MT5 导出后再导入。", detail);
}

ImportError empty_trades_error() {
  return make(ErrorCode::ParserEmptyTrades,
              "没有识别到可分析的交易记录，请确认报告里包含历史订单。", {});
}

// Here `what` lands inside the parentheses that make adds, so it should be a short noun naming
// what was too big, as dispatch passes for the file.
ImportError too_large_error(std::string_view what) {
  return make(ErrorCode::ImportTooLarge, "文件内容超出可导入的大小上限，无法导入。", what);
}

ImportError tester_graph_only_error() {
  return make(ErrorCode::ImportTesterGraphOnly,
              "这是 MT5 回测净值曲线，不含交易记录，不可单独导入；请导入同一回测的 HTML 或 Excel "
              "报告。",
              {});
}

ImportError legacy_xls_error() {
  return make(ErrorCode::ImportLegacyXls,
              "暂不支持旧版 Excel（.xls）文件，请在 Excel 中另存为 .xlsx 后再导入。", {});
}

ImportError csv_mapping_error(std::string_view detail) {
  return make(ErrorCode::ImportCsvMapping, "CSV 列对应关系不完整，请检查字段映射后重试。", detail);
}

// Skips make because the place belongs inside the sentence. Row 12, ticket 345 begins "报告第 12 行（订单
// 345）的", and `what` must read on from there as a clause naming field and fault.
ImportError invalid_value_error(std::size_t row, std::string_view ticket, std::string_view what) {
  // Row 0 means unknown and becomes "一行", so no false row number is printed.
  std::string where = row > 0 ? "第 " + std::to_string(row) + " 行" : std::string("一行");
  if (!ticket.empty()) where += "（订单 " + std::string(ticket) + "）";
  return {std::string(error_code_text(ErrorCode::ParserInvalidValue)),
          "报告" + where + "的" + std::string(what) + "，无法导入；请检查或重新导出报告后再导入。"};
}

}  // namespace kovra::engine::importers
