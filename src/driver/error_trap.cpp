#include "driver/error_trap.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "common/file_system.h"
#include "common/text.h"

namespace daytally {

namespace {
constexpr const char* missingFile =
    ".CFG file not specified on command line or not found! Use DAYTALLY /C to"
    " create a .CFG configuration file.";
}  // namespace

std::string errorMessage(int errorCode) {
    switch (errorCode) {
        case 24:
            return "DEVICE TIME OUT";
        case 25:
            return "DEVICE FAULT!";
        case 27:
            return "OUT OF PAPER!";
        case 53:
        case 64:
            return missingFile;
        case 57:
            return "DEVICE I/O ERROR!";
        case 61:
            return "DISK FULL!";
        case 62:
            return "You are missing a line from your .CFG file! Or, no records meeting today's "
                   "date were found!";
        case 67:
            return "TOO MANY FILES!";
        case 68:
            return "DEVICE NOT AVAILABLE!";
        case 70:
            return "DISK WRITE PROTECTED!";
        case 71:
            return "DISK NOT READY!";
        case 72:
            return "MEDIA ERROR!";
        case 75:
            return "PATH / FILE ACCESS ERROR!";
        case 76:
            return "PATH NOT FOUND!";
        default:
            return numberText(errorCode);
    }
}

namespace {

// What a code means where no system call's own words say it.
std::string wordsForCode(int code) {
    switch (code) {
        case 5:
            return "an illegal argument of a text operation";
        case 24:
            return "the device did not answer in time";
        case 25:
            return "the device reported a fault";
        case 27:
            return "out of paper";
        case 53:
            return "no such file or directory";
        case 57:
            return "input/output error";
        case 61:
            return "the disk is full";
        case 62:
            return "no more lines";
        case 64:
            return "no file name given";
        case 67:
            return "too many open files";
        case 68:
            return "no device there, or nobody reads it";
        case 70:
            return "the disk is write-protected";
        case 71:
            return "the drive is not ready";
        case 72:
            return "a media error";
        case 75:
            return "access refused";
        case 76:
            return "a directory on the way does not exist";
        default:
            return "error" + numberText(code);
    }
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
