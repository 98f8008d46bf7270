// Tests of the back end's one error type, its kinds, and how each kind goes to the page: code,
// display text, whether a retry may help, and the command error object built from them.
#include "app/app_error.hpp"

#include <gtest/gtest.h>

namespace kovra {
namespace {

// One error with both of its outward forms, compared as whole strings. nlohmann::json keeps object
// keys sorted by default, so the dump has one fixed spelling.
struct ErrorCase {
  const char* label;
  AppError error;
  const char* display;
  const char* json;  // dumped with sorted keys
};

// The message in the JSON is not the display text for every kind: engine errors, sign-in, internal
// errors and refusals carry the bare text, while the others repeat the bracketed form. A detail
// key appears only when data was given; the engine error without data has no key at all rather
// than a null.
TEST(AppError, DisplayTextAndJsonForEveryKind) {
  const ErrorCase cases[] = {
      {"storage", AppError::storage("db locked"), "[STORAGE] db locked",
       R"({"code":"STORAGE.UNKNOWN","message":"[STORAGE] db locked","recoverable":false})"},
      {"sidecar down", AppError::sidecar_down(), "[RPC.SIDECAR_DOWN] sidecar 未就绪",
       R"({"code":"RPC.SIDECAR_DOWN","message":"[RPC.SIDECAR_DOWN] sidecar 未就绪","recoverable":true})"},
      {"timeout", AppError::rpc_timeout(30000), "[RPC.TIMEOUT] 请求超时: 30000ms",
       R"({"code":"RPC.TIMEOUT","message":"[RPC.TIMEOUT] 请求超时: 30000ms","recoverable":true})"},
      {"invalid params", AppError::invalid_params("bad"), "[RPC.INVALID_PARAMS] bad",
       R"({"code":"RPC.INVALID_PARAMS","message":"[RPC.INVALID_PARAMS] bad","recoverable":false})"},
      {"engine error with data",
       AppError::sidecar_error("COMPUTE.INVALID_PARAMS", "no trades", nlohmann::json{{"n", 0}}),
       "[RPC.SIDECAR_ERROR] COMPUTE.INVALID_PARAMS: no trades",
       R"({"code":"COMPUTE.INVALID_PARAMS","detail":{"n":0},"message":"no trades","recoverable":false})"},
      {"engine error without data", AppError::sidecar_error("X.Y", "m", std::nullopt),
       "[RPC.SIDECAR_ERROR] X.Y: m", R"({"code":"X.Y","message":"m","recoverable":false})"},
      {"cancelled", AppError::task_cancelled("t-1"), "[TASK.CANCELLED] task t-1 cancelled",
       R"({"code":"TASK.CANCELLED","message":"[TASK.CANCELLED] task t-1 cancelled","recoverable":true})"},
      {"auth", AppError::auth_required("请先登录"), "[AUTH.REQUIRED] 请先登录",
       R"({"code":"AUTH.REQUIRED","message":"请先登录","recoverable":true,"suggestion":"请登录网站账号后重试"})"},
      {"io", AppError::io_error(std::make_error_code(std::errc::no_such_file_or_directory), "gone"),
       "[IO] gone", R"({"code":"IO.UNKNOWN","message":"[IO] gone","recoverable":false})"},
      {"json", AppError::json("expected value"), "[JSON] expected value",
       R"({"code":"JSON.PARSE","message":"[JSON] expected value","recoverable":false})"},
      {"internal", AppError::internal("路径不能为空"), "[INTERNAL] 路径不能为空",
       R"({"code":"INTERNAL","message":"路径不能为空","recoverable":false})"},
      {"refusal with its own code",
       AppError::refused(ErrorCode::EaLibraryViewpackRejected, "结果包被拒绝",
                         {{"reason", "digest"}}),
       "[INTERNAL] 结果包被拒绝",
       R"({"code":"EA_LIBRARY.VIEWPACK_REJECTED","detail":{"reason":"digest"},"message":"结果包被拒绝","recoverable":false})"},
  };
  for (const auto& c : cases) {
    // Names the row in a failure report, since both expectations below are shared by all rows.
    SCOPED_TRACE(c.label);
    EXPECT_EQ(app_error_display(c.error), c.display);
    EXPECT_EQ(app_error_to_json(c.error).dump(), c.json);
  }
}

// Goes from the kind to its code text and back through the parser. A text the parser does not
// know, or one shared by two kinds, would fail to return to the kind it started from.
TEST(AppError, EachOwnKindGoesOutUnderItsCodeOfTheList) {
  // Engine errors and refusals are left out because their code comes from the caller, not from the
  // kind; they are checked after the loop.
  const AppError errors[] = {
      AppError::storage("s"),
      AppError::sidecar_down(),
      AppError::rpc_timeout(1),
      AppError::invalid_params("p"),
      AppError::task_cancelled("t"),
      AppError::auth_required("a"),
      AppError::io_error(std::make_error_code(std::errc::io_error)),
      AppError::json("j"),
      AppError::internal("i"),
  };
  for (const AppError& e : errors) {
    EXPECT_EQ(error_code_from_text(app_error_code(e)), e.kind) << app_error_code(e);
  }
  // A refusal of our own and an error of ours sent as an engine error keep the code given.
  EXPECT_EQ(app_error_code(AppError::refused(ErrorCode::NetworkNoConnection, "x", nullptr)),
            "NETWORK.NO_CONNECTION");
  // An engine error goes out under the code it was given. RPC.SIDECAR_ERROR, its own kind's name,
  // shows up only in the display text.
  EXPECT_EQ(app_error_code(AppError::sidecar_error(ErrorCode::AiQuotaExceeded, "x", std::nullopt)),
            "AI.QUOTA_EXCEEDED");
}

// For engine errors the retry hint depends on the code text alone, so the message stays "m"
// throughout.
TEST(AppError, RecoverableEngineCodes) {
  // The rows fix where case matters: "rpc.sidecar_down" and "task.cancelled" in lower case do not
  // count, yet "auth.required" does in either spelling. A bare "RPC." is already enough, while
  // "TASK" without its dot is not.
  const std::pair<const char*, bool> cases[] = {
      {"RPC.SIDECAR_DOWN", true},
      {"TASK.CANCELLED", true},
      {"rpc.sidecar_down", false},
      {"task.cancelled", false},
      {"auth.required", true},
      {"Auth.Required", true},
      {"RPC.", true},
      {"TASK", false},
      {"COMPUTE.INVALID_PARAMS", false},
      {"", false},
  };
  for (const auto& [code, expected] : cases) {
    SCOPED_TRACE(code);
    EXPECT_EQ(app_error_recoverable(AppError::sidecar_error(code, "m", std::nullopt)), expected);
  }
}

// I/O errors are judged by their error code: dropped or refused connections, timeouts and
// interrupted or blocked calls may pass on a retry, whereas a missing file or a denied permission
// will not go away by itself.
TEST(AppError, RecoverableIoKinds) {
  using std::errc;
  const std::pair<errc, bool> cases[] = {
      {errc::connection_refused, true},
      {errc::connection_reset, true},
      {errc::connection_aborted, true},
      {errc::operation_would_block, true},
      {errc::timed_out, true},
      {errc::interrupted, true},
      {errc::no_such_file_or_directory, false},
      {errc::permission_denied, false},
  };
  for (const auto& [kind, expected] : cases) {
    // The error's system message identifies the failing row, as this table has no labels.
    EXPECT_EQ(app_error_recoverable(AppError::io_error(std::make_error_code(kind))), expected)
        << std::make_error_code(kind).message();
  }
}

}  // namespace
}  // namespace kovra
