#pragma once

namespace daytally {

// A byte of text cut from the activity log as the display file shows it: an "@" is written
// as "?", so that a caller who logs on as "@CLS@@PAUSE@" cannot clear and pause the screen of
// everyone who reads the bulletin, and so is every control byte (below 32, and 127), so that
// an ESC sequence in a name cannot reset, clear or set blinking the reader's ANSI terminal.
inline char shownFromLog(char byte) {
    const auto c = static_cast<unsigned char>(byte);
    return c < 32 || c == 127 || c == '@' ? '?' : byte;
}

// Done in place, on the bytes already copied.
inline void defuseDisplayCodes(char* begin, char* end) {
    for (char* at = begin; at != end; ++at)
        *at = shownFromLog(*at);
}

}  // namespace daytally
