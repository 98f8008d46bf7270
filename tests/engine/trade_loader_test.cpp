// Tests of reading a selection's trades for an analysis: a large selection is read in id ranges on
// several connections side by side.
#include "store/trade_loader.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine_fixture.hpp"
#include "store/trades.hpp"

namespace kovra::engine {
namespace {

using testing::json;

// These tests hold the split, parallel way of reading trades to the result of one plain read. The
// fixture imports three batches into two accounts so that row ids and closing times disagree;
// selections over them are then read whole and in parts of several sizes, as records and as column
// frames, and compared row by row as text. Further tests read after memory was released, while
// imports are being undone on another thread, and around a write that must make an earlier epoch
// stale.
constexpr std::int64_t k2024 = 1704067200;  // 2024-01-01T00:00:00Z

// Two accounts whose batches interleave in the table, one of them imported twice with the later
// file holding the earlier trades, and close times that repeat.
class TradeLoaderTest : public testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The order of the imports matters: the late batch of account a gets the lowest ids, b comes
    // next and a's early batch last. Account a's rows thus lie on both sides of b's, and sorting
    // by id would not give closing order.
    account_a_ = import_batch("a-late", 200, k2024 + 400 * 3600, std::nullopt);
    account_b_ = import_batch("b", 150, k2024, std::nullopt);
    import_batch("a-early", 180, k2024, account_a_);
  }

  std::string import_batch(const std::string& hash, int n, std::int64_t start,
                           std::optional<std::string> account) {
    // Seeded with the batch size, so a batch has the same sides and profits on each run while
    // batches of different size differ.
    std::mt19937 gen(static_cast<unsigned>(n));
    importers::ImportedReport r;
    r.source_type = "manual_csv";
    // Integer division pairs the closings: for n = 200, i = 1 and i = 2 both give 99 half hours
    // after the start, while i = 0 gives 100. The last trade, i = 199, gives 1 / 2 = 0 and closes
    // at the start itself.
    for (int i = 0; i < n; ++i) {
      // Listed newest first, with close times every half hour so that some coincide.
      const std::int64_t close = start + (n - i) / 2 * 1800;
      // The remainder becomes an int before 90 is taken off, as an unsigned value would wrap below
      // zero: 10 gives -80. Profits run from -90 to 109.
      auto t = trade(hash + "-" + std::to_string(i), i % 3 ? "EURUSD" : "XAUUSD",
                     gen() % 2 ? "buy" : "sell", close - 600, close,
                     static_cast<double>(static_cast<int>(gen() % 200) - 90));
      r.trades.push_back(t);
    }
    auto stored = store(r, hash, std::move(account));
    EXPECT_TRUE(stored.has_value());
    // The account id is how a later batch joins the same account. When storing failed, the
    // expectation above has already marked the test and an empty id is returned.
    return stored.has_value() ? (*stored)["account_id"].get<std::string>() : std::string();
  }

  // Two accounts, a filter, a window of close times and a selection without trades.
  std::vector<std::pair<std::string, store::Selection>> selections() const {
    store::Selection both{{account_a_, account_b_}, {}};
    store::Selection sells{{account_a_}, {}};
    sells.filter.sides = {"sell"};
    store::Selection window{{account_a_, account_b_}, {}};
    // The window from hour 20 to hour 420 cuts into all three batches: b closes between hours 0
    // and 37.5, a's early batch between 0 and 45, its late batch between 400 and 450.
    window.filter.close_from = k2024 + 20 * 3600;
    window.filter.close_to_exclusive = k2024 + 420 * 3600;
    store::Selection none{{account_b_}, {}};
    // No batch in these tests trades this symbol, so the selection is valid but matches nothing,
    // and the readers must return an empty result instead of an error.
    none.filter.symbols = {"GBPUSD"};
    return {{"two accounts", both}, {"a filter", sells}, {"a window", window}, {"empty", none}};
  }

  std::string account_a_, account_b_;
};

// Turns records into text so that a mismatch shows the row itself. The id comes first, so rows
// with otherwise equal fields still reveal a wrong order.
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
  for (const auto& [name, selection] : selections()) {
    auto one = store::load_trades(conn->db(), selection);
    ASSERT_TRUE(one.has_value()) << name;
    // Seven rows per part force many small reads, 100 a handful, and the last is the loader's own
    // size. Trades of b and of a's early batch share closing times but lie far apart by id, so
    // joining the parts must sort by closing time and then id, not just append them.
    for (const std::int64_t per_part : {std::int64_t{7}, std::int64_t{100}, store::kRowsPerPart}) {
      auto parts = store::load_selection_trades(*store_, conn->db(), selection, per_part);
      ASSERT_TRUE(parts.has_value()) << name;
      EXPECT_EQ(shape(*parts), shape(*one)) << name << ", " << per_part << " rows per part";
    }
  }
  auto all = store::load_trades(conn->db(), store::Selection{{account_a_, account_b_}, {}});
  // 200 + 150 + 180 trades: none lost and none read twice.
  EXPECT_EQ(all->size(), 530u);
  EXPECT_TRUE(std::is_sorted(all->begin(), all->end(), [](const auto& x, const auto& y) {
    return x.close_time != y.close_time ? x.close_time < y.close_time : x.id < y.id;
  }));
}

// Every field of every row, absent optional figures shown as "-".
std::vector<std::string> frame_shape(const store::TradeFrame& f) {
  std::vector<std::string> out;
  // Prints a figure only if its flag is set for that row, so a stored zero and an absent value do
  // not look alike.
  const auto figure = [&f](const store::FigureColumn& column, std::size_t i,
                           store::TradeFlag flag) {
    return f.has(i, flag) ? std::to_string(column[i]) : std::string("-");
  };
  for (std::size_t i = 0; i < f.size(); ++i) {
    out.push_back(std::to_string(f.id[i]) + " " + f.account_of(i) + " " + std::string(f.ticket(i)) +
                  " " + f.symbol_of(i) + " " + f.side_of(i) + " " + std::to_string(f.sell[i]) +
                  " " + std::to_string(f.open_time[i]) + " " + std::to_string(f.close_time[i]) +
                  " " + std::to_string(f.lots[i]) + " " + std::to_string(f.commission[i]) + " " +
                  std::to_string(f.swap[i]) + " " + std::to_string(f.profit[i]) + " " +
                  std::to_string(f.profit_net[i]) + " " +
                  figure(f.open_price, i, store::kHasOpenPrice) + " " +
                  figure(f.close_price, i, store::kHasClosePrice) + " " +
                  figure(f.sl, i, store::kHasSl) + " " + figure(f.tp, i, store::kHasTp) + " " +
                  figure(f.pips, i, store::kHasPips) + " " + figure(f.mfe, i, store::kHasMfe) +
                  " " + figure(f.mae, i, store::kHasMae) + " " +
                  (f.has(i, store::kHasMagic) ? std::to_string(f.magic[i]) : std::string("-")) +
                  " " + std::to_string(f.has(i, store::kIsOutlier)));
  }
  return out;
}

TEST_F(TradeLoaderTest, FramesHoldTheRecordsOfOneReadFieldByField) {
  // A batch that carries the optional figures on some trades only.
  importers::ImportedReport rich;
  rich.source_type = "manual_csv";
  for (int i = 0; i < 30; ++i) {
    auto t = trade("r-" + std::to_string(i), i % 2 ? "GBPJPY" : "US30", i % 3 ? "buy" : "sell",
                   k2024 + i * 7200, k2024 + i * 7200 + 900, i * 1.5 - 20.0);
    t.commission = -0.25 * i;
    t.swap = 0.1 * (i % 4);
    // The remainders differ per field, so rows carry different mixes of optional figures and a
    // flag set for the wrong column shows up. At i = 5, 15 and 25 magic is present with the value
    // 0, and tp is 0.0 wherever it is set: the frame must treat such zeros just as the records do.
    if (i % 2) {
      t.sl = 150.0 + i;
      t.magic = i % 5;
      t.mfe = 12.5;
      t.mae = -3.0 - i;
    }
    if (i % 3) t.pips = i * 0.7;
    if (i % 4 == 0) t.tp = 0.0;
    rich.trades.push_back(t);
  }
  // Stored under account b, so the selections that span both accounts mix these rows with plain
  // ones from the other batches.
  ASSERT_TRUE(store(rich, "rich", account_b_).has_value());
  auto conn = store_->connect();
  for (const auto& [name, selection] : selections()) {
    auto one = store::load_trades(conn->db(), selection);
    ASSERT_TRUE(one.has_value()) << name;
    // The expected frame is built from the records of one plain read, which makes the record path
    // the measure for the path that fills columns directly.
    const auto expected = frame_shape(store::frame_of(*one));
    for (const std::int64_t per_part : {std::int64_t{7}, std::int64_t{100}, store::kRowsPerPart}) {
      auto frame = store::load_selection_frame(*store_, conn->db(), selection, per_part);
      ASSERT_TRUE(frame.has_value()) << name;
      EXPECT_EQ(frame_shape(*frame), expected) << name << ", " << per_part << " rows per part";
    }
  }
}

TEST_F(TradeLoaderTest, ConnectionsReadTheSameAfterGivingBackTheirReadingMemory) {
  auto conn = store_->connect();
  const store::Selection both{{account_a_, account_b_}, {}};
  // Reading in small parts first puts the side connections to use, so that the release that
  // follows meets connections that have already read.
  auto before = store::load_selection_trades(*store_, conn->db(), both, 7);
  ASSERT_TRUE(before.has_value());
  store_->release_read_memory(&conn->db());
  // Both the connection in use and the idle ones read on, in parts and in one statement.
  auto parts = store::load_selection_trades(*store_, conn->db(), both, 7);
  auto one = store::load_trades(conn->db(), both);
  ASSERT_TRUE(parts.has_value());
  ASSERT_TRUE(one.has_value());
  EXPECT_EQ(shape(*parts), shape(*before));
  EXPECT_EQ(shape(*one), shape(*before));
}

TEST_F(TradeLoaderTest, OneImportIsStoredInCloseOrder) {
  auto conn = store_->connect();
  auto b = store::load_trades(conn->db(), store::Selection{{account_b_}, {}});
  // load_trades sorts by closing time and then id. If ids also rise by exactly one along that
  // order, the rows were written in it, without gaps.
  ASSERT_EQ(b->size(), 150u);
  // The file lists the newest first; the rows are written oldest close first.
  for (std::size_t i = 1; i < b->size(); ++i) EXPECT_EQ((*b)[i].id, (*b)[i - 1].id + 1);
}

// Reads in parts while another thread removes batches. A read made of several statements must
// still see one state of the table, not one part from before an undo and another from after it.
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
    // The replies are ignored here; the count of 150 at the end shows that all twelve undos took
    // effect.
    for (const auto& id : batches) (void)call("imports.undo", {{"import_id", id}});
    done = true;
  });
  auto conn = store_->connect();
  const store::Selection b{{account_b_}, {}};
  int reads = 0;
  // The second condition guarantees one read even if the writer finishes before the loop begins.
  while (!done || reads == 0) {
    // Five rows per part spread one read over many statements and give an undo many chances to
    // fall between them. With seven batches left there are 150 + 7 * 40 = 430 trades and the
    // remainder is 0; a batch seen with only 25 of its rows would leave 25.
    auto trades = store::load_selection_trades(*store_, conn->db(), b, 5);
    ASSERT_TRUE(trades.has_value());
    // 150 trades of the first file, then whole batches of 40: an undo is never half seen.
    EXPECT_EQ((trades->size() - 150) % 40, 0u) << trades->size();
    auto frame = store::load_selection_frame(*store_, conn->db(), b, 5);
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ((frame->size() - 150) % 40, 0u) << frame->size();
    ++reads;
  }
  writer.join();
  EXPECT_EQ(store::load_trades(conn->db(), b)->size(), 150u);
}

TEST_F(TradeLoaderTest, AWriteBetweenStatementsIsSeen) {
  // An epoch is taken before reading and checked afterwards: it stays valid while nothing is
  // written and turns stale with an import. A fresh one taken after the import is valid again.
  const store::WriteEpoch before = store::write_epoch();
  EXPECT_TRUE(before.quiet);
  EXPECT_TRUE(store::unchanged_since(before));
  import_batch("c", 3, k2024, account_b_);
  EXPECT_FALSE(store::unchanged_since(before));
  EXPECT_TRUE(store::unchanged_since(store::write_epoch()));
}

}  // namespace
}  // namespace kovra::engine
