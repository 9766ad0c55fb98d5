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

// The directory part of a path as it was written, "\\" or "/" its separator.
std::string writtenDirectoryOf(const std::string& path) {
    const auto separator = path.find_last_of("/\\");
    if (separator == std::string::npos) return ".";
    // A separator at position 0 is kept, so "/CALLS.LOG" gives "/" and not an empty name;
    // "LOGS\CALLS.LOG" gives "LOGS".
    return path.substr(0, separator == 0 ? 1 : separator);
}

// The path a failure is about, as it was written: the note's, unless the failing call was on
// a path other than the note's as resolved.
std::string writtenPathOf(const RunError& failure, const FailureNote& note) {
    if (note.path.empty()) return failure.path;
    std::string resolved = note.path;
    std::replace(resolved.begin(), resolved.end(), '\\', '/');
    // Case and separator are ignored: a note of "LOGS\CALLS.LOG" matches a failure on
    // "logs/calls.log", and the user sees the spelling they wrote.
    if (failure.path.empty() || upperCaseText(resolved) == upperCaseText(failure.path))
        return note.path;
    return failure.path;
}

}  // namespace

std::string systemWords(int systemError) {
    std::string words = std::strerror(systemError);
    if (!words.empty()) words[0] = static_cast<char>(std::tolower(words[0]));
    return words;
}

namespace {

// The line without its "daytally: ", with the names and settings in it as they stand.
std::string lineOf(const RunError& failure, const FailureNote& note) {
    if (!failure.detail.empty()) return failure.detail;
    if (failure.code == error::pathNotFound && failure.subject.empty()) {
        std::string line =
            note.what + " directory " + writtenDirectoryOf(writtenPathOf(failure, note));
        if (!note.origin.empty()) line += " (" + note.origin + ")";
        return line + " does not exist";
    }
    FailureNote named = note;
    if (named.path.empty()) named.path = failure.path;
    const std::string subject = failure.subject.empty() ? subjectOf(named) : failure.subject;
    return (subject.empty() ? std::string("the run") : subject) + ": " +
           failureWords(failure, note);
}

}  // namespace

std::string failureLine(const RunError& failure, const FailureNote& note) {
    if (failure.code == error::outOfMemory) return {};
    // Cron mails it and a terminal shows it: nothing in it may reach either as a command.
    return "daytally: " + shownText(lineOf(failure, note));
}

std::string failureWords(const RunError& failure, const FailureNote& note) {
    if (!failure.words.empty()) return failure.words;
    if (failure.systemError != 0) return systemWords(failure.systemError);
    if (failure.code == error::readPastEnd && !note.atEnd.empty()) return note.atEnd;
    return wordsForCode(failure.code);
}

void reportError(Screen& screen, int errorCode) {
    screen.clearScreen();
    screen.printText("ERROR  --  ERROR  --  ERROR!");
    screen.newLine();
    screen.printText("The following error has occured! ");
    screen.printNumber(errorCode);
    screen.newLine();
    // For a code without a message this shows the number a second time.
    screen.printText(errorMessage(errorCode));
    screen.newLine();
}

}  // namespace daytally
