#pragma once

#include <string>
#include <vector>

namespace daytally {

// The request for a larger terminal, in place of a form it would cut off, as rows that fit a
// terminal of `columns` by `rows`: broken between words, a word wider than the terminal
// broken where it reaches the edge, the size included whole wherever it fits.
std::vector<std::string> sizeRequestLines(int columns, int rows);

}  // namespace daytally
