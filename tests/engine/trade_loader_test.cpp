#include "store/trade_loader.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine_fixture.hpp"
#include "store/trades.hpp"

namespace kovra::engine {
namespace {

using testing::json;

constexpr std::int64_t k2024 = 1704067200;  // 2024-01-01T00:00:00Z

// Two accounts whose batches interleave in the table, one of them imported twice with the later
// file holding the earlier trades, and close times that repeat.
class TradeLoaderTest : public testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    account_a_ = import_batch("a-late", 200, k2024 + 400 * 3600, std::nullopt);
    account_b_ = import_batch("b", 150, k2024, std::nullopt);
    import_batch("a-early", 180, k2024, account_a_);
  }

  std::string import_batch(const std::string& hash, int n, std::int64_t start,
                           std::optional<std::string> account) {
    std::mt19937 gen(static_cast<unsigned>(n));
    importers::ImportedReport r;
    r.source_type = "manual_csv";
    for (int i = 0; i < n; ++i) {
      // Listed newest first, with close times every half hour so that some coincide.
      const std::int64_t close = start + (n - i) / 2 * 1800;
      auto t = trade(hash + "-" + std::to_string(i), i % 3 ? "EURUSD" : "XAUUSD",
                     gen() % 2 ? "buy" : "sell", close - 600, close,
                     static_cast<double>(static_cast<int>(gen() % 200) - 90));
      r.trades.push_back(t);
    }
    auto stored = store(r, hash, std::move(account));
    EXPECT_TRUE(stored.has_value());
    return stored.has_value() ? (*stored)["account_id"].get<std::string>() : std::string();
  }

  std::string account_a_, account_b_;
};

std::vector<std::string> shape(const std::vector<store::TradeRecord>& trades) {
  std::vector<std::string> out;
  for (const auto& t : trades) {
    out.push_back(std::to_string(t.id) + " " + t.account_id + " " + t.ticket + " " + t.symbol +
                  " " + t.side + " " + std::to_string(t.close_time) + " " +
                  std::to_string(t.profit_net));
  }
  return out;
}

TEST_F(TradeLoaderTest, PartsReadTheSameTradesInTheSameOrderAsOneRead) {
  auto conn = store_->connect();
  store::Selection both{{account_a_, account_b_}, {}};
  store::Selection sells{{account_a_}, {}};
  sells.filter.sides = {"sell"};
  store::Selection window{{account_a_, account_b_}, {}};
  window.filter.close_from = k2024 + 20 * 3600;
  window.filter.close_to_exclusive = k2024 + 420 * 3600;
  store::Selection none{{account_b_}, {}};
  none.filter.symbols = {"GBPUSD"};
  for (const auto& [name, selection] : std::vector<std::pair<std::string, store::Selection>>{
           {"two accounts", both}, {"a filter", sells}, {"a window", window}, {"empty", none}}) {
    auto one = store::load_trades(conn->db(), selection);
    ASSERT_TRUE(one.has_value()) << name;
    for (const std::int64_t per_part : {std::int64_t{7}, std::int64_t{100}, store::kRowsPerPart}) {
      auto parts = store::load_selection_trades(*store_, conn->db(), selection, per_part);
      ASSERT_TRUE(parts.has_value()) << name;
      EXPECT_EQ(shape(*parts), shape(*one)) << name << ", " << per_part << " rows per part";
    }
  }
  auto all = store::load_trades(conn->db(), both);
  EXPECT_EQ(all->size(), 530u);
  EXPECT_TRUE(std::is_sorted(all->begin(), all->end(), [](const auto& x, const auto& y) {
    return x.close_time != y.close_time ? x.close_time < y.close_time : x.id < y.id;
  }));
}

TEST_F(TradeLoaderTest, OneImportIsStoredInCloseOrder) {
  auto conn = store_->connect();
  auto b = store::load_trades(conn->db(), store::Selection{{account_b_}, {}});
  ASSERT_EQ(b->size(), 150u);
  // The file lists the newest first; the rows are written oldest close first.
  for (std::size_t i = 1; i < b->size(); ++i) EXPECT_EQ((*b)[i].id, (*b)[i - 1].id + 1);
}

TEST_F(TradeLoaderTest, ReadsBesideUndoSeeWholeBatchesOnly) {
  std::vector<std::string> batches;
  for (int b = 0; b < 12; ++b) {
    importers::ImportedReport r;
    r.source_type = "manual_csv";
    for (int i = 0; i < 40; ++i) {
      r.trades.push_back(trade("u" + std::to_string(b) + "-" + std::to_string(i), "EURUSD", "buy",
                               k2024 + i * 60, k2024 + i * 60 + 30, 1.0));
    }
    auto stored = store(r, "undo-" + std::to_string(b), account_b_);
    ASSERT_TRUE(stored.has_value());
    batches.push_back((*stored)["import_id"]);
  }
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (const auto& id : batches) (void)call("imports.undo", {{"import_id", id}});
    done = true;
  });
  auto conn = store_->connect();
  const store::Selection b{{account_b_}, {}};
  int reads = 0;
  while (!done || reads == 0) {
    auto trades = store::load_selection_trades(*store_, conn->db(), b, 5);
    ASSERT_TRUE(trades.has_value());
    // 150 trades of the first file, then whole batches of 40: an undo is never half seen.
    EXPECT_EQ((trades->size() - 150) % 40, 0u) << trades->size();
    ++reads;
  }
  writer.join();
  EXPECT_EQ(store::load_trades(conn->db(), b)->size(), 150u);
}

TEST_F(TradeLoaderTest, AWriteBetweenStatementsIsSeen) {
  const store::WriteEpoch before = store::write_epoch();
  EXPECT_TRUE(before.quiet);
  EXPECT_TRUE(store::unchanged_since(before));
  import_batch("c", 3, k2024, account_b_);
  EXPECT_FALSE(store::unchanged_since(before));
  EXPECT_TRUE(store::unchanged_since(store::write_epoch()));
}

}  // namespace
}  // namespace kovra::engine
