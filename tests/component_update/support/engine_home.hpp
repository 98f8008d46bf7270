// A per-user data folder of the test's own, so component updates never touch the real one.
#pragma once

#include <stdlib.h>

#include <filesystem>

#include "component_update/component_paths.hpp"
#include "fake_https_server.hpp"

namespace kovra::testing {

// A private per-user data folder for one test: the component folder lives below it.
class EngineHome {
 public:
  EngineHome() { setenv("XDG_DATA_HOME", dir_.path().c_str(), 1); }
  std::filesystem::path root() const { return dir_.path(); }
  std::filesystem::path exe() const { return *sidecar::component_exe_path(); }
  std::filesystem::path folder() const { return exe().parent_path(); }

 private:
  TempDir dir_;
};

}  // namespace kovra::testing
