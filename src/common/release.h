#pragma once

#include <string_view>

namespace daytally {

// The maker's notice of this release, 8 characters: completion box and display file.
inline constexpr std::string_view releaseNotice = "(C) 2026";
// The version both programs tell with --version (the package's, set in CMakeLists.txt).
inline constexpr std::string_view releaseVersion = "1.0";

}  // namespace daytally
