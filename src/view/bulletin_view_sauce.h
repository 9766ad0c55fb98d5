#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/clock.h"
#include "view/bulletin_view.h"

// The SAUCE record that ends an ANSI art file, and what a Daytally bulletin gives for it.
namespace daytally {

inline constexpr std::size_t sauceSize = 128;

// The record of a character picture in ANSI, 80 columns wide, of `fileSize` bytes before the
// end-of-file byte and `rows` lines, in the font "IBM VGA", with iCE colours.
std::string sauceRecord(const SauceInfo& sauce, std::size_t fileSize, int rows);

// Today's date as the record writes it, CCYYMMDD.
std::string sauceDate(const Clock& clock);

// Title and author of a Daytally bulletin: the BBS name between the shade blocks of line 2 and
// the name after "Your SysOp:" on line 4, each trimmed; empty where a line is not of that form.
// The date is left empty.
SauceInfo bulletinCredits(std::string_view bytes);

// The title of the web page of a display file: the BBS name of its title line as UTF-8, or
// `fileName` (already text) where the file has none.
std::string pageTitle(std::string_view bytes, std::string_view fileName);

}  // namespace daytally
