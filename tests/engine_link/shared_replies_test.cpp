// Tests of one engine answer shared by identical requests.
#include "engine_link/shared_replies.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

namespace kovra::sidecar {
namespace {

using nlohmann::json;

// An ask that counts its calls and answers its call number.
struct Counted {
  std::atomic<int> calls{0};
  // The returned ask points at this object, which must outlive it. The count rises before it is
  // answered, so the first call answers 1.
  SharedReplies::Ask ask() {
    return [this]() -> Result<json> { return json(++calls); };
  }
};

TEST(SharedReplies, AnAnswerAskedAheadIsHandedToTheFirstIdenticalRequestOnly) {
  SharedReplies shared;
  Counted c;
  shared.ask_ahead("k", c.ask());
  // The ahead ask has already run when ask_ahead returns, which makes its answer number 1 in the
  // table below.
  ASSERT_EQ(c.calls, 1);
  struct Case {
    const char* label;
    const char* key;
    int answer;  // the call number answered
  };
  // The rows share one store and one counter, so their order matters. Call 2 goes to "other", the
  // kept 1 is then used up, and "k" has to make calls 3 and 4 itself.
  const Case cases[] = {
      {"another key asks for itself", "other", 2},
      {"the first identical request takes the kept answer", "k", 1},
      {"the next identical request asks afresh", "k", 3},
      {"and nothing is kept from an ordinary request", "k", 4},
  };
  for (const Case& t : cases) {
    auto r = shared.answer(t.key, c.ask());
    ASSERT_TRUE(r) << t.label;
    EXPECT_EQ(*r, json(t.answer)) << t.label;
  }
}

TEST(SharedReplies, NothingFromBeforeAWriteIsHandedOut) {
  struct Case {
    const char* label;
    bool write_while_asking;  // the write lands while the ahead answer is being made
  };
  for (const Case t : {Case{"write after the answer", false}, Case{"write during it", true}}) {
    SharedReplies shared;
    Counted c;
    shared.ask_ahead("k", [&]() -> Result<json> {
      // Invalidating from inside the ask means ask_ahead must not hold a plain mutex that
      // invalidate also takes, or this would deadlock.
      if (t.write_while_asking) shared.invalidate();
      return json(++c.calls);
    });
    if (!t.write_while_asking) shared.invalidate();
    auto r = shared.answer("k", c.ask());
    ASSERT_TRUE(r) << t.label;
    // In both cases call 1 made the ahead answer; getting 1 here would mean that an answer from
    // before the write was handed out.
    EXPECT_EQ(*r, json(2)) << t.label;
  }
}

TEST(SharedReplies, AFailedAheadAnswerIsNotKept) {
  SharedReplies shared;
  Counted c;
  shared.ask_ahead("k", [&]() -> Result<json> {
    ++c.calls;
    return internal_error("engine gone");
  });
  auto r = shared.answer("k", c.ask());
  ASSERT_TRUE(r);
  // The failed ask was call 1, so 2 shows that the request asked for itself instead of receiving
  // the stored error.
  EXPECT_EQ(*r, json(2));
}

// A request made while the ahead answer is still being made waits for it; when that answer
// fails, the waiter asks for itself.
TEST(SharedReplies, ARequestDuringTheFlightWaitsForIt) {
  for (const bool fails : {false, true}) {
    SharedReplies shared;
    std::atomic<int> calls{0};
    // `started` proves the ahead ask is running before the waiter is launched, and `release` keeps
    // it running until the test lets it finish.
    std::promise<void> started, release;
    std::thread ahead([&] {
      shared.ask_ahead("k", [&]() -> Result<json> {
        ++calls;
        started.set_value();
        release.get_future().wait();
        if (fails) return internal_error("engine gone");
        return json("ahead");
      });
    });
    started.get_future().wait();
    auto waiter = std::async(std::launch::async, [&] {
      return shared.answer("k", [&]() -> Result<json> {
        ++calls;
        return json("own");
      });
    });
    // The waiter may reach the store before or after this point. The expected values hold either
    // way: it gets the ahead answer if that succeeded, and asks for itself if it failed.
    release.set_value();
    auto r = waiter.get();
    // Joined before the assertions, because a failed ASSERT returns at once and destroying a
    // thread that is still joinable terminates the program.
    ahead.join();
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, json(fails ? "own" : "ahead"));
    // One call when the ahead answer is shared; two when it failed and the waiter made its own.
    EXPECT_EQ(calls, fails ? 2 : 1);
    // Taken once: the next request asks.
    auto next = shared.answer("k", []() -> Result<json> { return json("next"); });
    ASSERT_TRUE(next);
    EXPECT_EQ(*next, json("next"));
  }
}

TEST(SharedReplies, RequestKeysTellMethodsAndParametersApart) {
  // `a` and `b` hold the same members written in a different order, and must give the same key.
  // The last check changes only the balance, by 0.5, and must give another.
  const json a = {{"account_id", "a"}, {"initial_balance", 10000.0}};
  const json b = {{"initial_balance", 10000.0}, {"account_id", "a"}};
  EXPECT_EQ(request_key("packs.core", a), request_key("packs.core", b));
  EXPECT_NE(request_key("packs.core", a), request_key("packs.risk", a));
  EXPECT_NE(request_key("packs.core", a),
            request_key("packs.core", {{"account_id", "a"}, {"initial_balance", 10000.5}}));
}

}  // namespace
}  // namespace kovra::sidecar
