// The shared error-code list as the C++ side reads it: one distinct wire text per code, and every
// code the engine spells in its own enums is one of the list's.
#include "kovra/error_code.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string_view>

#include "common/result.hpp"
#include "kovra/error.hpp"
#include "rpc/wire_codes.hpp"

namespace kovra {
namespace {

constexpr bool listed(std::string_view text) {
  return std::any_of(kErrorCodes.begin(), kErrorCodes.end(),
                     [&](ErrorCode c) { return error_code_text(c) == text; });
}

TEST(ErrorCodes, EachCodeHasItsOwnWireText) {
  std::set<std::string_view> seen;
  for (ErrorCode code : kErrorCodes) {
    const std::string_view text = error_code_text(code);
    EXPECT_TRUE(seen.insert(text).second) << text << " is the text of two codes";
    EXPECT_TRUE(code == ErrorCode::Internal || text != "INTERNAL") << text;
  }
  EXPECT_EQ(seen.size(), kErrorCodes.size());
}

TEST(ErrorCodes, KeepTheTextsCallersAndStoredRecordsRead) {
  struct Case {
    ErrorCode code;
    std::string_view text;
  };
  for (const Case& c : {Case{ErrorCode::Internal, "INTERNAL"},
                        Case{ErrorCode::RpcInvalidParams, "RPC.INVALID_PARAMS"},
                        Case{ErrorCode::TaskCancelled, "TASK.CANCELLED"},
                        Case{ErrorCode::TaskInterrupted, "TASK.INTERRUPTED"},
                        Case{ErrorCode::StorageUnknown, "STORAGE.UNKNOWN"},
                        Case{ErrorCode::StorageError, "STORAGE.ERROR"},
                        Case{ErrorCode::AiQuotaExceeded, "AI.QUOTA_EXCEEDED"},
                        Case{ErrorCode::AiQuotaServiceExceeded, "AI_QUOTA.EXCEEDED"}})
    EXPECT_EQ(error_code_text(c.code), c.text);
}

// The engine's failure and request-layer codes, and the compute core's own, are the list's.
TEST(ErrorCodes, HoldEveryCodeTheEngineSpells) {
  using engine::FailureCode;
  using engine::rpc::WireCode;
  for (FailureCode c :
       {FailureCode::InvalidParams, FailureCode::NotFound, FailureCode::Storage,
        FailureCode::SchemaTooNew, FailureCode::ImportFileNotFound, FailureCode::ImportNotAFile,
        FailureCode::ImportReadFailed, FailureCode::ImportEmptyFile, FailureCode::ImportTooLarge,
        FailureCode::ImportDuplicateFile, FailureCode::ImportAccountMismatch,
        FailureCode::ComputeUnavailable, FailureCode::ComputeNotEligible, FailureCode::Internal})
    EXPECT_TRUE(listed(engine::failure_code_text(c))) << engine::failure_code_text(c);
  for (WireCode c : {WireCode::ParseError, WireCode::InvalidRequest, WireCode::InvalidParams,
                     WireCode::MethodNotFound, WireCode::Unauthorized, WireCode::Internal})
    EXPECT_TRUE(listed(engine::rpc::wire_code_text(c))) << engine::rpc::wire_code_text(c);
  EXPECT_TRUE(listed(compute::kInvalidParamsCode));
}

}  // namespace
}  // namespace kovra
