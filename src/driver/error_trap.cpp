#include "driver/error_trap.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "common/file_system.h"
#include "common/text.h"

namespace daytally {

std::string errorMessage(int errorCode) {
    const ErrorRow* row = errorRowFor(errorCode);
    return row != nullptr && !row->message.empty() ? std::string(row->message)
                                                   : numberText(errorCode);
}

namespace {

// What a code means where no system call's own words say it.
std::string wordsForCode(int code) {
    const ErrorRow* row = errorRowFor(code);
    return row != nullptr ? std::string(row->words) : "error" + numberText(code);
}

}  // namespace

std::string systemWords(int systemError) {
    std::string words = std::strerror(systemError);
    if (!words.empty()) words[0] = static_cast<char>(std::tolower(words[0]));
    return words;
}

std::string failureLine(const RunError& failure, const FailureNote& note) {
    if (failure.code == error::outOfMemory) return {};
    if (!failure.detail.empty()) return "daytally: " + failure.detail;
    if (failure.code == error::pathNotFound && failure.subject.empty()) {
        std::string path = failure.path.empty() ? note.path : failure.path;
        std::replace(path.begin(), path.end(), '\\', '/');  // a path as the SysOp wrote it
        std::string line = "daytally: " + note.what + " directory " + directoryOf(path);
        if (!note.origin.empty()) line += " (" + note.origin + ")";
        return line + " does not exist";
    }
    FailureNote named = note;
    if (named.path.empty()) named.path = failure.path;
    const std::string subject = failure.subject.empty() ? subjectOf(named) : failure.subject;
    std::string words;
    if (!failure.words.empty()) {
        words = failure.words;
    } else if (failure.systemError != 0) {
        words = systemWords(failure.systemError);
    } else if (failure.code == error::readPastEnd && !note.atEnd.empty()) {
        words = note.atEnd;
    } else {
        words = wordsForCode(failure.code);
    }
    return "daytally: " + (subject.empty() ? std::string("the run") : subject) + ": " + words;
}

void reportError(Screen& screen, int errorCode) {
    screen.clearScreen();
    screen.printText("ERROR  --  ERROR  --  ERROR!");
    screen.newLine();
    screen.printText("The following error has occured! ");
    screen.printNumber(errorCode);
    screen.newLine();
    screen.printText(errorMessage(errorCode));
    screen.newLine();
}

}  // namespace daytally
