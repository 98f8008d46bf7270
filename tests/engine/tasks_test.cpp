// Background tasks: records that end in a final status, progress notifications, cancellation
// that stops the computation, two tasks side by side, and the risk-budget search.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine_fixture.hpp"

namespace kovra::engine::testing {
namespace {

using namespace std::chrono_literals;
// These tests start background tasks through the engine's RPC calls and judge them by two views:
// the stored record, polled until its status is final, and the notifications caught on the way.
// The fixture stores 80 trades under one account, and its notify callback appends events to a list
// under a mutex, because they can come from a task's own thread. A test may hook into that stream,
// as the cancellation test does, and must set the hook before it starts a task. Fixed seeds let
// whole result lists be compared as text.
constexpr std::int64_t kJan1 = 1704067200;

// Adds to the engine fixture a recorder for notifications, one account with trades, and helpers
// that wait for a task or pick out its events.
class Tasks : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The hook is copied under the lock and called after it is released. A hook may call back into
    // the engine, and a notification sent from within that call would enter this callback again on
    // the same thread; with the mutex still held that would deadlock.
    ctx_.notify = [this](const std::string& method, json params) {
      std::function<void(const json&)> hook;
      json event = {{"method", method}, {"params", std::move(params)}};
      {
        std::lock_guard lock(mu_);
        events_.push_back(event);
        hook = on_event_;
      }
      if (hook) hook(event);
    };
    importers::ImportedReport r;
    r.source_type = "mt4_html";
    // One trade an hour, each open for ten minutes, so opening and closing order agree and no two
    // closings coincide.
    for (int i = 0; i < 80; ++i) {
      // Each fifth trade loses and the others win: i = 0 gives -30, i = 5 gives -30 + 5 = -25, i =
      // 1 gives 12 + 1 = 13. That makes 16 losses and 64 wins, enough of both for the simulations
      // to show drawdowns as well as growth.
      const double p = (i % 5 == 0 ? -30.0 : 12.0) + (i % 7);
      r.trades.push_back(trade(std::to_string(i + 1), "EURUSD", "buy", kJan1 + i * 3600,
                               kJan1 + i * 3600 + 600, p));
    }
    account_ = (*store(r, "a"))["account_id"];
  }

  // Risk levels from 0.25 to 3 in steps of 0.25 make (3 - 0.25) / 0.25 + 1 = 12 candidates, the
  // count the tests expect. The fixed seed makes runs repeatable; the iteration count is the one
  // thing a caller varies, to make a task longer or shorter.
  json risk_params(std::int64_t iterations = 1000) {
    return {{"account_id", account_},
            {"min_risk_pct", 0.25},
            {"max_risk_pct", 3},
            {"step_risk_pct", 0.25},
            {"iterations", iterations},
            {"initial_balance", 10000},
            {"seed", 42},
            {"ruin_floor_pct", 50},
            {"max_drawdown_pct", 30},
            {"max_ruin_probability", 0.05},
            {"max_oos_drawdown_pct", 30},
            {"min_oos_return_pct", 0},
            {"oos_ratio", 0.3}};
  }

  // Polls the record until it is final (at most 60 s).
  json wait_final(const std::string& id) {
    // The steady clock keeps the limit right even if the system time is changed during the wait.
    const auto until = std::chrono::steady_clock::now() + 60s;
    for (;;) {
      json r = ok("tasks.result", {{"task_id", id}});
      const std::string s = r["status"];
      if (s == "completed" || s == "failed" || s == "cancelled") return r;
      // The deadline is looked at only after a fresh read, so a task that ended during the last
      // sleep still counts as ended.
      if (std::chrono::steady_clock::now() > until) {
        // A fatal assertion cannot be used in a function that returns a value. The failure is
        // recorded, the unfinished record goes back to the caller, and the caller's own status
        // check then fails too.
        ADD_FAILURE() << "task never ended: " << r.dump();
        return r;
      }
      std::this_thread::sleep_for(5ms);
    }
  }

  // Returns copies in order of arrival, so a caller can go through them without the lock while
  // other tasks still report. The lookup relies on every recorded event carrying a task_id in its
  // params.
  std::vector<json> events_for(const std::string& id) {
    std::lock_guard lock(mu_);
    std::vector<json> out;
    for (const auto& e : events_)
      if (e["params"]["task_id"] == id) out.push_back(e);
    return out;
  }

  std::string account_;
  // Guards events_ and the reading of on_event_ in the callback. on_event_ is assigned without it,
  // so that has to happen before a task runs.
  std::mutex mu_;
  std::vector<json> events_;
  std::function<void(const json&)> on_event_;
};

// Follows one run from start to final record, checks the result against the fixture's known
// numbers, then repeats the run to show that the seed alone decides the outcome.
TEST_F(Tasks, RiskBudgetCompletesWithProgressAndIsReproducible) {
  const json started = ok("tasks.run", {{"kind", "risk_budget"}, {"params", risk_params()}});
  EXPECT_EQ(started["kind"], "risk_budget");
  const std::string id = started["task_id"];
  const json done = wait_final(id);
  ASSERT_EQ(done["status"], "completed") << done.dump();
  EXPECT_DOUBLE_EQ(done["progress"].get<double>(), 1.0);
  // The finished record tells where the scan ended, not that it is starting.
  EXPECT_EQ(done["message"], "正在扫描风险档位 12/12") << done.dump();
  // Beside the text, its code and figures, which the page words in the reader's language.
  EXPECT_EQ(done["message_code"], json({{"code", "task.progress.risk_budget_scanning"},
                                        {"params", {{"done", 12}, {"total", 12}}}}))
      << done.dump();
  EXPECT_TRUE(done["finished_at"].is_string());
  EXPECT_TRUE(done["duration_ms"].is_number_integer());
  const json& r = done["result"];
  EXPECT_TRUE(r["available"].get<bool>());
  EXPECT_EQ(r["data_quality"]["finite_count"], 80);
  // Codes and texts are parallel lists: entry i of one belongs to entry i of the other, so a note
  // added to one side only breaks the page's wording.
  EXPECT_EQ(r["method_note_codes"].size(), r["method_notes"].size());
  EXPECT_EQ(
      r["method_note_codes"][0],
      json({{"code", "risk_budget.note.pools"},
            {"params",
             {{"is", r["data_quality"]["is_count"]}, {"oos", r["data_quality"]["oos_count"]}}}}));
  EXPECT_EQ(r["limitation_codes"].size(), r["limitations"].size());
  // The split of the 80 trades at oos_ratio 0.3: 80 * 0.3 = 24 are held out and 56 remain in
  // sample.
  EXPECT_EQ(r["data_quality"]["is_count"], 56);
  EXPECT_EQ(r["data_quality"]["oos_count"], 24);
  EXPECT_EQ(r["computation_budget"]["candidate_count"], 12);
  EXPECT_EQ(r["candidates"].size(), 12u);
  EXPECT_DOUBLE_EQ(r["candidates"][0]["risk_pct"].get<double>(), 0.25);
  // Index 11 is the twelfth level, 0.25 + 11 * 0.25 = 3.0, so the upper bound itself is part of
  // the scan.
  EXPECT_DOUBLE_EQ(r["candidates"][11]["risk_pct"].get<double>(), 3.0);
  for (const auto& c : r["candidates"]) {
    EXPECT_LE(c["p5_final"].get<double>(), c["median_final"].get<double>());
    EXPECT_LE(c["median_final"].get<double>(), c["p95_final"].get<double>());
    // Feasible and an empty violation list must say the same thing; a candidate may not be
    // rejected without a reason, nor accepted with one.
    EXPECT_EQ(c["feasible"].get<bool>(), c["violations"].empty());
  }
  // More risk, deeper tail drawdown (common random numbers make it monotone here).
  EXPECT_LT(r["candidates"][0]["drawdown_p95"].get<double>(),
            r["candidates"][11]["drawdown_p95"].get<double>());
  // Either outcome is accepted, but each must bring its own fields: a recommendation with its
  // intervals, or the candidate that came closest.
  const std::string status = r["recommendation_status"];
  if (status == "feasible_range") {
    EXPECT_TRUE(r["recommended_risk_pct"].is_number());
    EXPECT_FALSE(r["feasible_intervals"].empty());
  } else {
    EXPECT_EQ(status, "no_feasible_candidate");
    EXPECT_TRUE(r["closest_candidate"].is_object());
  }

  // The events are read right after the record turned final, so the closing notification has to be
  // out by the time a poll can see the final status.
  const auto events = events_for(id);
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events.front()["method"], "task.progress");
  EXPECT_EQ(events.back()["method"], "task.completed");
  for (const auto& e : events) {
    if (e["method"] == "task.progress") {
      EXPECT_TRUE(e["params"]["done"].is_number_integer());
      EXPECT_GT(e["params"]["total"].get<int>(), 0);
    }
  }

  const json again =
      wait_final(ok("tasks.run", {{"kind", "risk_budget"}, {"params", risk_params()}})["task_id"]);
  // Only the candidates are compared, since the records also hold values of their own run, such as
  // its finishing time and duration.
  EXPECT_EQ(again["result"]["candidates"].dump(), r["candidates"].dump());
}

// Cancels from inside the notification callback, the tightest timing there is: the task is in the
// middle of reporting when its own cancellation arrives.
TEST_F(Tasks, CancelDuringTheFirstProgressEventStopsTheTaskForGood) {
  std::string target;
  std::atomic<bool> cancelled{false};
  on_event_ = [&](const json& e) {
    // The exchange lets only the first progress event through; later ones find the flag already
    // set and do not cancel again.
    if (e["method"] == "task.progress" && !cancelled.exchange(true)) {
      // Sent from the task's own thread while it runs.
      target = e["params"]["task_id"];
      const auto reply = call("tasks.cancel", {{"task_id", target}});
      EXPECT_TRUE(reply.has_value());
    }
  };
  // 100000 iterations instead of 1000 leave plenty of work after the first progress event, so the
  // cancellation has something to stop.
  const std::string id =
      ok("tasks.run", {{"kind", "risk_budget"}, {"params", risk_params(100000)}})["task_id"];
  const json done = wait_final(id);
  EXPECT_EQ(target, id);
  EXPECT_EQ(done["status"], "cancelled");
  EXPECT_TRUE(done["result"].is_null());
  EXPECT_EQ(done["error"]["code"], "TASK.CANCELLED");
  // Gives a computation that ignored the cancellation time to overwrite the record before the
  // status is read a second time.
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(ok("tasks.result", {{"task_id", id}})["status"], "cancelled");  // final
  const auto events = events_for(id);
  // Cancellation has no closing event of its own: it is announced as task.failed, and the
  // TASK.CANCELLED code in the record tells it from a real failure.
  EXPECT_EQ(events.back()["method"], "task.failed");
  for (const auto& e : events) EXPECT_NE(e["method"], "task.completed");
  // Cancelling an ended task changes nothing.
  EXPECT_EQ(ok("tasks.cancel", {{"task_id", id}})["status"], "cancelled");
}

TEST_F(Tasks, TwoTasksRunSideBySideAndAWaitingTaskIsCancelledAtOnce) {
  const std::string a =
      ok("tasks.run", {{"kind", "risk_budget"}, {"params", risk_params(5000)}})["task_id"];
  const std::string b =
      ok("tasks.run", {{"kind", "risk_budget"}, {"params", risk_params(5000)}})["task_id"];
  const std::string c =
      ok("tasks.run", {{"kind", "risk_budget"}, {"params", risk_params(5000)}})["task_id"];
  // Task c has to be unfinished when this arrives. Had it completed already, both its status check
  // and the count of two completed tasks below would fail.
  ok("tasks.cancel", {{"task_id", c}});
  const json ra = wait_final(a), rb = wait_final(b), rc = wait_final(c);
  EXPECT_EQ(ra["status"], "completed");
  EXPECT_EQ(rb["status"], "completed");
  // Equal parameters and seed must give equal candidates although other tasks ran at the same
  // time, so no random state may be shared between tasks.
  EXPECT_EQ(ra["result"]["candidates"].dump(), rb["result"]["candidates"].dump());
  EXPECT_EQ(rc["status"], "cancelled");
  EXPECT_TRUE(rc["result"].is_null());

  const json listed = ok("tasks.list", {{"status", "completed"}, {"limit", 50}});
  EXPECT_EQ(listed["items"].size(), 2u);
  // A null status means no filter; three records then match and the limit cuts them to one.
  EXPECT_EQ(ok("tasks.list", {{"status", nullptr}, {"limit", 1}})["items"].size(), 1u);
}

TEST_F(Tasks, RefusedStartsAndUnknownTasks) {
  // An unknown kind and params that are not an object are refused by the call itself, so there is
  // no task id to wait for. Values that are merely out of range pass this stage and fail later,
  // inside the task.
  EXPECT_EQ(call("tasks.run", {{"kind", "nope"}, {"params", json::object()}}).error().code,
            "RPC.INVALID_PARAMS");
  EXPECT_EQ(call("tasks.run", {{"kind", "risk_budget"}, {"params", "x"}}).error().code,
            "RPC.INVALID_PARAMS");
  EXPECT_EQ(call("tasks.result", {{"task_id", "missing"}}).error().code, "NOT_FOUND");
  EXPECT_EQ(call("tasks.cancel", {{"task_id", "missing"}}).error().code, "NOT_FOUND");
  // Parameters out of range fail the task, with the reason in its record.
  json p = risk_params();
  // The upper bound 0.1 now lies below the lower bound 0.25, which leaves no level to scan.
  p["max_risk_pct"] = 0.1;
  const json failed =
      wait_final(ok("tasks.run", {{"kind", "risk_budget"}, {"params", p}})["task_id"]);
  EXPECT_EQ(failed["status"], "failed");
  EXPECT_EQ(failed["error"]["code"], "RPC.INVALID_PARAMS");
  // Too few trades: a result that says so.
  json none = risk_params();
  none["account_id"] = "no-such-account";
  const json empty =
      wait_final(ok("tasks.run", {{"kind", "risk_budget"}, {"params", none}})["task_id"]);
  if (empty["status"] == "completed") {
    EXPECT_FALSE(empty["result"]["available"].get<bool>());
    EXPECT_EQ(empty["result"]["unavailable_reason"], "at_least_four_finite_trades_required");
  }
}

TEST_F(Tasks, CoreKindsEndWithAResult) {
  for (const char* kind : {"montecarlo", "whatif"}) {
    SCOPED_TRACE(kind);
    json params = {{"account_id", account_}, {"initial_balance", 10000.0}};
    // Each kind gets just the field it needs beyond the common two: a small iteration count for
    // one, an empty list of transforms for the other.
    if (std::string(kind) == "montecarlo") params["iterations"] = 200;
    if (std::string(kind) == "whatif") params["transforms"] = json::array();
    const json done = wait_final(ok("tasks.run", {{"kind", kind}, {"params", params}})["task_id"]);
    EXPECT_EQ(done["status"], "completed") << done.dump();
    EXPECT_TRUE(done["result"].is_object());
  }
}

// The what-if page draws the baseline and the first scenario's equity as two chart series.
TEST_F(Tasks, WhatIfResultCarriesBothEquityCurves) {
  // The fixture holds buys only, so the side filter lets all trades through and the rule alone
  // changes the result. The deepest p, -30, occurs at i = 0, 35 and 70; with n = 1 exactly one of
  // these may go.
  const json scenario = {{"type", "composite"},
                         {"label", "去掉最大亏损"},
                         {"filters", {{"sides", {"buy", "sell"}}}},
                         {"rules", {{{"type", "remove_top_loss"}, {"n", 1}}}}};
  const json params = {
      {"account_id", account_}, {"initial_balance", 10000.0}, {"transforms", {scenario}}};
  const json done =
      wait_final(ok("tasks.run", {{"kind", "whatif"}, {"params", params}})["task_id"]);
  ASSERT_EQ(done["status"], "completed") << done.dump();
  const json& r = done["result"];
  const json& base = r["curves"]["baseline"];
  const json& mod = r["curves"]["modified"];
  ASSERT_EQ(base.size(), r["baseline"]["equity_curve"].size());
  ASSERT_EQ(mod.size(), r["modified"]["equity_curve"].size());
  ASSERT_GE(base.size(), 2u);
  // The curves stand on the trades' dates: the start at the first opening, every later point at
  // the closing of the last trade it includes, as the trade list writes times.
  const json trades =
      ok("trades.list", {{"account_id", account_},
                         {"page", 1},
                         {"page_size", 1000},
                         {"sort", {{"column", "close_time_utc"}, {"direction", "asc"}}}});
  // An equity curve has one point more than there are trades: the starting balance, then one point
  // per closing, here 81 points for 80 trades. The page size of 1000 makes sure the list is
  // complete.
  ASSERT_EQ(trades["rows"].size() + 1, base.size());
  EXPECT_EQ(base[0], (json{{"time", trades["rows"][0]["open_time_utc"]},
                           {"value", r["baseline"]["equity_curve"][0]}}));
  EXPECT_EQ(base.back()["time"], trades["rows"].back()["close_time_utc"]);
  EXPECT_EQ(mod.back()["value"], r["modified"]["equity_curve"].back());
  EXPECT_TRUE(mod.back()["time"].is_string()) << mod.back().dump();
  EXPECT_FALSE(r["scenarios"][0].contains("curve_trades"));
  // The affected trade is named as the trade list names it.
  const json& hit = r["scenarios"][0]["affected_trades"];
  ASSERT_EQ(hit.size(), 1u);
  EXPECT_EQ(hit[0]["action"], "removed");
  EXPECT_TRUE(hit[0]["ticket"].is_string() && !hit[0]["ticket"].get<std::string>().empty());
  EXPECT_EQ(hit[0]["symbol"], "EURUSD");
  // Twenty characters is the length of a time written like 2024-01-01T00:00:00Z.
  EXPECT_EQ(hit[0]["close_time"].get<std::string>().size(), 20u) << hit[0].dump();
  EXPECT_EQ(r["scenarios"][0]["rule_effects"][0]["removed_trades"], 1);
  // Without a scenario there is nothing to compare and no curves.
  const json none = wait_final(
      ok("tasks.run", {{"kind", "whatif"}, {"params", {{"account_id", account_}}}})["task_id"]);
  EXPECT_FALSE(none["result"].contains("curves"));
}

// A row that says running, but belongs to no task of this engine, must be reported as failed
// rather than leave a client polling forever. It is inserted after SetUp, so a clean-up done only
// while the fixture is built would not be enough.
TEST_F(Tasks, TasksLeftByAStoppedEngineAreFailed) {
  {
    auto conn = store_->connect();
    ASSERT_TRUE(conn->db()
                    .exec("INSERT INTO tasks (id, kind, status, params_json, created_at) VALUES "
                          "('old', 'risk_budget', 'running', '{}', '2024-01-01T00:00:00Z')")
                    .has_value());
  }
  const json old = ok("tasks.result", {{"task_id", "old"}});
  EXPECT_EQ(old["status"], "failed");
  EXPECT_EQ(old["error"]["code"], "TASK.INTERRUPTED");
}

}  // namespace
}  // namespace kovra::engine::testing
