// The shared error-code list as the C++ side reads it: one distinct wire text per code, each text
// read back as its code, and the engine's failure helpers and the compute core's own code spelt
// through it.
#include "kovra/error_code.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "common/result.hpp"
#include "kovra/error.hpp"

namespace kovra {
namespace {

TEST(ErrorCodes, EachCodeHasItsOwnWireTextAndIsReadBackFromIt) {
  std::set<std::string_view> seen;
  for (ErrorCode code : kErrorCodes) {
    const std::string_view text = error_code_text(code);
    EXPECT_TRUE(seen.insert(text).second) << text << " is the text of two codes";
    EXPECT_TRUE(code == ErrorCode::Internal || text != "INTERNAL") << text;
    EXPECT_EQ(error_code_from_text(text), code) << text;
  }
  EXPECT_EQ(seen.size(), kErrorCodes.size());
}

TEST(ErrorCodes, ReadNoCodeFromATextTheListLacks) {
  // A peer's own code passes on as text; case and surrounding space are part of a code.
  for (std::string_view text :
       {"", "TASK.GONE", "X.Y", "rpc.timeout", "Auth.Required", " INTERNAL", "RPC.", "RPC"})
    EXPECT_EQ(error_code_from_text(text), std::nullopt) << '"' << text << '"';
}

TEST(ErrorCodes, KeepTheTextsCallersAndStoredRecordsRead) {
  struct Case {
    ErrorCode code;
    std::string_view text;
  };
  for (const Case& c :
       {Case{ErrorCode::Internal, "INTERNAL"}, Case{ErrorCode::NotFound, "NOT_FOUND"},
        Case{ErrorCode::RpcParseError, "RPC.PARSE_ERROR"},
        Case{ErrorCode::RpcInvalidRequest, "RPC.INVALID_REQUEST"},
        Case{ErrorCode::RpcInvalidParams, "RPC.INVALID_PARAMS"},
        Case{ErrorCode::RpcMethodNotFound, "RPC.METHOD_NOT_FOUND"},
        Case{ErrorCode::RpcUnauthorized, "RPC.UNAUTHORIZED"},
        Case{ErrorCode::RpcSidecarDown, "RPC.SIDECAR_DOWN"},
        Case{ErrorCode::RpcTimeout, "RPC.TIMEOUT"},
        Case{ErrorCode::TaskCancelled, "TASK.CANCELLED"},
        Case{ErrorCode::TaskInterrupted, "TASK.INTERRUPTED"},
        Case{ErrorCode::StorageUnknown, "STORAGE.UNKNOWN"},
        Case{ErrorCode::StorageError, "STORAGE.ERROR"},
        Case{ErrorCode::ComputeInvalidParams, "COMPUTE.INVALID_PARAMS"},
        Case{ErrorCode::AiQuotaExceeded, "AI.QUOTA_EXCEEDED"},
        Case{ErrorCode::AiQuotaServiceExceeded, "AI_QUOTA.EXCEEDED"}})
    EXPECT_EQ(error_code_text(c.code), c.text);
}

TEST(ErrorCodes, SpellTheEngineFailuresAndTheCoreCode) {
  EXPECT_EQ(engine::invalid_params("m").code, "RPC.INVALID_PARAMS");
  EXPECT_EQ(engine::not_found("m").code, "NOT_FOUND");
  EXPECT_EQ(engine::storage_failure("m").code, "STORAGE.ERROR");
  for (ErrorCode code : kErrorCodes) {
    const engine::Failure f = engine::make_failure(code, "m", nlohmann::json{{"n", 1}});
    EXPECT_EQ(f.code, error_code_text(code));
    EXPECT_EQ(f.message, "m");
    EXPECT_EQ(f.data, (nlohmann::json{{"n", 1}}));
  }
  EXPECT_EQ(compute::kInvalidParamsCode, "COMPUTE.INVALID_PARAMS");
}

}  // namespace
}  // namespace kovra
