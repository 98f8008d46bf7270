#include "csv_table.hpp"

#include <array>
#include <cctype>

#include "csv_repair.hpp"
#include "report_values.hpp"

namespace kovra::engine::importers {
namespace {

char pick_delimiter(std::string_view first_line) {
  std::size_t counts[3] = {0, 0, 0};
  const char cand[3] = {',', ';', '\t'};
  bool quoted = false;
  for (char c : first_line) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    for (int k = 0; k < 3; ++k)
      if (c == cand[k]) ++counts[k];
  }
  int best = 0;
  for (int k = 1; k < 3; ++k)
    if (counts[k] > counts[best]) best = k;
  return cand[best];
}

// Header text reduced to letters and digits, plus '/' kept ("s/l", "buy/sell").
std::string normalise_header(std::string_view h) {
  std::string out;
  for (char c : trim(h)) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u))
      out += static_cast<char>(std::tolower(u));
    else if (c == '/' || c == '#' || static_cast<unsigned char>(c) >= 0x80)
      out += c;
  }
  if (out.size() >= 2 && out.front() == '<' && out.back() == '>')
    out = out.substr(1, out.size() - 2);
  return out;
}

struct Alias {
  std::string_view field;
  std::array<std::string_view, 8> names;  // normalised, in order of preference
};

constexpr Alias kAliases[] = {
    {"ticket", {"ticket", "order", "position", "positionid", "orderid", "deal", "id", "#"}},
    {"symbol", {"symbol", "item", "instrument", "pair", "market"}},
    {"side", {"buy/sell", "side", "direction", "type", "action", "ordertype"}},
    {"open_time", {"opentime", "opendate", "timeopen", "opentimeutc", "entrytime", "open"}},
    {"close_time", {"closetime", "closedate", "timeclose", "closetimeutc", "exittime", "close"}},
    {"lots", {"lots", "volume", "lot", "size", "quantity", "vol"}},
    {"open_price", {"openprice", "priceopen", "entryprice", "openrate"}},
    {"close_price", {"closeprice", "priceclose", "exitprice", "closerate"}},
    {"sl", {"s/l", "sl", "stoploss", "stop"}},
    {"tp", {"t/p", "tp", "takeprofit", "target"}},
    {"commission", {"commission", "commissions", "comm", "fee", "fees"}},
    {"swap", {"swap", "swaps", "rollover", "storage"}},
    {"profit", {"profit", "grossprofit", "p/l", "pl", "pnl", "profitloss"}},
    {"profit_net", {"netprofit", "profitnet", "net", "netpl", "netpnl"}},
    {"magic", {"magic", "magicnumber", "expertid", "magicno"}},
    {"comment", {"comment", "ordercomment", "comments", "note"}},
};

}  // namespace

CsvTable parse_csv_head(std::string_view text, std::size_t max_rows) {
  CsvTable table;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  const std::size_t eol = text.find_first_of("\r\n");
  table.delimiter = pick_delimiter(text.substr(0, eol));

  std::vector<std::string> row;
  std::string cell;
  bool quoted = false;
  bool header_done = false;
  auto end_row = [&]() -> bool {
    row.push_back(std::move(cell));
    cell.clear();
    bool blank = true;
    for (const auto& c : row)
      if (!trim(c).empty()) blank = false;
    if (!blank) {
      if (!header_done) {
        for (auto& h : row) h = std::string(trim(h));
        table.headers = std::move(row);
        header_done = true;
      } else {
        table.rows.push_back(std::move(row));
      }
    }
    row.clear();
    return table.rows.size() < max_rows;
  };

  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"') {
        if (i + 1 < n && text[i + 1] == '"') {
          cell += '"';
          ++i;
        } else {
          quoted = false;
        }
      } else {
        cell += c;
      }
    } else if (c == '"' && cell.empty()) {
      quoted = true;
    } else if (c == table.delimiter) {
      row.push_back(std::move(cell));
      cell.clear();
    } else if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
      if (!end_row()) return table;
    } else {
      cell += c;
    }
    if (cell.size() > kMaxCsvCellBytes) {
      table.cell_too_large = true;
      return table;
    }
  }
  if (!cell.empty() || !row.empty()) end_row();
  return table;
}

std::map<std::string, std::string> suggest_csv_mapping(const std::vector<std::string>& headers) {
  std::vector<std::string> norm;
  norm.reserve(headers.size());
  for (const auto& h : headers) norm.push_back(normalise_header(h));
  std::map<std::string, std::string> mapping;
  std::vector<bool> used(headers.size(), false);
  for (const Alias& alias : kAliases) {
    bool found = false;
    for (std::string_view name : alias.names) {
      if (name.empty() || found) continue;
      for (std::size_t i = 0; i < norm.size(); ++i) {
        if (!used[i] && norm[i] == name) {
          mapping.emplace(std::string(alias.field), headers[i]);
          used[i] = true;
          found = true;
          break;
        }
      }
    }
  }
  return mapping;
}

double csv_header_coverage(const std::vector<std::string>& headers) {
  const auto mapping = suggest_csv_mapping(headers);
  std::size_t hit = 0, total = 0;
  for (std::string_view f : kCsvRequiredFields) {
    ++total;
    if (mapping.count(std::string(f)) || (f == "profit" && mapping.count("profit_net"))) ++hit;
  }
  return total ? static_cast<double>(hit) / static_cast<double>(total) : 0.0;
}

}  // namespace kovra::engine::importers
