#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace daytally {

// The BBS's colour codes in a text of the SysOp's own (the BBS name, the SysOp's name): "@XY@"
// with X and Y hexadecimal digits sets the colours and takes no column on the caller's screen.

// A colour code begins at `at` (from 0).
bool isColourCodeAt(std::string_view text, std::size_t at);
bool holdsColourCode(std::string_view text);
// The columns the text takes on the caller's screen.
std::size_t visibleWidth(std::string_view text);

// Blanks on both sides until the text takes `width` columns (one more on the left where the gap
// is odd), or the text cut after its `width`th visible character, never inside a code. A text
// without colour codes gets exactly the blanks and the cut of a plain text.
std::string centreVisible(std::string_view text, std::size_t width);

}  // namespace daytally
