#include "driver/check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "common/file_descriptor.h"
#include "common/file_system.h"
#include "common/line_reader.h"
#include "common/owner_advice.h"
#include "common/parent_directory.h"
#include "common/processor.h"
#include "common/run_error.h"
#include "common/temporary_files.h"
#include "common/text.h"
#include "common/trusted_file.h"
#include "common/write_permission.h"
#include "configuration/configuration.h"
#include "configuration/configuration_name.h"
#include "configuration/settings.h"
#include "console/cp437.h"
#include "console/progress.h"
#include "display/caller_line.h"
#include "display/display_file.h"
#include "display/display_target.h"
#include "driver/error_trap.h"
#include "driver/run_sequence.h"
#include "scan/line_kinds.h"
#include "scan/node.h"
#include "scan/scan_file.h"
#include "scan/scan_lock.h"
#include "scan/scanned_day.h"
#include "scan/shared_log.h"
#include "scan/today_filter.h"

namespace daytally {

namespace {

std::string errorText(int code) {
    return " (error" + numberText(code) + ")";
}

struct Check {
    std::string report;
    int status = 0;

    // Names and the run's words in it as the terminal may show them.
    void line(const std::string& text) { report += shownText(text) + "\n"; }
    // What may well go wrong or surprise, without changing the status.
    void warn(const std::string& text) { line("warning: " + text); }
    // The first failure in the order the run meets them is the one it would end with.
    void fail(const std::string& text, int code) {
        line(text + errorText(code));
        if (status == 0) status = code;
    }
};

// A setting or a path as the terminal may show it, as the failure lines show it.
std::string shown(std::string_view text) {
    return shownText(text);
}

// "activity log NAME", or the kind alone where the name is empty.
std::string named(std::string what, std::string_view name) {
    if (!name.empty()) what.append(" ").append(shown(name));
    return what;
}

// What stands at a path now, without opening it.
struct Found {
    std::string path;
    bool exists = false;
    struct stat info {};
};

Found find(std::string path) {
    Found found{std::move(path)};
    found.exists = stat(found.path.c_str(), &found.info) == 0;
    return found;
}

std::string matched(std::string_view name, const Found& found) {
    return found.path == name ? "" : " (found as " + shown(found.path) + ")";
}

// A failure of the run's own step as the check tells it after the file's name: in the words of
// the run's failure line.
std::string wordsOf(const RunError& failure, const FailureNote& note = {}) {
    return failure.detail.empty() ? failureWords(failure, note) : failure.detail;
}

// A failure told as a sentence of its own stands alone, as on the run's failure line; so does
// a missing directory on the way, which the run tells by the directory where `note` (what the
// run notes at that step) names the file. The names in the run's words are shown as any.
void failWith(Check& check, const std::string& what, const RunError& failure,
              const FailureNote& note = {}) {
    if (failure.code == error::pathNotFound && failure.subject.empty() && !note.what.empty()) {
        const std::string line = failureLine(failure, note);
        check.fail(shown(line.substr(line.find(' ') + 1)), failure.code);
        return;
    }
    check.fail(failure.detail.empty() ? what + ": " + shown(wordsOf(failure, note))
                                      : shown(failure.detail),
               failure.code);
}

// The check's one trap: runs one of the run's own steps and hands back how it failed, if it did.
template <class Step>
std::optional<RunError> failureOf(Step step) {
    try {
        step();
        return std::nullopt;
    } catch (const RunError& failure) {
        return failure;
    }
}

// A step of the run's whose failure is told with the file's name and ends the check with the
// run's code. True when the step went through.
template <class Step>
bool passes(Check& check, const std::string& what, Step step) {
    const std::optional<RunError> failure = failureOf(step);
    if (failure) failWith(check, what, *failure);
    return !failure;
}

// The lines a configuration file holds, up to five, as they stand in it.
std::vector<std::string> configurationLines(const std::string& path) {
    LineReader reader(path);
    std::vector<std::string> lines;
    std::string_view line;
    while (lines.size() < 5 && reader.nextLine(line))
        lines.emplace_back(line);
    return lines;
}

// The configuration file as the run finds and reads it.
bool checkConfigurationFile(Check& check, const std::string& name, BoardNode& node) {
    const std::string what = named("configuration file", name);
    FailureNote note;
    std::string path;
    if (const auto failure = failureOf([&] { path = findConfigurationFile(name); })) {
        failWith(check, what, *failure);
        return false;
    }
    const Found found = find(path);
    if (found.exists && S_ISFIFO(found.info.st_mode)) {
        // Whose it is the run asks before it reads a line.
        if (!passes(check, what, [&] { requireTrustedFile(path); })) return false;
        check.line(what + ": a FIFO, which the check leaves unread");
        return false;
    }
    if (const auto failure = failureOf([&] { node = readRunConfiguration(name, note); })) {
        if (failure->code == error::readPastEnd) {
            check.fail(what + matched(name, found) + ": " +
                           std::to_string(configurationLines(path).size()) +
                           " lines, where five are needed",
                       failure->code);
        } else {
            failWith(check, what + (found.exists ? matched(name, found) : ""), *failure);
        }
        return false;
    }
    check.line(what + matched(name, found) + ": five lines");
    return true;
}

// The log as the run opens it; what it holds of today, for a log that can be read now.
std::optional<FileDescriptor> checkActivityLog(Check& check, BoardNode& node,
                                               const std::string& origin) {
    const std::string_view name = writtenLogPath(node.settings);
    const std::string what = named("activity log", name) + " (line 1 of " + shown(origin) + ")";
    const Found found = find(activityLogPathOf(node.settings));
    // What the run refuses before it opens the log: a link of another user's on the way, or a
    // FIFO or device of theirs.
    if (const auto failure = failureOf([&] { lookAtInput(found.path); })) {
        FailureNote note;
        noteFile(note, node, "activity log", std::string(name), 1, {}, found.path);
        failWith(check, what, *failure, note);
        return std::nullopt;
    }
    if (found.exists && S_ISFIFO(found.info.st_mode)) {
        check.line(what + ": a FIFO" + matched(name, found) +
                   "; the run waits for its writer, so today's calls are not counted here");
        return std::nullopt;
    }
    if (found.exists && (S_ISCHR(found.info.st_mode) || S_ISBLK(found.info.st_mode))) {
        check.line(what + ": a " + (S_ISCHR(found.info.st_mode) ? "character" : "block") +
                   " device" + matched(name, found) + ", which the check does not read");
        return std::nullopt;
    }
    FileDescriptor log;
    if (const auto failure = failureOf([&] { log = openInput(found.path); })) {
        FailureNote note;
        noteFile(note, node, "activity log", std::string(name), 1, {}, found.path);
        failWith(check, what, *failure, note);
        return std::nullopt;
    }
    if (name.empty()) return std::nullopt;
    check.line(what + ": found" + matched(name, found));
    node.activityLog = identityOf(log.get());
    if (namesTheScanFile(found.path)) {
        check.fail(
            what + ": the scan file " + std::string(scanFileName) + ", which each run makes anew",
            error::accessDenied);
        return std::nullopt;
    }
    return log;
}

// The scan file as the run would make it anew beside the files it must keep.
void checkScanFile(Check& check, std::span<const FileIdentity> keep) {
    const std::string what =
        std::string("scan file ") + scanFileName + " in " + shown(currentDirectory());
    std::vector<std::string> others;
    // The run takes the directory's turn before it makes the scan file.
    if (!passes(check, what, probeScanLock)) return;
    if (!passes(check, what, [&] { others = probeScanFile(keep); })) return;
    check.line(what + ": the directory can be written");
    for (const std::string& words : others)
        check.warn(what + ": " + words);
}

// Today's part of the log through the run's own filter, and the calls its listing would list;
// the code it fails with, 0 where it went through.
int checkToday(Check& check, const BoardNode& node, ScannedDay& day, int log) {
    const std::string what = "start line of " + dayWords(day);
    LineReader reader(log);
    ProgressTally silent;
    long long calls = 0;
    CallerLines callers(day, node.settings.showLocals, silent,
                        [&calls](std::string_view) { ++calls; });
    std::string previous;
    long long start = 0;
    const auto list = [&](std::string_view line) {
        if (const auto kind = signOffKindOf(line)) callers.writeCallerLine(previous, line, *kind);
        previous.assign(line);
    };
    const auto startOver = [&] {
        calls = 0;
        previous.clear();
    };
    if (const auto failure =
            failureOf([&] { start = copyToday(day, reader, silent, list, startOver); })) {
        check.fail(
            what + ": " +
                (failure->code == error::readPastEnd ? "none in the log" : wordsOf(*failure)),
            failure->code);
        return failure->code;
    }
    check.line(what + ": line " + std::to_string(start) + " of the log; " + std::to_string(calls) +
               " calls of " + (day.wholeDay ? "the day" : "today") + " to list");
    return 0;
}

// Where the bulletin's path was given: " (line 4 of NODE1.CFG)" or " (--bulletin)".
std::string displayOrigin(const std::optional<std::string>& bulletin, const std::string& origin) {
    return bulletin ? " (--bulletin)" : " (line 4 of " + shown(origin) + ")";
}

void checkDisplayFile(Check& check, const BoardNode& node,
                      const std::optional<std::string>& bulletin, const std::string& origin,
                      const OwnFiles& own) {
    const std::string& name = displayPathOf(bulletin, node.settings);
    const std::string where = displayOrigin(bulletin, origin);
    const std::string what = named("display file", name) + where;
    const Found found = find(resolvePath(name));
    const std::string directory = directoryOf(found.path);
    DisplayFound target{};
    if (const auto failure = failureOf([&] { target = probeDisplayTarget(name, own); })) {
        if (failure->code == error::pathNotFound && failure->subject.empty()) {
            check.fail("display file directory " + shown(directory) + where + " does not exist",
                       failure->code);
        } else if (found.exists && failure->systemError == 0 && failure->words.starts_with("is ")) {
            check.fail(what + ": " + failure->words.substr(3), failure->code);
        } else {
            check.fail(what + ": " + wordsOf(*failure), failure->code);
        }
        return;
    }
    if (target == DisplayFound::Direct) {
        check.line(what + ": not a plain file" + matched(name, found) +
                   ", written directly (a FIFO only while something reads it)");
        return;
    }
    check.line("display file directory " + shown(directory) + where + ": present and writable; " +
               shown(name) +
               (target == DisplayFound::Replaced ? " would be replaced" + matched(name, found)
                                                 : " would be created"));
}

void checkShowLocals(Check& check, const Settings& settings, const std::string& origin) {
    const bool listed = settings.showLocals == "Y";
    check.line("show locals (line 5 of " + shown(origin) + "): \"" + shown(settings.showLocals) +
               "\": " +
               (listed ? "local logons are listed"
                       : "local logons are not listed (only Y in capitals lists them)"));
}

// Line 5 as the run takes it: only "Y" lists local logons, and anything but "Y" or "N" is
// more likely a slip than a choice.
std::optional<std::string> unclearShowLocals(const Settings& settings, const std::string& origin) {
    if (settings.showLocals == "Y" || settings.showLocals == "N") return std::nullopt;
    return "show locals (line 5 of " + shown(origin) + "): \"" + shown(settings.showLocals) +
           "\" is not exactly Y or N; a run takes it as N";
}

bool looksLikeAnswer(std::string_view line) {
    const auto start = line.find_first_not_of(' ');
    if (start == std::string_view::npos) return false;
    const std::string answer =
        upperCaseText(line.substr(start, line.find_last_not_of(' ') + 1 - start));
    return answer == "Y" || answer == "N";
}

// A file name with an extension, or one in a directory.
bool looksLikePath(std::string_view line) {
    return !looksLikeAnswer(line) && line.find_first_of("./\\:") != std::string_view::npos;
}

// The answer on line 4 and the display file on line 5.
std::optional<std::string> swappedLines(const Settings& settings, const std::string& origin) {
    if (!looksLikeAnswer(settings.displayFilePath) || !looksLikePath(settings.showLocals))
        return std::nullopt;
    return "display file (line 4 of " + shown(origin) + ") \"" + shown(settings.displayFilePath) +
           "\" and show locals (line 5) \"" + shown(settings.showLocals) +
           "\" look swapped: line 4 names the bulletin, line 5 is Y or N";
}

// A name in UTF-8 that cannot be turned into code page 437, as written in the file.
std::optional<std::string> nameWithoutGlyph(const std::string& what, int number,
                                            std::string_view written, const std::string& origin) {
    const std::optional<char32_t> missing = firstWithoutGlyph(written);
    if (!missing) return std::nullopt;
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(*missing));
    return what + " (line " + std::to_string(number) + " of " + shown(origin) + "): " + code +
           " has no glyph in code page 437: a run shows it as \"" + std::string(1, missingGlyph) +
           "\", the name's other characters as their code page 437 bytes";
}

// The display file where it belongs to another user and the run would still replace it: the new
// one is then the runner's. A file the run refuses is told by its failure line.
std::optional<std::string> othersBulletin(const ParentDirectory& where, const std::string& what) {
    const uid_t user = geteuid();
    struct stat info {};
    if (user == 0 ||
        fstatat(where.directory.get(), where.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(info.st_mode) || info.st_uid == user)
        return std::nullopt;
    if (failureOf([&] { requireWritable(where, info); })) return std::nullopt;
    return what + ": " + othersFileAdvice(where.directory.get(), where.name, info, true);
}

// Temporaries beside the display file that runs of another user left: a run removes only its
// own user's.
std::vector<std::string> othersTemporaries(const ParentDirectory& where, const std::string& what) {
    std::vector<std::string> warnings;
    const std::string prefix =
        temporaryPrefix(where.name, fpathconf(where.directory.get(), _PC_NAME_MAX));
    for (const std::string& name : temporaryNames(where.directory.get(), prefix)) {
        struct stat info {};
        if (fstatat(where.directory.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            info.st_uid == geteuid())
            continue;
        warnings.push_back(what + ": " +
                           leftBehind(EEXIST, where.directory.get(), name, info).words);
    }
    return warnings;
}

// What a run would most likely do otherwise than the SysOp meant, or leave for another user to
// mend, though nothing of it stops the run here.
void checkWarnings(Check& check, const BoardNode& node, const std::optional<std::string>& bulletin,
                   const std::string& origin) {
    const Settings& settings = node.settings;
    const std::optional<std::string> swapped = swappedLines(settings, origin);
    if (swapped) {
        check.warn(*swapped);
    } else if (const auto unclear = unclearShowLocals(settings, origin)) {
        check.warn(*unclear);
    }
    const std::vector<std::string> written = configurationLines(node.configurationPath);
    const std::pair<const char*, int> names[] = {{"BBS name", 2}, {"SysOp name", 3}};
    for (const auto& [what, number] : names) {
        if (written.size() < static_cast<std::size_t>(number)) continue;
        if (const auto warning =
                nameWithoutGlyph(what, number, withoutByteOrderMark(written[number - 1]), origin))
            check.warn(*warning);
    }
    const std::string& name = displayPathOf(bulletin, settings);
    if (name.empty()) return;
    std::optional<ParentDirectory> where;
    if (failureOf([&] { where = openParentDirectory(resolvePath(name)); })) return;
    const std::string what = named("display file", name) + displayOrigin(bulletin, origin);
    if (const auto warning = othersBulletin(*where, what)) check.warn(*warning);
    for (const std::string& warning : othersTemporaries(*where, what))
        check.warn(warning);
}

// What a board's check needs of one node's: the code its configuration file fails with; the
// first its log, the scan file or today's part fail with, no line of today aside; and whether
// its log holds a line of today, as far as the check can tell.
struct NodeFindings {
    int configurationStatus = 0;
    int logStatus = 0;  // the board run opens every log before it makes the scan file
    int scanStatus = 0;
    bool mayHoldToday = true;
};

// The lines of one configuration's check, in the order the run meets them: the configuration
// file, the log, the scan file, today's lines, the display file.
// The day is today, or the one asked for (`asked`); the bulletin's path is line 4's, or
// `bulletin`.
NodeFindings checkNode(Check& check, BoardNode& node, std::string_view name,
                       const std::optional<AskedDay>& asked,
                       const std::optional<std::string>& bulletin, const Clock& clock) {
    NodeFindings found;
    if (!checkConfigurationFile(check, std::string(name), node)) {
        found.configurationStatus = check.status;
        return found;
    }
    const std::string origin = node.configurationPath;
    ScannedDay day = dayToScan(asked, clock);
    if (asked) {
        check.line("day (--day " + shown(asked->written) + "): " + dateFieldOf(day.today) +
                   ", the whole day, up to the first line of a later day");
    }
    const std::optional<FileDescriptor> log = checkActivityLog(check, node, origin);
    found.logStatus = check.status;
    const FileIdentity keep[] = {node.configurationFile, node.activityLog};
    checkScanFile(check, keep);
    found.scanStatus = check.status;
    if (log && log->open()) {
        const int status = checkToday(check, node, day, log->get());
        if (status == error::readPastEnd) found.mayHoldToday = false;
        if (found.scanStatus == 0 && status != error::readPastEnd) found.scanStatus = status;
    }
    checkDisplayFile(check, node, bulletin, origin, ownFiles({node}, {}));
    checkShowLocals(check, node.settings, origin);
    checkWarnings(check, node, bulletin, origin);
    return found;
}

// Configuration files that name one activity log, whatever the names: the board run reads it
// once, for the first of them.
void checkSharedLogs(Check& board, const std::vector<BoardNode>& nodes,
                     const std::vector<std::string>& configurations) {
    std::vector<std::string> logPaths;
    for (const BoardNode& node : nodes)
        logPaths.push_back(node.configurationFile.known() ? activityLogPathOf(node.settings)
                                                          : std::string());
    const auto namedBefore = logsNamedBefore(logPaths);
    for (std::size_t first = 0; first < nodes.size(); ++first) {
        std::string sharing;
        for (std::size_t other = first + 1; other < nodes.size(); ++other) {
            if (namedBefore[other] == first) sharing += " and " + shown(configurations[other]);
        }
        if (sharing.empty()) continue;
        board.warn(shown(configurations[first]) + sharing + " name one activity log, " +
                   shown(writtenLogPath(nodes[first].settings)) +
                   ": the board run reads it once, for " + shown(configurations[first]));
    }
}

void endCheck(Check& check, const std::string& what) {
    check.line(check.status == 0 ? "everything is in place" + what
                                 : "the " + std::string(what.empty() ? "" : "board ") +
                                       "run would end with error" + numberText(check.status));
}

// A board's check: each node's lines as its own check prints them, then the board bulletin's,
// and the status the board run would end with.
CheckResult checkBoard(const std::vector<std::string>& configurations, const Clock& clock,
                       const CommandOptions& options) {
    std::vector<BoardNode> nodes(configurations.size());
    std::vector<NodeFindings> found;
    Check board;
    for (std::size_t i = 0; i < configurations.size(); ++i) {
        Check node;
        // Each node's check takes the day; only the board's bulletin takes --bulletin's path.
        found.push_back(checkNode(node, nodes[i], configurations[i], options.day, {}, clock));
        endCheck(node, "");
        board.report +=
            "node " + std::to_string(i + 1) + ", " + shown(configurations[i]) + ":\n" + node.report;
    }
    // In the order the board run meets them: every configuration file, every log, then the
    // scan of the logs one by one.
    for (const NodeFindings& node : found)
        if (board.status == 0) board.status = node.configurationStatus;
    for (const NodeFindings& node : found)
        if (board.status == 0) board.status = node.logStatus;
    for (const NodeFindings& node : found)
        if (board.status == 0) board.status = node.scanStatus;
    const bool today = std::ranges::any_of(found, [](const NodeFindings& node) {
        return node.configurationStatus == 0 && node.mayHoldToday;
    });
    if (board.status == 0 && !today) board.status = error::readPastEnd;
    board.line("board bulletin:");
    const BoardNode& head = nodes.front();
    // The board bulletin may be none of any node's own files.
    if (found.front().configurationStatus == 0 && !head.configurationPath.empty()) {
        checkDisplayFile(board, head, options.bulletin, head.configurationPath,
                         ownFiles(nodes, {}));
    }
    if (!today) {
        board.line("no node's activity log holds a line of " +
                   (options.day ? dayWords(dayToScan(options.day, clock)) : std::string("today")));
    }
    checkSharedLogs(board, nodes, configurations);
    endCheck(board, " for the board");
    return {board.report, board.status};
}

}  // namespace

CheckResult check(const std::vector<std::string>& configurations, const Clock& clock,
                  const CommandOptions& options) {
    if (configurations.size() > 1) return checkBoard(configurations, clock, options);
    Check check;
    BoardNode node;
    checkNode(check, node, configurations.front(), options.day, options.bulletin, clock);
    endCheck(check, "");
    return {check.report, check.status};
}

CheckResult checkProcessorLevel(const char* setting) {
    Check check;
    if (const auto failure = failureOf([setting] { chooseProcessorLevel(setting); })) {
        check.fail("processor level " + failure->subject + ": " + failure->words, failure->code);
        endCheck(check, "");
    } else {
        check.line(processorLevelLine(setting));
    }
    return {check.report, check.status};
}

CheckResult check(int argc, const char* const* argv, const Clock& clock,
                  const CommandOptions& options) {
    Check refused;
    if (!options.fault.empty()) {
        refused.fail("options: " + shown(options.fault), error::badFileName);
    } else {
        std::vector<std::string> configurations;
        const auto failure = failureOf([&] { configurations = runConfigurations(argc, argv); });
        if (!failure) return check(configurations, clock, options);
        // Refused before any configuration file is read.
        refused.fail(shown(failure->subject) + ": " + wordsOf(*failure), failure->code);
    }
    endCheck(refused, "");
    return {refused.report, refused.status};
}

}  // namespace daytally
