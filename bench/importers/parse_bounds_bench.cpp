// Peak memory of parsing against file size, for the small files laid out to name far more than
// they hold (tests/engine/costly_layouts.hpp), beside a real report and a plain CSV: each file is
// parsed in a fresh child process (this program run again with --one), which reports its peak
// resident size above its size before parsing. Beside ours, parse_bounds_reference.py (Debian's
// /usr/bin/python3) reads the same file with Python's standard library (zipfile and ElementTree,
// csv, html.parser), keeping only the cells it holds, and reports the same.
//   kovra_parse_bounds_bench [SCALE]      (default 1; 4 lays out four times the rows)
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "analysis/optimization_table.hpp"
#include "costly_layouts.hpp"
#include "generated_csv.hpp"
#include "imported_report.hpp"

namespace {

namespace fs = std::filesystem;
using namespace kovra::engine;
using namespace kovra::engine::testing_zip;

std::size_t status_kib(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::size_t n = std::strlen(field);
  while (std::getline(in, line))
    if (line.compare(0, n, field) == 0) return std::strtoull(line.c_str() + n, nullptr, 10);
  return 0;
}

std::vector<std::byte> read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::byte> out(raw.size());
  std::memcpy(out.data(), raw.data(), raw.size());
  return out;
}

// In the child: parse one file the way its reader does and print "peak_kib outcome".
int parse_one(const std::string& reader, const fs::path& file) {
  const auto bytes = read_file(file);
  // The peak so far is the program's own: reset it, so that what follows is the parse.
  std::ofstream("/proc/self/clear_refs") << "5";
  const std::size_t before = status_kib("VmRSS:");
  std::string outcome;
  if (reader == "opt") {
    auto r = analysis::read_optimization_file(file);
    outcome = !r ? r.error().message : r->table ? "read" : r->message;
  } else {
    auto r = importers::import_report(bytes, reader == "auto" ? "" : reader, {});
    outcome = r ? std::to_string(r->trades.size()) + " trades" : r.error().code;
  }
  const std::size_t peak = status_kib("VmHWM:");
  std::printf("%zu %s\n", peak > before ? peak - before : 0, outcome.c_str());
  return 0;
}

struct Case {
  std::string label;
  std::string reader;  // an importer source type, "auto" (detected) or "opt"
  std::string name;    // file name, whose extension the reference reads by
  std::function<std::string(int)> make;
};

std::string text_of(const std::vector<std::byte>& b) {
  return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

std::string run(const std::string& cmd) {
  std::string out;
  if (FILE* p = ::popen(cmd.c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    ::pclose(p);
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--one") return parse_one(argv[2], argv[3]);
  const int scale = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
  const std::vector<Case> cases = {
      {"xlsx, one cell per row in XFD", "auto", "xfd.xlsx",
       [](int s) { return text_of(far_column_xlsx(1600 * s)); }},
      {"  the same, optimisation loader", "opt", "xfd-opt.xlsx",
       [](int s) { return text_of(far_column_xlsx(1600 * s, true)); }},
      {"xlsx, one cell per row in IV", "mt5_xlsx", "iv.xlsx",
       [](int s) { return text_of(far_column_xlsx(1600 * s, false, "IV")); }},
      {"xlsx, 100 KB shared string x 4000", "mt5_xlsx", "shared.xlsx",
       [](int s) { return text_of(shared_string_xlsx(100'000, 4000 * s)); }},
      {"csv, 1024 columns over rows of 1,1", "opt", "wide.csv",
       [](int s) { return wide_header_csv(1024, 40000 * s); }},
      {"html, text 1000 tables deep", "mt5_html", "nested.html",
       [](int s) { return nested_tables_html(1000, 100'000 * s); }},
      {"reference: csv, 20,000 trades", "manual_csv", "trades.csv",
       [](int s) { return kovra::bench::generated_csv_text(20000 * s); }},
      {"reference: real MT5 tester xlsx", "mt5_strategy_tester_xlsx", "real.xlsx",
       [](int) {
         std::ifstream in(fs::path(KOVRA_REAL_FIXTURES) /
                              "mt5_strategy_tester_xlsx/blueberry-xauusd-1390-trades.xlsx",
                          std::ios::binary);
         return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
       }},
  };
  const fs::path dir =
      fs::temp_directory_path() / ("kovra-parse-bounds-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string self = fs::canonical("/proc/self/exe").string();
  std::printf("%-36s %9s %10s %10s %7s  %s\n", "file", "KiB", "ours_MiB", "python_MiB", "ours/KB",
              "outcome");
  int status = 0;
  for (const Case& c : cases) {
    const fs::path file = dir / c.name;
    const std::string bytes = c.make(scale);
    std::ofstream(file, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    const std::string ours = run("'" + self + "' --one " + c.reader + " '" + file.string() + "'");
    const std::string python = run(
        "/usr/bin/python3 " KOVRA_BENCH_DIR "/parse_bounds_reference.py '" + file.string() + "'");
    std::size_t ours_kib = 0, python_kib = 0;
    char outcome[256] = "";
    if (std::sscanf(ours.c_str(), "%zu %255[^\n]", &ours_kib, outcome) < 1) status = 1;
    if (std::sscanf(python.c_str(), "%zu", &python_kib) != 1) python_kib = 0;
    const double kib = static_cast<double>(bytes.size()) / 1024.0;
    std::printf("%-36s %9.1f %10.1f %10.1f %7.1f  %s\n", c.label.c_str(), kib, ours_kib / 1024.0,
                python_kib / 1024.0, static_cast<double>(ours_kib) / kib, outcome);
    std::fflush(stdout);
  }
  fs::remove_all(dir);
  return status;
}
