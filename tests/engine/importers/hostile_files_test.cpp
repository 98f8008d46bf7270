// Broken, truncated and hostile inputs end in a clear error, never a crash or runaway memory.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "imported_report.hpp"
#include "test_zip.hpp"
#include "text_decoding.hpp"
#include "xlsx_reader.hpp"

namespace kovra::engine::importers {
namespace {

using namespace testing_zip;

// Feeds damaged, mislabelled and oversized inputs to import_report and read_xlsx and checks that
// they end in a named error or, for cut HTML, at most in a bounded result. Inputs are built in
// memory or made from report fixtures that read_fixture loads from under KOVRA_REAL_FIXTURES. One
// table of cases shares a loop, while archives, truncation and size limits have tests of their
// own. A missing fixture is recorded with EXPECT_TRUE, since ASSERT_TRUE cannot be used in a
// function that returns a value, so the caller carries on with empty bytes.
std::vector<std::byte> read_fixture(const std::string& rel) {
  std::ifstream in(std::filesystem::path(KOVRA_REAL_FIXTURES) / rel, std::ios::binary);
  EXPECT_TRUE(in.good()) << "missing fixture " << rel;
  std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return bytes_of(raw);
}

// An empty source_type leaves the format to be worked out from the bytes. A null code accepts
// whatever refusal comes, as long as its code is not empty; otherwise the code must match exactly.
struct HostileCase {
  const char* name;
  std::vector<std::byte> bytes;
  const char* source_type;
  const char* code;
};

TEST(HostileFiles, EndInClearErrors) {
  // The fixed seed gives the same junk on every run, so a failure can be repeated.
  std::mt19937 rng(7);
  std::string junk(200000, '\0');
  for (char& c : junk) c = static_cast<char>(rng());
  const auto xlsx = read_fixture("mt5_xlsx/hfm-demo-stopout-deposit.xlsx");
  const auto html = read_fixture("mt4_html/tradeslide-eur-api-deposit-commission.htm");
  std::string nested = "<html><body>";
  for (int i = 0; i < 200000; ++i) nested += "<div>";
  std::string huge_cell = "symbol,side,open_time,close_time,lots,profit\n\"";
  huge_cell.append(1 << 20, 'x');
  huge_cell += "\",buy,2020.01.01,2020.01.02,1,1\n";
  // Unquoted, after a faulty row and in a later part of the file: still the size refusal.
  std::string huge_plain_cell =
      "symbol,side,open_time,close_time,lots,profit\nEURUSD,buy,soon,2020.01.02,1,1\n";
  // At 37 bytes a row, these put about 1.48 MB of valid rows between the faulty row and the 128
  // KiB cell. The open time "soon" is a fault of its own, so expecting IMPORT.TOO_LARGE also fixes
  // which of the two errors is reported.
  for (int i = 0; i < 40000; ++i) huge_plain_cell += "EURUSD,buy,2020.01.01,2020.01.02,1,1\n";
  huge_plain_cell.append(1 << 17, 'x');
  huge_plain_cell += ",buy,2020.01.01,2020.01.02,1,1\n";

  // Some cases pair whole, readable bytes with the wrong source type: the stated type must not be
  // taken over what the bytes are. Half an xlsx has lost the zip directory, which sits at the end
  // of an archive. The legacy xls string is given its length, 12, because its zero bytes would
  // otherwise end it early.
  const std::vector<HostileCase> cases = {
      {"png named as report", bytes_of("\x89PNG\r\n\x1a\n\0\0\0\rIHDR"), "",
       "PARSER.UNSUPPORTED_FORMAT"},
      {"binary junk as html", bytes_of(junk), "mt4_html", nullptr},
      {"binary junk undetected", bytes_of(junk), "", "PARSER.UNSUPPORTED_FORMAT"},
      {"truncated xlsx", std::vector<std::byte>(xlsx.begin(), xlsx.begin() + xlsx.size() / 2),
       "mt5_xlsx", "PARSER.MALFORMED_HTML"},
      {"zip without workbook", make_zip({{"hello.txt", "hi"}}), "mt5_xlsx",
       "PARSER.UNSUPPORTED_FORMAT"},
      {"xlsx bytes claimed as html", xlsx, "mt4_html", "PARSER.UNSUPPORTED_FORMAT"},
      {"html claimed as xlsx", html, "mt5_xlsx", "PARSER.UNSUPPORTED_FORMAT"},
      {"deep nesting", bytes_of(nested), "mt4_html", "PARSER.MALFORMED_HTML"},
      {"huge csv cell", bytes_of(huge_cell), "manual_csv", "IMPORT.TOO_LARGE"},
      {"huge unquoted csv cell", bytes_of(huge_plain_cell), "manual_csv", "IMPORT.TOO_LARGE"},
      {"legacy xls", bytes_of(std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0\0\0", 12)), "",
       "IMPORT.LEGACY_XLS"},
      {"tester graph alone",
       bytes_of("<DATE>\t<BALANCE>\t<EQUITY>\t<DEPOSIT LOAD>\n2024.01.02 00:00\t1000\t1000\t0\n"),
       "", "IMPORT.TESTER_GRAPH_ONLY"},
      {"empty", {}, "", "PARSER.EMPTY_TRADES"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = import_report(c.bytes, c.source_type, ImportOptions{});
    // Leaves the whole test at the first input that imports, since the checks below need an error
    // to read.
    ASSERT_FALSE(r.has_value());
    if (c.code) {
      EXPECT_EQ(r.error().code, c.code);
    } else {
      EXPECT_FALSE(r.error().code.empty());
    }
    EXPECT_FALSE(r.error().message.empty());
  }
}

// Every part of an archive, by name.
std::vector<std::pair<std::string, std::string>> zip_parts(const std::vector<std::byte>& bytes) {
  std::vector<std::pair<std::string, std::string>> parts;
  zip_error_t err;
  zip_error_init(&err);
  // The 0 leaves the buffer with the caller, so bytes must outlive the archive.
  zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &err);
  zip_t* z = zip_open_from_source(src, ZIP_RDONLY, &err);
  // If the archive does not open, no parts are returned, and the caller's check that something was
  // changed fails.
  for (zip_int64_t i = 0; z && i < zip_get_num_entries(z, 0); ++i) {
    zip_stat_t st;
    zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st);
    std::string data(st.size, '\0');
    zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
    zip_fread(f, data.data(), st.size);
    zip_fclose(f);
    // st.name points into the archive's own memory, so the name is copied here, before zip_close.
    parts.emplace_back(st.name, std::move(data));
  }
  if (z) zip_close(z);
  zip_error_fini(&err);
  return parts;
}

// Text that is not UTF-8 in a workbook is the report's fault, not a failure of the caller.
TEST(HostileFiles, WorkbookTextThatIsNotUtf8IsAMalformedReport) {
  auto parts = zip_parts(read_fixture("mt5_xlsx/hfm-demo-stopout-deposit.xlsx"));
  bool changed = false;
  for (auto& [name, data] : parts) {
    if (name != "xl/sharedStrings.xml") continue;
    // The part as UTF-8, with a stray byte in the account holder's name.
    std::string xml = decode_to_utf8(bytes_of(data)).utf8;
    const std::size_t at = xml.find("Aron Ngeno");
    // replace throws on npos, so the test has to stop here if the text is gone.
    ASSERT_NE(at, std::string::npos);
    // 0xFF and 0xFE occur nowhere in valid UTF-8. The markup around them stays intact, so the text
    // itself is the only thing wrong with the part.
    xml.replace(at, 4, "Ar\xFF\xFEn");
    data = xml;
    changed = true;
  }
  // Without this, a workbook lacking the part would be imported unaltered and the test would no
  // longer be about its text.
  ASSERT_TRUE(changed);
  auto r = import_report(make_zip(parts), "mt5_xlsx", ImportOptions{});
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error().code, "PARSER.MALFORMED_HTML");
}

TEST(HostileFiles, TruncatedHtmlNeverCrashes) {
  const auto html = read_fixture("mt4_html/fyntura-open-trades-withdrawals.htm");
  // The cuts below are only meaningful, and only in range, on the whole report.
  ASSERT_GT(html.size(), 1000u);
  // The braces around 100 give the list one element type; a plain int beside size_t values would
  // not compile.
  for (std::size_t cut : {std::size_t{100}, html.size() / 3, html.size() / 2, html.size() - 10}) {
    std::vector<std::byte> part(html.begin(), html.begin() + cut);
    auto r = import_report(part, "mt4_html", ImportOptions{});
    // Both outcomes are allowed: a cut report may still read, but then it must not yield more than
    // 297 trades.
    if (r) {
      EXPECT_LE(r->trades.size(), 297u);
    }
  }
}

TEST(HostileFiles, ZipBombStopsAtInflateLimit) {
  // 64 MiB of one repeated byte deflates to about 64 KiB.
  const std::string bomb = "<sst><si><t>" + std::string(64u << 20, 'A') + "</t></si></sst>";
  const auto zip = make_zip({{"xl/workbook.xml", kWorkbook},
                             {"xl/_rels/workbook.xml.rels", kRels},
                             {"xl/sharedStrings.xml", bomb}});
  // With the archive under 1 MiB, the refusals below are about what it inflates to, not the size
  // of the file.
  ASSERT_LT(zip.size(), 1u << 20);
  // The shared strings inflate to just over 64 MiB, past both the 8 MiB limit for a part and the
  // 16 MiB limit for the total.
  auto r = read_xlsx(zip, XlsxLimits{8u << 20, 16u << 20});
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error().code, "IMPORT.TOO_LARGE");
  ImportOptions options;
  // The same part limit, this time passed through the import's own options.
  options.max_xlsx_part_bytes = 8u << 20;
  auto imported = import_report(zip, "mt5_xlsx", options);
  ASSERT_FALSE(imported.has_value());
  EXPECT_EQ(imported.error().code, "IMPORT.TOO_LARGE");
  // Within generous part limits it is still refused: it inflates a thousand times its size.
  r = read_xlsx(zip, XlsxLimits{128u << 20, 256u << 20});
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error().code, "IMPORT.TOO_LARGE");
  // Let inflate that far, the bomb is just one long string, and reads.
  EXPECT_TRUE(read_xlsx(zip, XlsxLimits{.max_part_bytes = 128u << 20,
                                        .max_total_bytes = 256u << 20,
                                        .max_inflate_ratio = 2000})
                  .has_value());
}

TEST(HostileFiles, FileOverSizeCapIsRefusedUnread) {
  ImportOptions options;
  options.max_file_bytes = 1000;
  // One byte over the cap of 1000.
  const auto big = bytes_of(std::string(1001, 'a'));
  auto r = import_report(big, "manual_csv", options);
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error().code, "IMPORT.TOO_LARGE");
}

}  // namespace
}  // namespace kovra::engine::importers
