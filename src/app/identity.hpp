// The product's names and version in one place, so the banner, the window and the package
// information never disagree.
#pragma once

#include <string_view>

namespace kovra {

// The application's identity, shared by the banner, the window and the package information.
inline constexpr std::string_view kProductName = "Vesko量化分析";
inline constexpr std::string_view kVersion = "1.0.131";
inline constexpr std::string_view kAppIdentifier = "com.vesko.kovra";
inline constexpr std::string_view kAuthors = "Vesko";
inline constexpr std::string_view kDescription = "Vesko量化分析 Desktop Shell";
inline constexpr std::string_view kPackageName = "kovra-shell";

}  // namespace kovra
