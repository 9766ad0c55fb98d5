#include "driver/check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "common/file_descriptor.h"
#include "common/file_system.h"
#include "common/line_reader.h"
#include "common/run_error.h"
#include "common/settings.h"
#include "common/text.h"
#include "display/caller_line.h"
#include "driver/configuration.h"
#include "driver/error_trap.h"
#include "scan/call_fields.h"
#include "scan/line_kinds.h"
#include "scan/scan_file.h"

namespace daytally {

namespace {

std::string errorText(int code) {
    return " (error" + numberText(code) + ")";
}

struct Check {
    std::string report;
    int status = 0;
    std::vector<FileIdentity> ownFiles;  // the configuration file and the log, found

    void line(const std::string& text) { report += text + "\n"; }
    // The first failure in the order the run meets them is the one it would end with.
    void fail(const std::string& text, int code) {
        line(text + errorText(code));
        if (status == 0) status = code;
    }
};

// A file as the run would find it: the name resolved, and what stands there.
struct Found {
    std::string path;
    bool exists = false;
    struct stat info {};
    int systemError = 0;
};

// As the run finds a file it reads: the name as written, else upper-cased, else matched
// regardless of letter case.
Found find(std::string_view name) {
    Found found{resolveWrittenPath(name)};
    found.exists = stat(found.path.c_str(), &found.info) == 0;
    if (!found.exists) found.systemError = errno;
    return found;
}

std::string matched(std::string_view name, const Found& found) {
    return found.path == name ? "" : " (found as " + found.path + ")";
}

// An existing file the run would read: its failure code, or 0.
int readProblem(const Found& found) {
    if (!found.exists) return failureCode(found.systemError, found.path);
    if (S_ISDIR(found.info.st_mode)) return error::accessDenied;
    if (access(found.path.c_str(), R_OK) != 0) return errorCodeFor(errno);
    return 0;
}

// Whether a file may be made in the directory: 0, or the code the run would end with.
int creationProblem(const std::string& directory) {
    struct statvfs disk {};
    if (statvfs(directory.c_str(), &disk) == 0 && (disk.f_flag & ST_RDONLY) != 0)
        return error::writeProtected;
    if (access(directory.c_str(), W_OK | X_OK) != 0) return errorCodeFor(errno);
    return 0;
}

std::optional<Settings> checkConfigurationFile(Check& check, const std::string& name,
                                               std::string& origin) {
    if (name.empty()) {
        check.fail("configuration file: none named", error::badFileName);
        return std::nullopt;
    }
    const Found found = find(name);
    if (const int code = readProblem(found)) {
        const std::string why = found.exists ? "cannot be read" : systemWords(found.systemError);
        check.fail("configuration file " + name + ": " + why, code);
        return std::nullopt;
    }
    if (S_ISFIFO(found.info.st_mode)) {
        check.line("configuration file " + name + ": a FIFO, which the check leaves unread");
        return std::nullopt;
    }
    const FileDescriptor file(open(found.path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.open()) {
        check.fail("configuration file " + name + ": " + systemWords(errno), errorCodeFor(errno));
        return std::nullopt;
    }
    LineReader reader(file.get());
    Settings settings;
    int lines = 0;
    std::string_view line;
    for (std::string* value : {&settings.activityLogPath, &settings.bbsName, &settings.sysopName,
                               &settings.displayFilePath, &settings.showLocals}) {
        if (!reader.nextLine(line)) {
            check.fail("configuration file " + name + matched(name, found) + ": " +
                           std::to_string(lines) + " lines, where five are needed",
                       error::readPastEnd);
            return std::nullopt;
        }
        *value = line;
        ++lines;
    }
    check.line("configuration file " + name + matched(name, found) + ": five lines");
    check.ownFiles.push_back(identityOf(found.info));
    origin = found.path;
    normaliseSettings(settings);
    return settings;
}

// The calls of today that the run would list, or nothing when the log holds no start line.
struct DayCount {
    long long startLine = 0;  // the line number of the start line in the log
    long long calls = 0;
};

std::optional<DayCount> countToday(int fd, const Settings& settings, std::string_view today) {
    LineReader log(fd);
    DayCount count;
    std::string_view line;
    long long number = 0;
    for (;;) {
        if (!log.nextLine(line)) return std::nullopt;
        ++number;
        if (isDatedLine(line) && isTodaysDay(dateField(line), today)) break;
    }
    count.startLine = number;
    std::string previous(line);
    while (log.nextLine(line)) {
        if (!isCopiedLine(line)) continue;
        if (const auto kind = signOffKindOf(line)) {
            const auto fields = callFields(previous, line, *kind);
            if (fields && formOf(*fields, today, settings.showLocals)) ++count.calls;
        }
        previous.assign(line);
    }
    return count;
}

// The log as the run would open it; what it holds of today, for a log that can be read now.
std::optional<std::optional<DayCount>> checkActivityLog(Check& check, const Settings& settings,
                                                        const std::string& origin,
                                                        std::string_view today) {
    const std::string& name = settings.activityLogPathAsWritten;
    const std::string what = "activity log " + name + " (line 1 of " + origin + ")";
    if (name.empty()) {
        check.fail("activity log (line 1 of " + origin + "): empty", error::badFileName);
        return std::nullopt;
    }
    const Found found = find(name);
    if (const int code = readProblem(found)) {
        check.fail(what + ": " + (found.exists ? "cannot be read" : systemWords(found.systemError)),
                   code);
        return std::nullopt;
    }
    if (S_ISFIFO(found.info.st_mode)) {
        check.line(what + ": a FIFO" + matched(name, found) +
                   "; the run waits for its writer, so today's calls are not counted here");
        return std::nullopt;
    }
    check.line(what + ": found" + matched(name, found));
    check.ownFiles.push_back(identityOf(found.info));
    const FileDescriptor file(open(found.path.c_str(), O_RDONLY | O_CLOEXEC));
    return file.open() ? countToday(file.get(), settings, today) : std::nullopt;
}

void reportToday(Check& check, const std::optional<DayCount>& count, std::string_view today) {
    const std::string day = std::string(today.substr(0, 2)) + "/" + std::string(today.substr(3, 2));
    if (!count) {
        check.fail("start line of today (" + day + "): none in the log", error::readPastEnd);
        return;
    }
    check.line("start line of today (" + day + "): line " + std::to_string(count->startLine) +
               " of the log; " + std::to_string(count->calls) + " calls of today to list");
}

void checkScanFile(Check& check) {
    const std::string what = std::string("scan file ") + scanFileName + " in " + currentDirectory();
    if (const int code = creationProblem(".")) {
        check.fail(what + ": the directory cannot be written", code);
        return;
    }
    check.line(what + ": the directory can be written");
}

void checkDisplayFile(Check& check, const Settings& settings, const std::string& origin) {
    const std::string& name = settings.displayFilePath;
    const std::string where = " (line 4 of " + origin + ")";
    if (name.empty()) {
        check.fail("display file" + where + ": empty", error::badFileName);
        return;
    }
    Found found{resolvePath(name)};
    found.exists = stat(found.path.c_str(), &found.info) == 0;
    const std::string what = "display file " + name + where;
    const std::string directory = directoryOf(found.path);
    struct stat folder {};
    if (stat(directory.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) {
        check.fail("display file directory " + directory + where + " does not exist",
                   error::pathNotFound);
        return;
    }
    if (found.exists && S_ISDIR(found.info.st_mode)) {
        check.fail(what + ": a directory", error::accessDenied);
        return;
    }
    if (found.exists && std::ranges::count(check.ownFiles, identityOf(found.info)) > 0) {
        check.fail(what + ": the run's own configuration file or activity log",
                   error::accessDenied);
        return;
    }
    if (found.exists && !S_ISREG(found.info.st_mode)) {
        check.line(what + ": not a plain file" + matched(name, found) + ", written directly");
        return;
    }
    // The new bulletin is made beside the old one and takes its place.
    if (const int code = creationProblem(directory)) {
        check.fail("display file directory " + directory + where + ": cannot be written", code);
        return;
    }
    if (found.exists && (found.info.st_mode & 0222) == 0) {
        check.fail(what + ": read-only", error::accessDenied);
        return;
    }
    check.line("display file directory " + directory + where + ": present and writable; " + name +
               (found.exists ? " would be replaced" + matched(name, found) : " would be created"));
}

void checkShowLocals(Check& check, const Settings& settings, const std::string& origin) {
    const bool shown = settings.showLocals == "Y";
    check.line("show locals (line 5 of " + origin + "): \"" + settings.showLocals + "\": " +
               (shown ? "local logons are listed"
                      : "local logons are not listed (only Y in capitals lists them)"));
}

}  // namespace

CheckResult checkConfiguration(std::string_view argument, const Clock& clock) {
    Check check;
    const auto start = argument.find_first_not_of(' ');
    const std::string name(start == std::string_view::npos ? "" : argument.substr(start));
    std::string origin;
    CheckResult result;
    if (const auto settings = checkConfigurationFile(check, name, origin)) {
        const std::string today = clock.today();
        // In the order the run meets them: the log, the scan file, today's lines, the display.
        const auto count = checkActivityLog(check, *settings, origin, today);
        checkScanFile(check);
        result.inputStatus = check.status;
        result.mayHoldToday = !count || *count;
        if (count) reportToday(check, *count, today);
        checkDisplayFile(check, *settings, origin);
        checkShowLocals(check, *settings, origin);
        result.settings = *settings;
    } else {
        result.configurationStatus = check.status;
    }
    check.line(check.status == 0 ? "everything is in place"
                                 : "the run would end with error" + numberText(check.status));
    result.report = check.report;
    result.status = check.status;
    result.origin = origin;
    result.ownFiles = check.ownFiles;
    return result;
}

CheckResult checkDisplayFileOf(const Settings& settings, const std::string& origin,
                               const std::vector<FileIdentity>& ownFiles) {
    Check check;
    check.ownFiles = ownFiles;
    checkDisplayFile(check, settings, origin);
    return {check.report, check.status};
}

}  // namespace daytally
