#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace daytally {

struct DecodedKey {
    std::size_t length = 0;  // bytes the key took; 0 while its sequence may still be arriving
    std::string text;        // the key text (see key_source.h)
};

// The first key in the bytes a terminal sent. xterm, rxvt, tmux/screen and the Linux console
// send the extended keys in different forms; all of them are known here. Unless `complete`,
// a lone Esc or the start of a sequence waits for more bytes; once nothing more is coming,
// every byte is taken: a lone Esc is Esc, an unknown or cut-off sequence an extended key. A
// string the terminal sends of its own (OSC, DCS, APC, PM) is taken whole as no key: empty text.
DecodedKey decodeKey(std::string_view bytes, bool complete);

}  // namespace daytally
