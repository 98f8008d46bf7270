// What the engine receives from the backup, journal, calendar, anomaly, task and report-export
// commands, and the calls the shell refuses before the engine sees them.
#include <gtest/gtest.h>

#include "command_fixture.hpp"

namespace kovra {
namespace {

using nlohmann::json;

// Runs commands against a started engine and compares what the shell sent with the expected method
// and parameters, or shows that a refused call used no request id.
class WorkspaceForwarding : public testing::CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no case runs without an
    // engine.
    ASSERT_TRUE(start());
  }
};

TEST_F(WorkspaceForwarding, RowsSendTheirParametersWithTheirDefaults) {
  // One row gives the command with the arguments as the caller names them, then the method and
  // parameters the engine should get.
  struct Case {
    const char* command;
    json args;
    const char* method;
    json params;
  };
  // The account, project and filter selection shared by the calendar reads and the anomaly check;
  // each key is sent as null when the caller leaves it out.
  const json sel = {{"account_id", nullptr}, {"filter", nullptr}, {"project_id", nullptr}};
  // Takes the base by value and overwrites or adds keys, so sel stays unchanged for the next row:
  // account_id "a" replaces the null, while month and year are added.
  auto with = [](json base, const json& extra) {
    for (const auto& [k, v] : extra.items()) base[k] = v;
    return base;
  };
  // Camel-case argument names go out in snake case, as accountId becomes account_id. For optional
  // fields with a default, null acts like absence: tags null gives an empty list and
  // zscoreThreshold null gives 3.0. The shell does not judge content, so the date "soon", the
  // impact "severe" and the untrimmed " usd " are passed on as sent.
  const std::vector<Case> cases = {
      {"kovra_create_backup", json::object(), "backup.create", {{"name", nullptr}}},
      {"kovra_create_backup", {{"name", nullptr}}, "backup.create", {{"name", nullptr}}},
      {"kovra_create_backup", {{"name", "周末"}}, "backup.create", {{"name", "周末"}}},
      {"kovra_list_backups", json::object(), "backup.list", json::object()},
      {"kovra_delete_backup", {{"path", "/p"}}, "backup.delete", {{"path", "/p"}}},
      {"kovra_restore_backup", {{"path", "/p"}}, "backup.restore", {{"path", "/p"}}},
      {"kovra_notes_create",
       {{"title", "t"}},
       "notes.create",
       {{"account_id", nullptr},
        {"content_md", ""},
        {"period_end", nullptr},
        {"period_start", nullptr},
        {"project_id", nullptr},
        {"tags", json::array()},
        {"template", ""},
        {"title", "t"}}},
      {"kovra_notes_create",
       {{"title", "t"}, {"contentMd", nullptr}, {"tags", nullptr}, {"template", "daily"}},
       "notes.create",
       {{"account_id", nullptr},
        {"content_md", ""},
        {"period_end", nullptr},
        {"period_start", nullptr},
        {"project_id", nullptr},
        {"tags", json::array()},
        {"template", "daily"},
        {"title", "t"}}},
      {"kovra_notes_list",
       json::object(),
       "notes.list",
       {{"account_id", nullptr}, {"keyword", nullptr}, {"project_id", nullptr}}},
      {"kovra_notes_get", {{"id", "n"}}, "notes.get", {{"id", "n"}}},
      {"kovra_notes_update",
       {{"id", "n"}, {"patch", nullptr}},
       "notes.update",
       {{"id", "n"}, {"patch", nullptr}}},
      {"kovra_notes_delete", {{"id", "n"}}, "notes.delete", {{"id", "n"}}},
      {"kovra_notes_templates", json::object(), "notes.templates", json::object()},
      {"kovra_calendar_daily", json::object(), "calendar.daily_pnl",
       with(sel, {{"month", nullptr}, {"year", nullptr}})},
      {"kovra_calendar_daily",
       {{"accountId", "a"}, {"year", 2024}, {"month", 3}},
       "calendar.daily_pnl",
       with(sel, {{"account_id", "a"}, {"month", 3}, {"year", 2024}})},
      {"kovra_calendar_day_trades",
       {{"date", "2024-01-02"}},
       "calendar.day_trades",
       with(sel, {{"date", "2024-01-02"}})},
      {"kovra_calendar_events",
       {{"projectId", "p"}},
       "calendar.events",
       with(sel, {{"project_id", "p"}})},
      {"kovra_calendar_add_event",
       {{"date", "2024-01-02"}, {"event", "NFP"}},
       "calendar.add_event",
       {{"currency", ""},
        {"date", "2024-01-02"},
        {"event", "NFP"},
        {"impact", "medium"},
        {"notes", ""}}},
      {"kovra_calendar_add_event",
       {{"date", "soon"}, {"event", "x"}, {"impact", "severe"}, {"currency", " usd "}},
       "calendar.add_event",
       {{"currency", " usd "},
        {"date", "soon"},
        {"event", "x"},
        {"impact", "severe"},
        {"notes", ""}}},
      {"kovra_calendar_delete_event", {{"eventId", 7}}, "calendar.delete_event", {{"event_id", 7}}},
      {"kovra_detect_anomalies", json::object(), "anomaly.detect",
       with(sel, {{"duration_multiplier", 5.0},
                  {"iqr_k", 1.5},
                  {"size_multiplier", 5.0},
                  {"zscore_threshold", 3.0}})},
      {"kovra_detect_anomalies",
       {{"iqrK", 2}, {"zscoreThreshold", nullptr}},
       "anomaly.detect",
       with(sel, {{"duration_multiplier", 5.0},
                  {"iqr_k", 2.0},
                  {"size_multiplier", 5.0},
                  {"zscore_threshold", 3.0}})},
      {"kovra_run_task",
       {{"kind", "montecarlo"}, {"params", {{"iterations", 1000}, {"account_id", "a"}}}},
       "tasks.run",
       {{"kind", "montecarlo"}, {"params", {{"account_id", "a"}, {"iterations", 1000}}}}},
      {"kovra_run_task",
       {{"kind", "whatif"}, {"params", nullptr}},
       "tasks.run",
       {{"kind", "whatif"}, {"params", nullptr}}},
      {"kovra_cancel_task", {{"taskId", "t"}}, "tasks.cancel", {{"task_id", "t"}}},
      {"kovra_get_task_result", {{"taskId", "t"}}, "tasks.result", {{"task_id", "t"}}},
      {"kovra_list_tasks", json::object(), "tasks.list", {{"limit", 50}, {"status", nullptr}}},
      {"kovra_export_report",
       {{"format", "html"}},
       "reports.render",
       {{"account_id", nullptr},
        {"currency", "USD"},
        {"filter", nullptr},
        {"format", "html"},
        {"initial_balance", 10000.0},
        {"leverage", nullptr},
        {"output_path", nullptr},
        {"preview", false},
        {"project_id", nullptr},
        {"template", nullptr}}},
      {"kovra_export_report",
       {{"format", "html"}, {"preview", true}, {"leverage", 100}, {"initialBalance", 5000}},
       "reports.render",
       {{"account_id", nullptr},
        {"currency", "USD"},
        {"filter", nullptr},
        {"format", "html"},
        {"initial_balance", 5000.0},
        {"leverage", 100.0},
        {"output_path", nullptr},
        {"preview", true},
        {"project_id", nullptr},
        {"template", nullptr}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.args.dump());
    // Each row sends a real request and looks at what arrived, so a row covers both the renaming
    // and the defaults.
    const json got = sent(c.command, c.args);
    EXPECT_EQ(got["method"], c.method);
    // Compared as text because nlohmann::json treats 2 and 2.0 as equal, which would hide an
    // integer sent where a float is expected. Object keys are sorted in both dumps, so the order
    // in which a row lists them does not matter.
    EXPECT_EQ(got["params"].dump(), c.params.dump());
  }
  // Floats go out as floats.
  const std::string raw =
      sent("kovra_export_report", {{"format", "html"}, {"leverage", 100}})["raw"];
  // Checks the raw message text, so the result does not depend on how a parser represents the
  // number: the integer 100 given by the caller must leave as 100.0.
  EXPECT_NE(raw.find("\"leverage\":100.0"), std::string::npos) << raw;
}

TEST_F(WorkspaceForwarding, UnreadableArgumentsNeverReachTheEngine) {
  // The request counter is read before the calls and compared afterwards, which is how the test
  // notices a request that was issued by mistake.
  const auto before = manager->next_id.load();
  // An event id must be an integer, so even 5.0 is refused. A limit of 4294967296 is one more than
  // an unsigned 32-bit number can hold, and -1 is below its range. Leaving out params or patch is
  // an error, although an explicit null for either is accepted and forwarded, as the rows of the
  // test above show.
  const std::vector<std::pair<const char*, json>> bad = {
      {"kovra_delete_backup", json::object()},
      {"kovra_restore_backup", {{"path", 3}}},
      {"kovra_notes_create", {{"title", "t"}, {"tags", {"a", 1}}}},
      {"kovra_notes_create", json::object()},
      {"kovra_notes_update", {{"id", "n"}}},
      {"kovra_calendar_add_event", {{"date", "2024-01-01"}}},
      {"kovra_calendar_delete_event", {{"eventId", "7"}}},
      {"kovra_calendar_delete_event", {{"eventId", 7.5}}},
      {"kovra_calendar_delete_event", {{"eventId", 5.0}}},
      {"kovra_detect_anomalies", {{"sizeMultiplier", "5"}}},
      {"kovra_run_task", {{"kind", "montecarlo"}}},
      {"kovra_run_task", {{"params", json::object()}}},
      {"kovra_get_task_result", {{"taskId", 17}}},
      {"kovra_list_tasks", {{"limit", -1}}},
      {"kovra_list_tasks", {{"limit", 4294967296LL}}},
      {"kovra_export_report", json::object()},
      {"kovra_export_report", {{"format", "html"}, {"preview", "yes"}}},
  };
  for (const auto& [command, args] : bad) {
    // An argument failure is the expected kind here; a command failure would mean the arguments
    // had been accepted and the command itself had run.
    EXPECT_EQ(run(command, args).kind, CommandOutcome::Kind::ArgumentFailure)
        << command << args.dump();
  }
  // Checked after the whole list, so one request issued by any of the refused calls would show as
  // a changed counter.
  EXPECT_EQ(manager->next_id.load(), before);
}

}  // namespace
}  // namespace kovra
