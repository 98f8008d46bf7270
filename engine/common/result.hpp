// Errors travel as values from the store and the analyses up to the RPC boundary.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>

#include "kovra/expected.hpp"

namespace kovra::engine {

// The failures the engine raises itself. Importers and the compute core name their own, and
// those codes pass through a Failure unchanged.
enum class FailureCode {
  InvalidParams,
  NotFound,
  Storage,
  SchemaTooNew,
  ImportFileNotFound,
  ImportNotAFile,
  ImportReadFailed,
  ImportEmptyFile,
  ImportTooLarge,
  ImportDuplicateFile,
  ImportAccountMismatch,
  ComputeUnavailable,
  ComputeNotEligible,
  Internal,
};

// The code as the page and the back end read it.
constexpr std::string_view failure_code_text(FailureCode code) {
  switch (code) {
    case FailureCode::InvalidParams:
      return "RPC.INVALID_PARAMS";
    case FailureCode::NotFound:
      return "NOT_FOUND";
    case FailureCode::Storage:
      return "STORAGE.ERROR";
    case FailureCode::SchemaTooNew:
      return "STORAGE.SCHEMA_TOO_NEW";
    case FailureCode::ImportFileNotFound:
      return "IMPORT.FILE_NOT_FOUND";
    case FailureCode::ImportNotAFile:
      return "IMPORT.NOT_A_FILE";
    case FailureCode::ImportReadFailed:
      return "IMPORT.READ_FAILED";
    case FailureCode::ImportEmptyFile:
      return "IMPORT.EMPTY_FILE";
    case FailureCode::ImportTooLarge:
      return "IMPORT.TOO_LARGE";
    case FailureCode::ImportDuplicateFile:
      return "IMPORT.DUPLICATE_FILE";
    case FailureCode::ImportAccountMismatch:
      return "IMPORT.ACCOUNT_MISMATCH";
    case FailureCode::ComputeUnavailable:
      return "COMPUTE.UNAVAILABLE";
    case FailureCode::ComputeNotEligible:
      return "COMPUTE.NOT_ELIGIBLE";
    case FailureCode::Internal:
      return "INTERNAL";
  }
  return "INTERNAL";
}

// An engine failure as it goes on the wire: a text code, a message and optional detail.
struct Failure {
  std::string code;
  std::string message;
  nlohmann::json data;  // null when there is no detail
};

inline Failure make_failure(FailureCode code, std::string message, nlohmann::json data = nullptr) {
  return {std::string(failure_code_text(code)), std::move(message), std::move(data)};
}
inline Failure invalid_params(std::string message) {
  return make_failure(FailureCode::InvalidParams, std::move(message));
}
inline Failure not_found(std::string message) {
  return make_failure(FailureCode::NotFound, std::move(message));
}
inline Failure storage_failure(std::string message) {
  return make_failure(FailureCode::Storage, std::move(message));
}

template <typename T>
using Result = kovra::Expected<T, Failure>;

struct Unit {};
using Status = Result<Unit>;
inline Status ok_status() { return Unit{}; }

}  // namespace kovra::engine
