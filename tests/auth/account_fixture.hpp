// Commands against the fake web account: the state's web-account client loaded from the test's
// workspace, the service's settings in the environment.
#pragma once

#include <stdlib.h>

#include "account_service.hpp"
#include "auth/session_store.hpp"
#include "command_fixture.hpp"

namespace kovra::testing {

class AccountFixture : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    ASSERT_TRUE(service.start());
    setenv("KOVRA_WEB_API_BASE", "https://api.kovra-test.example/wp-json/vesko-toolbox/v1", 1);
    setenv("KOVRA_HTTP_CONNECT_TO", service.connect_to_env().c_str(), 1);
    setenv("KOVRA_HTTP_CA_FILE", service.ca_file().c_str(), 1);
    setenv("KOVRA_SECRET_SERVICE", "off", 1);
    reload();
  }
  void TearDown() override {
    service.release_refresh();
    unsetenv("KOVRA_WEB_API_BASE");
    unsetenv("KOVRA_HTTP_CONNECT_TO");
    unsetenv("KOVRA_HTTP_CA_FILE");
    CommandFixture::TearDown();
  }
  // A restart as far as the web account goes: the client loaded again from the file.
  void reload() {
    auto client = auth::load_auth_client(workspace());
    ASSERT_TRUE(client) << app_error_display(client.error());
    state_->auth = *client;
  }
  auth::AuthClient& account() { return *state_->auth; }
  std::filesystem::path session_file() const { return workspace() / "wp_pro_auth.json"; }

  CommandOutcome sign_in(const std::string& user = "  trader  ") {
    return run("kovra_auth_login",
               {{"payload", {{"username", user}, {"password", service.password}}}});
  }

  AccountService service;
};

}  // namespace kovra::testing
