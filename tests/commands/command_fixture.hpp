// Runs the program's commands through the dispatcher against the test engine, which answers
// every request with the method, the parameters and the exact request line it received.
#pragma once

#include "app/dispatcher.hpp"
#include "support/engine_fixture.hpp"

namespace kovra::testing {

class NullHandle : public AppHandle {
 public:
  void emit(std::string_view, const nlohmann::json&) override {}
  void focus_main_window() override {}
};

class CommandFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    auto data_dir = std::make_shared<DataDir>(DataDir{workspace()});
    state_ = std::make_shared<AppState>(std::make_shared<NullHandle>(), data_dir, workspace());
    state_->sidecar = manager;
    dispatcher_.manage(state_);
  }

  CommandOutcome run(std::string_view command, const nlohmann::json& args) {
    const CommandRow* row = CommandTable::builtin().find(command);
    EXPECT_NE(row, nullptr) << command;
    if (row == nullptr) return {CommandOutcome::Kind::ArgumentFailure, "no such command"};
    return dispatcher_.run(*row, CallBody::from_http(args.dump()));
  }

  // What the engine received for the call: {method, params (without the token), raw line}.
  nlohmann::json sent(std::string_view command, const nlohmann::json& args) {
    CommandOutcome out = run(command, args);
    EXPECT_EQ(out.kind, CommandOutcome::Kind::Success) << command << " " << out.value.dump();
    nlohmann::json v = out.value.to_json();
    if (v.is_object() && v.contains("params") && v["params"].is_object()) {
      v["params"].erase("__kovra_rpc_token");
    }
    return v;
  }

  Dispatcher dispatcher_{CommandTable::builtin(), 1};
  std::shared_ptr<AppState> state_;
};

}  // namespace kovra::testing
