#pragma once

#include <algorithm>

namespace daytally {

// Text cut from the activity log goes into the display file with every "@" written as "?": a
// caller who logs on as "@CLS@@PAUSE@" would otherwise clear and pause the screen of everyone
// who reads the bulletin. Done in place, on the bytes already copied.
inline void defuseDisplayCodes(char* begin, char* end) {
    std::replace(begin, end, '@', '?');
}

}  // namespace daytally
