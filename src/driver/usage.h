#pragma once

#include <optional>
#include <string_view>

namespace daytally {

// The text to print when the command tail (the arguments joined by blanks, leading blanks
// aside, letter case as typed) is exactly "--help", "-h", "/?" or "--version"; nothing for
// every other tail, which names a configuration file or the form. It allocates nothing, so it
// can be asked before the error trap is set up.
std::optional<std::string_view> informationText(int argc, const char* const* argv);

}  // namespace daytally
