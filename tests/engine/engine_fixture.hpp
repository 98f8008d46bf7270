// A fresh workspace in a temporary folder with the full method table, and helpers to call
// methods and to store small hand-made reports.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>

#include "import_store/store_report.hpp"
#include "methods/all_methods.hpp"
#include "store/store.hpp"

namespace kovra::engine::testing {

using nlohmann::json;

// Gives each test its own store in a temporary folder and runs method handlers directly in the
// test process. SetUp opens the store before the context points to it, and TearDown goes the other
// way: tasks, store, folder. Tests that expect a refusal use call and inspect the result, while ok
// records a failure and carries on with a null value. The store helper writes a report past the
// method table, so a test can have trades without a statement file.
class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // A random suffix keeps test processes that run side by side out of each other's folders.
    std::random_device rd;
    dir_ = std::filesystem::temp_directory_path() / ("kovra-engine-test-" + std::to_string(rd()));
    std::filesystem::create_directories(dir_);
    auto s = store::Store::open(dir_);
    ASSERT_TRUE(s.has_value()) << s.error().message;
    store_ = std::move(s).value();
    ctx_.workspace = dir_;
    // A plain pointer: store_ keeps the ownership and must outlive every use of the context.
    ctx_.store = store_.get();
    table_ = methods::build_method_table();
  }
  void TearDown() override {
    ctx_.tasks->runner.reset();  // background tasks end before their store closes
    // The store closes before its folder is deleted, so no open database loses its files.
    store_.reset();
    std::filesystem::remove_all(dir_);
  }

  Result<json> call(const std::string& method, const json& params = json::object()) {
    const auto* entry = table_.find(method);
    // A mistyped or unregistered method comes back as an ordinary failure, so ok reports it by
    // name instead of crashing.
    if (entry == nullptr) return Failure{"RPC.METHOD_NOT_FOUND", method, nullptr};
    return entry->handler(ctx_, params);
  }
  json ok(const std::string& method, const json& params = json::object()) {
    auto r = call(method, params);
    EXPECT_TRUE(r.has_value()) << method << ": "
                               << (r.has_value() ? "" : r.error().code + " " + r.error().message);
    return r.has_value() ? *r : json();
  }

  static importers::ImportedTrade trade(std::string ticket, std::string symbol, std::string side,
                                        std::int64_t open, std::int64_t close, double profit_net) {
    importers::ImportedTrade t;
    t.ticket = std::move(ticket);
    t.symbol = std::move(symbol);
    t.side = std::move(side);
    t.lots = 0.1;
    t.open_time = open;
    t.close_time = close;
    // Open and close price are equal, so the result comes only from the profit passed in, and
    // gross equals net.
    t.open_price = 1.1;
    t.close_price = 1.1;
    t.profit = profit_net;
    t.profit_net = profit_net;
    return t;
  }

  Result<json> store(const importers::ImportedReport& report, const std::string& hash,
                     std::optional<std::string> account = std::nullopt) {
    auto conn = store_->connect();
    if (!conn) return conn.take_error();
    imports::BatchSource src;
    // The hash stands in for the whole file: it makes the path, the file hash and the fallback
    // account name, so separate reports need separate hashes.
    src.file_path = "/reports/" + hash + ".htm";
    src.file_hash = hash;
    src.account_id = std::move(account);
    src.fallback_account_name = hash;
    return imports::store_report(conn->db(), report, src);
  }

  std::int64_t count(const std::string& table) {
    auto conn = store_->connect();
    // A table name cannot be bound as a statement parameter, so it is joined into the text.
    auto stmt = conn->db().prepare("SELECT COUNT(*) FROM " + table);
    (void)stmt->step();
    return stmt->int64(0);
  }

  std::filesystem::path dir_;
  std::unique_ptr<store::Store> store_;
  methods::MethodContext ctx_;
  methods::MethodTable table_;
};

}  // namespace kovra::engine::testing
