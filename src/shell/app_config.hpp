// The application's built-in configuration: window size and colours, the default port, the
// page's security policy and the nonce placeholders the front-end build leaves in its pages.
#pragma once

#include <string>
#include <string_view>

namespace kovra::shell {

// The fixed description of the application window and its page.
inline constexpr std::string_view kMainWindowLabel = "main";
inline constexpr int kWindowWidth = 1440;
inline constexpr int kWindowHeight = 900;
inline constexpr int kWindowMinWidth = 1280;
inline constexpr int kWindowMinHeight = 800;
inline constexpr std::string_view kWindowBackground = "#eef2f6";
inline constexpr unsigned kWindowBackgroundRgba[4] = {238, 242, 246, 255};
inline constexpr int kDefaultPort = 17310;

// Placeholders the front-end build writes into nonce attributes; each occurrence is replaced
// by a fresh nonce when the page is served.
inline constexpr std::string_view kScriptNoncePlaceholder = "__KOVRA_SCRIPT_NONCE__";
inline constexpr std::string_view kStyleNoncePlaceholder = "__KOVRA_STYLE_NONCE__";

// The page's content security policy. Commands travel over the page's own origin, so the
// IPC sources are 'self'; the maker's web origin follows.
std::string configured_csp();

// "https://host[:port]" of an https URL; empty for anything else.
std::string https_origin(const std::string& url);

}  // namespace kovra::shell
