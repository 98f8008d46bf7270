// The page's road into the back end: command lookup, argument decoding, serving embedded assets
// and one whole command round trip over loopback HTTP.
#include <benchmark/benchmark.h>
#include <brotli/encode.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <random>
#include <thread>

#include "shell/csp.hpp"
#include "shell/http_server.hpp"

namespace kovra::shell {
namespace {

// Output is sized to the encoder's worst-case bound first, then cut back to the bytes actually
// written.
std::string brotli(const std::string& data) {
  std::string out(BrotliEncoderMaxCompressedSize(data.size()) + 64, '\0');
  // Both input and output of the encoder: the room in `out` on entry, the compressed length on
  // return.
  std::size_t size = out.size();
  BrotliEncoderCompress(9, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT, data.size(),
                        reinterpret_cast<const std::uint8_t*>(data.data()), &size,
                        reinterpret_cast<std::uint8_t*>(out.data()));
  out.resize(size);
  return out;
}

// An entry page of 15 kB with one style placeholder, a 250 kB main chunk and 129 script hashes,
// the sizes of the real front end.
struct FrontEnd {
  // These strings own the bytes. `entries` keeps raw pointers into `page_z` and `script_z`, so
  // neither may change once the constructor has filled it.
  std::string page, script, page_z, script_z;
  std::vector<std::string> hash_text;
  // Views into `hash_text`, taken by a second loop after that vector has stopped growing, so no
  // string is relocated under its view.
  std::vector<std::string_view> hashes;
  std::vector<std::string_view> page_hashes{"'sha256-THEMEHASHTHEMEHASHTHEMEHASHTHEMEHASH0000='"};
  std::vector<EmbeddedAsset> entries;
  std::vector<PageHashes> pages;
  EmbeddedAssets table;

  FrontEnd() {
    // A fixed seed gives the same script text, and so the same compressed size, on every run. The
    // modulus 9 below is the length of `words`.
    std::mt19937 rng(7);
    const char* words[] = {"const ", "function ", "return ", "kovra", "(a,b)",
                           "=>",     "{",         "}",       ";\n"};
    while (script.size() < 255'000) script += words[rng() % 9];
    page = "<!doctype html><style nonce=\"__KOVRA_STYLE_NONCE__\">";
    while (page.size() < 14'700) page += ".boot-x{display:flex}";
    page += "</style>";
    page_z = brotli(page);
    script_z = brotli(script);
    // The letter repeats every 26 entries: i = 0, 26 and 52 all give 43 times 'A'.
    for (int i = 0; i < 129; ++i)
      hash_text.push_back("'sha256-" + std::string(43, 'A' + i % 26) + "='");
    for (const auto& h : hash_text) hashes.push_back(h);
    // Each entry gives the compressed bytes and their length, then the length before compression.
    entries = {
        {"/assets/index-AbCd1234.js", reinterpret_cast<const unsigned char*>(script_z.data()),
         script_z.size(), script.size()},
        {"/index.html", reinterpret_cast<const unsigned char*>(page_z.data()), page_z.size(),
         page.size()}};
    pages = {{"/index.html", page_hashes}};
    table = EmbeddedAssets{entries, hashes, pages};
  }
};

// Built on the first call and then shared. The benchmarks call it before their loops, so
// generating and compressing the assets is not timed.
const FrontEnd& front_end() {
  static const FrontEnd f;
  return f;
}

constexpr const char* kPolicy =
    "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' "
    "data: blob: https:; font-src 'self' data:; connect-src 'self'";

// One iteration makes two lookups, a short name and a long one, so the reported time covers the
// pair.
void BM_CommandLookup(benchmark::State& state) {
  const auto& table = CommandTable::builtin();
  for (auto _ : state) {
    benchmark::DoNotOptimize(table.find("kovra_log"));
    benchmark::DoNotOptimize(table.find("kovra_stress_scenarios_correlation_breakdown"));
  }
}
BENCHMARK(BM_CommandLookup);

void BM_DecodeLogPayload(benchmark::State& state) {
  const CommandRow* row = CommandTable::builtin().find("kovra_log");
  // Row and body are made once outside the loop, which leaves only `decode_args` in the timing.
  const CallBody body = CallBody::from_http(
      R"({"payload":{"level":"error","msg":"[KOVRA invoke] kovra_get_metrics failed","ctx":{"code":"RPC.TIMEOUT","recoverable":true}}})");
  for (auto _ : state) benchmark::DoNotOptimize(decode_args(*row, body));
}
BENCHMARK(BM_DecodeLogPayload);

void BM_ServeEntryPage(benchmark::State& state) {
  AssetStore store(front_end().table, kPolicy);
  for (auto _ : state) benchmark::DoNotOptimize(store.serve("/", fresh_nonce));
}
BENCHMARK(BM_ServeEntryPage)->Unit(benchmark::kMicrosecond);

void BM_ServeMainChunk(benchmark::State& state) {
  AssetStore store(front_end().table, kPolicy);
  for (auto _ : state)
    benchmark::DoNotOptimize(store.serve("/assets/index-AbCd1234.js", fresh_nonce));
  // The rate counts the script's uncompressed length, not the smaller brotli bytes held in the
  // table.
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations() * front_end().script.size()));
}
BENCHMARK(BM_ServeMainChunk)->Unit(benchmark::kMicrosecond);

// Binding with port 0 lets the kernel choose a port, which `getsockname` reads back. Closing the
// socket releases it again, so the caller still has to check its own bind.
int free_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  // The port is stored in network order: 8080 is the bytes 1F 90, which a little-endian machine
  // would read as 36895 without the conversion.
  return ntohs(a.sin_port);
}

// kovra_log from a kept-alive connection, through access checks, dispatcher and worker thread.
void BM_IpcRoundTrip(benchmark::State& state) {
  const int port = free_port();
  // "secret" has to match the `kovra_session` cookie sent below.
  AccessGuard access(port, "secret", "code");
  AssetStore assets(front_end().table, kPolicy);
  Dispatcher dispatcher(CommandTable::builtin(), 4);
  EventHub events;
  PluginHost plugins(
      events, [] { return nullptr; }, [](int) {});
  // Declared after the parts it is given, so it is destroyed before them.
  LoopbackServer server(ServerParts{access, assets, dispatcher, plugins, events,
                                    [] { return std::filesystem::path("/tmp"); }});
  // Binding comes before the thread starts, so this early return leaves nothing to join.
  if (!server.bind(port)) {
    state.SkipWithError("no port");
    return;
  }
  std::thread t([&] { server.run(); });
  httplib::Client client("127.0.0.1", port);
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  const httplib::Headers headers{{"Cookie", "kovra_session=secret"}};
  // Waits for the server to answer, with up to 100 tries 5 ms apart. Any HTTP status ends the
  // wait, since only a failed request tests false.
  for (int i = 0; i < 100 && !client.Get("/", headers); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  for (auto _ : state) {
    auto r = client.Post("/ipc/kovra_log", headers, R"({"payload":["info","bench"]})",
                         "application/json");
    if (!r || r->status != 200) state.SkipWithError("call failed");
  }
  // `stop` comes before `join` so that `run` can return. A failed call does not return from the
  // loop, because leaving with the thread still joinable would terminate the program.
  server.stop();
  t.join();
}
BENCHMARK(BM_IpcRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kovra::shell

BENCHMARK_MAIN();
