// Cell texts of an xlsx workbook, read with hard limits so a hostile archive cannot exhaust memory.
#include "xlsx_reader.hpp"

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <pugixml.hpp>

#include "import_errors.hpp"
#include "kovra/text.hpp"
#include "parse_bounds.hpp"
#include "text_decoding.hpp"

namespace kovra::engine::importers {
namespace {

struct ArchiveCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct FileCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

// Reads named parts of one archive against a byte count that runs over all of them, so one reader
// must serve the whole workbook. The archive and the limits are borrowed and must outlive it.
class PartReader {
 public:
  // The cap on the total is the archive's size times the ratio, raised to the allowance for small
  // archives and then held to max_total_bytes. If the allowance were 1 MB and the ratio 100, a 5
  // kB archive would get 1 MB and a 50 kB one 5 MB.
  PartReader(zip_t* zip, const XlsxLimits& limits, std::size_t archive_bytes)
      : zip_(zip),
        limits_(limits),
        max_total_(std::min(
            limits.max_total_bytes,
            std::max(limits.inflate_allowance, archive_bytes * limits.max_inflate_ratio))) {}

  // Inflates one part, stopping as soon as it passes the limits: the sizes a zip declares
  // cannot be trusted, so the bytes actually produced are counted.
  Expected<std::optional<std::string>, ImportError> read(const std::string& name) {
    const zip_int64_t index = zip_name_locate(zip_, name.c_str(), ZIP_FL_NOCASE);
    // An absent part is no error: the empty optional lets each caller decide whether it can do
    // without.
    if (index < 0) return std::optional<std::string>{};
    std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(zip_, index, 0));
    if (!file) return malformed_report_error("xlsx: " + name);
    std::string out;
    char buf[65536];
    while (true) {
      const zip_int64_t n = zip_fread(file.get(), buf, sizeof buf);
      if (n < 0) return malformed_report_error("xlsx: " + name);
      if (n == 0) break;
      total_ += static_cast<std::size_t>(n);
      // Tested before the append, so the kept text stays within max_part_bytes and an overrun
      // costs at most one buffer of inflated bytes.
      if (out.size() + static_cast<std::size_t>(n) > limits_.max_part_bytes || total_ > max_total_)
        return too_large_error("xlsx");
      out.append(buf, static_cast<std::size_t>(n));
    }
    return std::optional<std::string>(std::move(out));
  }

  // Bytes inflated so far, over every part read.
  std::size_t total() const { return total_; }

 private:
  zip_t* zip_;
  const XlsxLimits& limits_;
  std::size_t max_total_;
  std::size_t total_ = 0;
};

// load_buffer works on a copy of the data, so the string may be freed once this returns.
bool load_xml(pugi::xml_document& doc, const std::string& data) {
  // pugixml detects UTF-16 from the byte-order mark the exporter writes.
  return static_cast<bool>(
      doc.load_buffer(data.data(), data.size(), pugi::parse_default, pugi::encoding_auto));
}

// Element name without any namespace prefix.
std::string_view local_name(const pugi::xml_node& n) {
  std::string_view name = n.name();
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Gives a null node when there is no match; pugixml answers calls on one with empty results, so
// lookups can be chained without a test.
pugi::xml_node child_local(const pugi::xml_node& n, std::string_view name) {
  for (pugi::xml_node c : n.children())
    if (local_name(c) == name) return c;
  return {};
}

// All text of <t> elements under a string item (plain or rich text runs).
std::string string_item_text(const pugi::xml_node& si) {
  std::string out;
  // Only direct children are looked at, so phonetic guides, whose t sits inside rPh, stay out of
  // the text.
  for (pugi::xml_node c : si.children()) {
    const std::string_view ln = local_name(c);
    if (ln == "t") {
      out += c.text().get();
    } else if (ln == "r") {
      if (pugi::xml_node t = child_local(c, "t")) out += t.text().get();
    }
  }
  return out;
}

// "BC12" -> column index 54 (0-based); -1 when malformed.
long column_of(std::string_view ref) {
  long col = 0;
  std::size_t i = 0;
  while (i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z') {
    // Letters count in base 26 with A as 1: for "BC12", B gives 2, C gives 2 * 26 + 3 = 55, and
    // the return subtracts 1. The bound, Excel's widest sheet, is tested at each letter, so a long
    // run of letters cannot overflow.
    col = col * 26 + (ref[i] - 'A' + 1);
    if (col > 16384) return -1;
    ++i;
  }
  return i == 0 ? -1 : col - 1;
}

std::string resolve_target(std::string target) {
  // Zip entry names have no leading slash, and relative targets start from the workbook's folder:
  // "/xl/worksheets/sheet1.xml" loses its slash and "worksheets/sheet1.xml" gains "xl/".
  if (!target.empty() && target[0] == '/') return target.substr(1);
  if (target.rfind("xl/", 0) == 0) return target;
  return "xl/" + target;
}

}  // namespace

bool looks_like_zip(std::span<const std::byte> bytes) {
  return bytes.size() >= 4 && std::memcmp(bytes.data(), "PK\x03\x04", 4) == 0;
}

bool looks_like_legacy_xls(std::span<const std::byte> bytes) {
  static const unsigned char ole[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  return bytes.size() >= 8 && std::memcmp(bytes.data(), ole, 8) == 0;
}

namespace {

// With `with_sheets` false, stops after the shared strings and returns them as one column.
Expected<std::vector<XlsxSheet>, ImportError> read_workbook(std::span<const std::byte> bytes,
                                                            const XlsxLimits& limits,
                                                            bool with_sheets) {
  zip_error_t err;
  zip_error_init(&err);
  // The 0 leaves the buffer with the caller: libzip reads from it in place, so the bytes must stay
  // alive while the archive is open.
  zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &err);
  if (!src) {
    zip_error_fini(&err);
    return malformed_report_error("xlsx");
  }
  Archive zip(zip_open_from_source(src, ZIP_RDONLY, &err));
  zip_error_fini(&err);
  if (!zip) {
    // The archive takes over the source only when opening succeeds; after a failure it is still
    // ours to free.
    zip_source_free(src);
    return malformed_report_error("xlsx");
  }
  if (static_cast<std::size_t>(zip_get_num_entries(zip.get(), 0)) > limits.max_entries)
    return too_large_error("xlsx");

  PartReader parts(zip.get(), limits, bytes.size());

  // Sheet names and their part paths from the workbook and its relations.
  std::vector<std::pair<std::string, std::string>> sheet_parts;
  {
    auto wb = parts.read("xl/workbook.xml");
    if (!wb) return wb.error();
    auto rels = parts.read("xl/_rels/workbook.xml.rels");
    if (!rels) return rels.error();
    // A zip without this part is some other kind of file, hence unsupported and not malformed.
    if (!*wb) return unsupported_format_error("xlsx");
    pugi::xml_document wdoc, rdoc;
    if (!load_xml(wdoc, **wb)) return malformed_report_error("xlsx");
    std::map<std::string, std::string> targets;
    // Relations that are absent or unparsable leave targets empty, and the sheets then fall back
    // to numbered part names.
    if (*rels && load_xml(rdoc, **rels)) {
      for (pugi::xml_node r : rdoc.document_element().children())
        if (local_name(r) == "Relationship")
          targets[r.attribute("Id").value()] = resolve_target(r.attribute("Target").value());
    }
    pugi::xml_node sheets = child_local(wdoc.document_element(), "sheets");
    std::size_t ordinal = 0;
    for (pugi::xml_node s : sheets.children()) {
      if (local_name(s) != "sheet") continue;
      ++ordinal;
      std::string rid;
      for (pugi::xml_attribute a : s.attributes()) {
        std::string_view an = a.name();
        // The namespace prefix may differ from r, so a longer name ending in ":id" counts too;
        // sheetId has no colon and is not taken.
        if (an == "r:id" || (an.size() > 3 && an.substr(an.size() - 3) == ":id")) rid = a.value();
      }
      // A sheet whose relation is unknown gets its path from its place in the list, the third one
      // xl/worksheets/sheet3.xml.
      auto it = targets.find(rid);
      sheet_parts.emplace_back(s.attribute("name").value(),
                               it != targets.end()
                                   ? it->second
                                   : "xl/worksheets/sheet" + std::to_string(ordinal) + ".xml");
    }
  }
  if (sheet_parts.empty()) return unsupported_format_error("xlsx");

  std::vector<std::string> shared;
  {
    auto ss = parts.read("xl/sharedStrings.xml");
    if (!ss) return ss.error();
    if (*ss) {
      pugi::xml_document doc;
      if (!load_xml(doc, **ss)) return malformed_report_error("xlsx");
      for (pugi::xml_node si : doc.document_element().children()) {
        if (local_name(si) != "si") continue;
        // Empty items are kept too, because cells name a string by its position.
        shared.push_back(string_item_text(si));
        // Every text goes on into stored names and replies, which must be UTF-8.
        if (!compute::is_valid_utf8(shared.back()))
          return malformed_report_error("xlsx: 文本编码无效");
      }
    }
  }

  std::vector<XlsxSheet> out;
  // One row with one cell per string, which read_xlsx_shared_strings relies on when it takes
  // front().
  if (!with_sheets) {
    XlsxSheet strings;
    strings.name = "sharedStrings";
    for (std::size_t i = 0; i < shared.size(); ++i)
      strings.rows.push_back({i + 1, {{0, std::move(shared[i])}}});
    out.push_back(std::move(strings));
    return out;
  }
  // This count and the next run on across the sheets, so spreading cells over many sheets does not
  // widen the limits.
  std::size_t cells = 0;
  std::size_t text_bytes = 0;  // of every cell's text, a shared string once per cell naming it
  for (const auto& [name, path] : sheet_parts) {
    auto data = parts.read(path);
    if (!data) return data.error();
    if (!*data) continue;
    pugi::xml_document doc;
    if (!load_xml(doc, **data)) return malformed_report_error("xlsx");
    XlsxSheet sheet;
    sheet.name = name;
    sheet.xml_bytes = (*data)->size();
    data->reset();  // the document holds what it needs
    // Cell text may grow to the bytes inflated so far, or to the allowance if that is more. A 1 MB
    // shared string named by 1000 cells would otherwise turn into 1 GB.
    const std::size_t text_limit = std::max(ParseBudget::kTextAllowance, parts.total());
    pugi::xml_node sheet_data = child_local(doc.document_element(), "sheetData");
    std::size_t next_row = 1;
    std::size_t last_row = 0;
    for (pugi::xml_node row : sheet_data.children()) {
      if (local_name(row) != "row") continue;
      std::size_t r = next_row;
      if (const char* rattr = row.attribute("r").value(); *rattr) {
        const long v = std::strtol(rattr, nullptr, 10);
        // Excel's last row is 1,048,576. strtol gives 0 for text that is no number, so that is
        // refused as well.
        if (v < 1 || v > 1'048'576) return malformed_report_error("xlsx");
        r = static_cast<std::size_t>(v);
      }
      next_row = r + 1;
      // grid_from_xlsx subtracts row numbers as unsigned values, so a row going back would wrap
      // round to a huge gap.
      if (r < last_row) return malformed_report_error("xlsx");  // rows go forward
      last_row = r;
      // A row given twice goes on where it stood.
      const bool same_row = !sheet.rows.empty() && sheet.rows.back().number == r;
      XlsxRow fresh;
      // For a repeated row this refers into sheet.rows; nothing is added there until the row's
      // cells are read, so the reference stays valid.
      XlsxRow& kept = same_row ? sheet.rows.back() : fresh;
      kept.number = r;
      bool in_order = true;
      long next_col = 0;
      for (pugi::xml_node c : row.children()) {
        if (local_name(c) != "c") continue;
        long col = next_col;
        if (const char* ref = c.attribute("r").value(); *ref) col = column_of(ref);
        if (col < 0) return malformed_report_error("xlsx");
        // Set before empty cells are skipped, so they still hold their column for later cells
        // without a reference.
        next_col = col + 1;
        std::string_view type = c.attribute("t").value();
        const std::string* shared_text = nullptr;
        std::string own_text;
        if (type == "inlineStr") {
          own_text = string_item_text(child_local(c, "is"));
        } else {
          std::string_view v = child_local(c, "v").text().get();
          if (type == "s") {
            const long idx = std::strtol(std::string(v).c_str(), nullptr, 10);
            if (idx >= 0 && static_cast<std::size_t>(idx) < shared.size())
              shared_text = &shared[idx];
          } else {
            own_text = v;
          }
        }
        const std::size_t size = shared_text ? shared_text->size() : own_text.size();
        if (size == 0) continue;
        if (!shared_text && !compute::is_valid_utf8(own_text))
          return malformed_report_error("xlsx: 文本编码无效");
        if (++cells > limits.max_cells) return too_large_error("xlsx");
        // Checked before the text is copied: one long shared string named by many cells.
        text_bytes += size;
        if (text_bytes > text_limit) return too_large_error("xlsx: 文本");
        const auto column = static_cast<std::size_t>(col);
        // Equal columns count as out of order too, so that duplicates reach the merge below.
        if (!kept.cells.empty() && kept.cells.back().column >= column) in_order = false;
        kept.cells.push_back({column, shared_text ? *shared_text : std::move(own_text)});
      }
      if (!in_order) {
        // Cells out of column order, or a column given twice (the last one stands).
        std::stable_sort(kept.cells.begin(), kept.cells.end(),
                         [](const XlsxCell& a, const XlsxCell& b) { return a.column < b.column; });
        // The sort is stable, so equal columns keep document order and the later one overwrites:
        // columns 2, 0, 2 become 0, 2 with the last text. grid_from_xlsx sizes a row by its last
        // cell and needs this ascending order.
        std::vector<XlsxCell> unique;
        for (auto& cell : kept.cells) {
          if (!unique.empty() && unique.back().column == cell.column)
            unique.back() = std::move(cell);
          else
            unique.push_back(std::move(cell));
        }
        kept.cells = std::move(unique);
      }
      // Rows without text are not stored; grid_from_xlsx sees the gap in the numbers and lays out
      // blank rows.
      if (!same_row && !kept.cells.empty()) sheet.rows.push_back(std::move(fresh));
    }
    out.push_back(std::move(sheet));
  }
  return out;
}

}  // namespace

Expected<std::vector<XlsxSheet>, ImportError> read_xlsx(std::span<const std::byte> bytes,
                                                        const XlsxLimits& limits) {
  return read_workbook(bytes, limits, true);
}

Expected<std::vector<std::string>, ImportError> read_xlsx_shared_strings(
    std::span<const std::byte> bytes, const XlsxLimits& limits) {
  auto book = read_workbook(bytes, limits, false);
  if (!book) return book.error();
  std::vector<std::string> out;
  for (auto& row : book->front().rows) out.push_back(std::move(row.cells.front().text));
  return out;
}

}  // namespace kovra::engine::importers
