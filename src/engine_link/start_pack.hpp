// The core pack of the scope the page opened last, asked for as soon as the engine is up: the
// page's first identical request then finds it under way or done instead of waiting for it.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

namespace kovra::sidecar {

class SidecarManager;

inline constexpr std::string_view kStartPackMethod = "packs.core";

// Remembers a page's core pack parameters in the workspace for the next start (only when they
// differ from those remembered).
void remember_start_pack(const nlohmann::json& params);

// Asks for the remembered core pack through `m`'s shared replies, on a thread of its own; does
// nothing when none is remembered.
void warm_start_pack(const std::shared_ptr<SidecarManager>& m);

}  // namespace kovra::sidecar
