#pragma once

#include <array>
#include <string_view>

namespace daytally {

// The message of a file that is missing, whichever it is: a missing log gets it too.
inline constexpr std::string_view missingFileMessage =
    ".CFG file not specified on command line or not found! Use DAYTALLY /C to"
    " create a .CFG configuration file.";

// The error codes the program knows, one row each: the name it raises it by, the code, the
// message of the report (empty: the code's number text) and the words of the failure line
// where no system call's words say what failed. The names, the trap and the failure line are
// all made from these rows.
// clang-format off
#define DAYTALLY_ERRORS(row)                                                                     \
    row(illegalArgument, 5, "", "an illegal argument of a text operation")                      \
    row(outOfMemory, 7, "", "out of memory")                                                    \
    row(deviceTimeOut, 24, "DEVICE TIME OUT", "the device did not answer in time")              \
    row(deviceFault, 25, "DEVICE FAULT!", "the device reported a fault")                        \
    row(outOfPaper, 27, "OUT OF PAPER!", "out of paper")                                        \
    row(fileNotFound, 53, missingFileMessage, "no such file or directory")                      \
    row(deviceIo, 57, "DEVICE I/O ERROR!", "input/output error")                                \
    row(diskFull, 61, "DISK FULL!", "the disk is full")                                         \
    row(readPastEnd, 62, "You are missing a line from your .CFG file! Or, no records meeting "  \
                         "today's date were found!", "no more lines")                           \
    row(badFileName, 64, missingFileMessage, "no file name given")                              \
    row(tooManyFiles, 67, "TOO MANY FILES!", "too many open files")                             \
    row(deviceUnavailable, 68, "DEVICE NOT AVAILABLE!", "no device there, or nobody reads it")  \
    row(writeProtected, 70, "DISK WRITE PROTECTED!", "the disk is write-protected")             \
    row(driveNotReady, 71, "DISK NOT READY!", "the drive is not ready")                         \
    row(mediaError, 72, "MEDIA ERROR!", "a media error")                                        \
    row(accessDenied, 75, "PATH / FILE ACCESS ERROR!", "access refused")                        \
    row(pathNotFound, 76, "PATH NOT FOUND!", "a directory on the way does not exist")
// clang-format on

namespace error {
#define DAYTALLY_ERROR_NAME(name, code, message, words) inline constexpr int name = code;
DAYTALLY_ERRORS(DAYTALLY_ERROR_NAME)
#undef DAYTALLY_ERROR_NAME
}  // namespace error

struct ErrorRow {
    int code;
    std::string_view message;
    std::string_view words;
};

inline constexpr std::array errorTable = {
#define DAYTALLY_ERROR_ROW(name, code, message, words) ErrorRow{code, message, words},
    DAYTALLY_ERRORS(DAYTALLY_ERROR_ROW)
#undef DAYTALLY_ERROR_ROW
};
#undef DAYTALLY_ERRORS

// The row of a code; null for a code the table does not know.
constexpr const ErrorRow* errorRowFor(int code) {
    for (const ErrorRow& row : errorTable) {
        if (row.code == code) return &row;
    }
    return nullptr;
}

constexpr bool everyCodeOnce() {
    for (std::size_t i = 0; i < errorTable.size(); ++i) {
        for (std::size_t j = i + 1; j < errorTable.size(); ++j) {
            if (errorTable[i].code == errorTable[j].code) return false;
        }
        if (errorTable[i].words.empty()) return false;
    }
    return true;
}
static_assert(everyCodeOnce(), "each error code has one row, with its words");

}  // namespace daytally
