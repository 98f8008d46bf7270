// The engine's name and version, as it reports them to the back end.
#pragma once

#include <string_view>

namespace kovra::engine {

inline constexpr std::string_view kEngineName = "kovra-analyzer";
inline constexpr std::string_view kEngineVersion = KOVRA_ENGINE_VERSION;

}  // namespace kovra::engine
