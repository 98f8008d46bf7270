// The back end's one error type, its kinds, and how each kind goes to the page: code, display text,
// whether a retry may help, and the command error object built from them.
#include "app/app_error.hpp"

#include <utility>

#include "kovra/text.hpp"

namespace kovra {

// Builds errors of each kind and turns them into what the page receives. The factories fill one
// aggregate by position (kind, text, code, detail, milliseconds, system error), and most leave the
// fields their kind does not need empty. app_error_to_json then combines the code, the message and
// the retry flag worked out by the functions before it. The kind drives these choices, so a new
// kind falls into the default branches unless it is given a case: its text shown after its code,
// and not recoverable.
AppError AppError::storage(std::string text) {
  return AppError{ErrorCode::StorageUnknown, std::move(text), {}, {}, 0, {}};
}
AppError AppError::sidecar_down() { return AppError{ErrorCode::RpcSidecarDown, {}, {}, {}, 0, {}}; }
AppError AppError::rpc_timeout(std::uint64_t millis) {
  return AppError{ErrorCode::RpcTimeout, {}, {}, {}, millis, {}};
}
AppError AppError::invalid_params(std::string text) {
  return AppError{ErrorCode::RpcInvalidParams, std::move(text), {}, {}, 0, {}};
}
AppError AppError::sidecar_error(std::string code, std::string message,
                                 std::optional<nlohmann::json> detail) {
  return AppError{
      ErrorCode::RpcSidecarError, std::move(message), std::move(code), std::move(detail), 0, {}};
}
// Turns the enum into its code text, so both overloads store the code as a string and are treated
// alike afterwards.
AppError AppError::sidecar_error(ErrorCode code, std::string message,
                                 std::optional<nlohmann::json> detail) {
  return sidecar_error(std::string(error_code_text(code)), std::move(message), std::move(detail));
}
// The text field holds the task id here, not a message; display_body builds the sentence around
// it, so an id of 7 reads "task 7 cancelled".
AppError AppError::task_cancelled(std::string task_id) {
  return AppError{ErrorCode::TaskCancelled, std::move(task_id), {}, {}, 0, {}};
}
AppError AppError::auth_required(std::string text) {
  return AppError{ErrorCode::AuthRequired, std::move(text), {}, {}, 0, {}};
}
// The system error is kept beside its text because app_error_recoverable decides from it, not from
// the wording.
AppError AppError::io_error(std::error_code ec) { return io_error(ec, ec.message()); }
AppError AppError::io_error(std::error_code ec, std::string text) {
  return AppError{ErrorCode::IoUnknown, std::move(text), {}, {}, 0, ec};
}
AppError AppError::json(std::string text) {
  return AppError{ErrorCode::JsonParse, std::move(text), {}, {}, 0, {}};
}
AppError AppError::internal(std::string text) {
  return AppError{ErrorCode::Internal, std::move(text), {}, {}, 0, {}};
}
// The kind stays Internal while the code is replaced, so the page sees the given code with the
// plain text and the detail, and the error counts as not recoverable.
AppError AppError::refused(ErrorCode code, std::string text, nlohmann::json detail) {
  AppError e = internal(std::move(text));
  e.code = error_code_text(code);
  e.detail = std::move(detail);
  return e;
}

namespace {

// The tag in front of the display text: the kind's code, shorter for three kinds.
constexpr std::string_view display_tag(ErrorCode kind) {
  switch (kind) {
    case ErrorCode::StorageUnknown:
      return "STORAGE";
    case ErrorCode::IoUnknown:
      return "IO";
    case ErrorCode::JsonParse:
      return "JSON";
    default:
      return error_code_text(kind);
  }
}

// The display text after the tag.
std::string display_body(const AppError& e) {
  switch (e.kind) {
    case ErrorCode::RpcSidecarDown:
      return "sidecar 未就绪";
    case ErrorCode::RpcTimeout:
      return "请求超时: " + std::to_string(e.millis) + "ms";
    case ErrorCode::RpcSidecarError:
      return e.code + ": " + e.text;
    case ErrorCode::TaskCancelled:
      return "task " + e.text + " cancelled";
    default:
      return e.text;
  }
}

}  // namespace

std::string app_error_code(const AppError& e) {
  // An Internal error carries its own code only when refused set one; with an empty code it falls
  // back to the code of its kind.
  if (e.kind == ErrorCode::RpcSidecarError || (e.kind == ErrorCode::Internal && !e.code.empty()))
    return e.code;
  return std::string(error_code_text(e.kind));
}

std::string app_error_display(const AppError& e) {
  // storage("disk full") gives "[STORAGE] disk full".
  return "[" + std::string(display_tag(e.kind)) + "] " + display_body(e);
}

namespace {

bool starts_with(std::string_view s, std::string_view prefix) {
  // substr stops at the end of s, so a text shorter than the prefix simply compares unequal.
  return s.substr(0, prefix.size()) == prefix;
}

bool transient_io(const std::error_code& ec) {
  // Comparing with std::errc goes through the portable error conditions, so a platform's own code
  // for the same condition matches as well.
  return ec == std::errc::connection_refused || ec == std::errc::connection_reset ||
         ec == std::errc::connection_aborted || ec == std::errc::operation_would_block ||
         ec == std::errc::resource_unavailable_try_again || ec == std::errc::timed_out ||
         ec == std::errc::interrupted;
}

}  // namespace

bool app_error_recoverable(const AppError& e) {
  switch (e.kind) {
    case ErrorCode::RpcSidecarDown:
    case ErrorCode::RpcTimeout:
    case ErrorCode::TaskCancelled:
    case ErrorCode::AuthRequired:
      return true;
    case ErrorCode::IoUnknown:
      return transient_io(e.io);
    case ErrorCode::RpcSidecarError:
      // An error passed on from the sidecar is judged by its code text, since its kind is the same
      // for all of them. The two prefixes must match in case, while the sign-in code may differ in
      // case.
      return starts_with(e.code, "RPC.") || starts_with(e.code, "TASK.") ||
             compute::equals_ignore_ascii_case(e.code, error_code_text(ErrorCode::AuthRequired));
    default:
      return false;
  }
}

nlohmann::json app_error_to_json(const AppError& e) {
  nlohmann::json o = nlohmann::json::object();
  o["code"] = app_error_code(e);
  switch (e.kind) {
    case ErrorCode::RpcSidecarError:
    case ErrorCode::AuthRequired:
    case ErrorCode::Internal:
      // These kinds send the bare text; the others send the display form with its tag, which also
      // gives a message to kinds created without text, such as a timeout.
      o["message"] = e.text;
      break;
    default:
      o["message"] = app_error_display(e);
      break;
  }
  // Detail goes out only for the two kinds whose factories can set it, and the key is left out
  // when there is none.
  if ((e.kind == ErrorCode::RpcSidecarError || e.kind == ErrorCode::Internal) && e.detail)
    o["detail"] = *e.detail;
  o["recoverable"] = app_error_recoverable(e);
  if (e.kind == ErrorCode::AuthRequired) o["suggestion"] = std::string(kAuthSuggestion);
  return o;
}

}  // namespace kovra
