// libFuzzer target over a whole normal run. The input is the BBS name, the SysOp's name and the
// answer to "show locals", each ended by an LF, followed by the bytes of the activity log. The
// harness writes the configuration itself, so the log and display paths stay in its own
// working directory, and it checks after every run that the run kept its promises: either a
// complete new bulletin or the old one untouched, and nothing else left behind.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/clock.h"
#include "common/run_error.h"
#include "console/console.h"
#include "driver/run_sequence.h"
#include "scan/daily_counters.h"
#include "scan/event_counting.h"

namespace {

using namespace daytally;

constexpr std::string_view oldBulletin = "@CLS@the bulletin of an earlier day\r\n";
constexpr std::string_view configName = "NODE.CFG";
constexpr std::string_view logName = "ACTIVITY.LOG";
constexpr std::string_view displayName = "BULLETIN.BBS";
constexpr std::string_view scanName = "ACTSCAN.DAT";

void broken(const char* promise) {
    std::fprintf(stderr, "daytally_fuzz: broken promise: %s\n", promise);
    std::abort();
}

void check(bool kept, const char* promise) {
    if (!kept) broken(promise);
}

// The text up to the next LF, taken off the front of `input`.
std::string takeLine(std::string_view& input) {
    const auto end = input.find('\n');
    std::string line(input.substr(0, end));
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    return line;
}

// A configuration value stays one line: a CR, an LF or a byte 26 would shift the lines after
// it and let the input choose the display path.
std::string oneLine(std::string text) {
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n' || c == 26; });
    return text;
}

void writeFile(std::string_view name, std::string_view bytes) {
    const std::string path(name);
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    check(fd >= 0, "the harness can write its files");
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
        check(wrote > 0, "the harness can write its files");
        done += static_cast<std::size_t>(wrote);
    }
    close(fd);
}

std::string readFile(std::string_view name) {
    const std::string path(name);
    std::string bytes;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return bytes;
    char block[65536];
    ssize_t got;
    while ((got = read(fd, block, sizeof block)) > 0)
        bytes.append(block, static_cast<std::size_t>(got));
    close(fd);
    return bytes;
}

std::set<std::string> namesHere() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        names.insert(entry.path().filename().string());
    return names;
}

std::filesystem::path workingDirectory;

void removeWorkingDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(workingDirectory, ignored);
}

// One directory for the whole session, in memory where the machine has /dev/shm. Entered at
// the first input, so the fuzzer's own paths must be absolute.
bool enterWorkingDirectory() {
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                           ? "/dev/shm"
                                           : std::filesystem::temp_directory_path();
    std::string pattern = (base / "daytally-fuzz-XXXXXX").string();
    check(mkdtemp(pattern.data()) != nullptr, "the harness can make its directory");
    workingDirectory = pattern;
    check(chdir(pattern.c_str()) == 0, "the harness can enter its directory");
    std::atexit(removeWorkingDirectory);
    return true;
}

bool endsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

std::vector<std::string_view> crlfLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find("\r\n");
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 2);
    }
    return lines;
}

bool isCallerLine(std::string_view line) {
    const bool lead = line.starts_with("@0E@") || line.starts_with("@1E@") ||
                      line.starts_with("@4F@") || line.starts_with("@0C@");
    return lead && line.ends_with("@00@");
}

// The log's lines, read the slow and obvious way: CR LF, a CR alone and an LF alone each end a
// line, byte 26 ends the log.
std::vector<std::string_view> logLines(std::string_view log) {
    log = log.substr(0, log.find('\x1a'));
    std::vector<std::string_view> lines;
    while (!log.empty()) {
        const auto end = log.find_first_of("\r\n");
        lines.push_back(log.substr(0, end));
        if (end == std::string_view::npos) break;
        const bool crLf = log.substr(end, 2) == "\r\n";
        log.remove_prefix(end + (crLf ? 2 : 1));
    }
    return lines;
}

// The three-character value text of a count.
std::string valueText(long count) {
    std::string text = " " + std::to_string(count);
    text.resize(3, ' ');
    return text;
}

// The day an MM/DD/YY date field names (YY 80-99 in the 1900s, else the 2000s), where it is a
// real date.
std::optional<std::chrono::sys_days> dayOf(std::string_view field) {
    if (field.size() != 8 || field[2] != '/' || field[5] != '/') return std::nullopt;
    int parts[3];
    for (int i = 0; i < 3; ++i) {
        const char tens = field[3 * i];
        const char ones = field[3 * i + 1];
        if (tens < '0' || tens > '9' || ones < '0' || ones > '9') return std::nullopt;
        parts[i] = (tens - '0') * 10 + (ones - '0');
    }
    const std::chrono::year_month_day date{
        std::chrono::year(parts[2] >= 80 ? 1900 + parts[2] : 2000 + parts[2]),
        std::chrono::month(static_cast<unsigned>(parts[0])),
        std::chrono::day(static_cast<unsigned>(parts[1]))};
    if (!date.ok()) return std::nullopt;
    return std::chrono::sys_days(date);
}

std::string_view lastEight(std::string_view line) {
    return line.size() > 8 ? line.substr(line.size() - 8) : line;
}

// The first line from `from` on that is a start line of the fixed day 12/21, or none.
std::size_t startLineFrom(const std::vector<std::string_view>& lines, std::size_t from) {
    for (std::size_t i = from; i < lines.size(); ++i) {
        const std::string_view date = lastEight(lines[i]);
        if (lines[i].find('/') != std::string_view::npos && date.size() >= 5 &&
            date.substr(0, 2) == "12" && date.substr(3, 2) == "21")
            return i;
    }
    return lines.size();
}

// A line that can show a later year: a call's line (a digit first, no READY, EVENT, BBS or *
// at column 7) or a day's heading (neither a digit nor a blank first).
bool showsItsDay(std::string_view line) {
    if (line.empty() || line[0] == ' ' || line[0] == '\t') return false;
    if (line[0] < '0' || line[0] > '9') return true;
    const std::string_view at7 = line.size() > 6 ? line.substr(6) : std::string_view{};
    return !at7.starts_with("READY") && !at7.starts_with("EVENT") && !at7.starts_with("BBS") &&
           !at7.starts_with("*");
}

// Where today's part begins: the last start line found, where a later call's line or day's
// heading dated two days or more after a start line is the new start line when it is of 12/21,
// and otherwise sends the search on past it.
std::size_t todaysStart(const std::vector<std::string_view>& lines) {
    std::size_t start = startLineFrom(lines, 0);
    for (std::size_t i = start + 1; i < lines.size(); ++i) {
        const auto startDay = dayOf(lastEight(lines[start]));
        const auto day = showsItsDay(lines[i]) ? dayOf(lastEight(lines[i])) : std::nullopt;
        if (startDay && day && (*day - *startDay).count() >= 2) {
            const std::string_view date = lastEight(lines[i]);
            start = date.substr(0, 2) == "12" && date.substr(3, 2) == "21"
                        ? i
                        : startLineFrom(lines, i + 1);
            i = start;
        }
    }
    return start;
}

// The label that stands before a counter's value in the bulletin.
std::string_view labelOf(Counter counter) {
    for (const CounterRow& row : counterRows)
        if (row.counter == counter) return row.label;
    return {};
}

// Each counted phrase's count, worked out again from the log, stands after its label.
void checkCounts(std::string_view log, std::string_view bulletin) {
    const auto lines = logLines(log);
    const std::size_t start = todaysStart(lines);
    check(start < lines.size(), "a finished run had a start line");
    for (const CountedPhrase& c : countedPhrases) {
        long count = 0;
        for (std::size_t i = start; i < lines.size(); ++i)
            count += lines[i].find(c.phrase) != std::string_view::npos;
        const std::string shown = std::string(labelOf(c.counter)) + valueText(count);
        check(bulletin.find(shown) != std::string_view::npos, "each phrase is counted once a line");
    }
}

void checkSuccess(std::string_view log) {
    const std::string bulletin = readFile(displayName);
    check(bulletin.starts_with("@CLS@@1F@\xDA"), "a finished run writes the head of the bulletin");
    check(endsWith(bulletin, "\r\n@PAUSE@\r\n"), "a finished run writes the whole bulletin");
    const auto lines = crlfLines(bulletin);
    check(lines.size() >= 8 + 14, "a bulletin has its 8 head and 14 tail lines");
    check(lines[lines.size() - 14].starts_with("@09@"), "the tail begins with its bar");
    for (std::size_t i = 8; i + 14 < lines.size(); ++i)
        check(isCallerLine(lines[i]), "every caller line keeps its layout, whatever the log holds");
    // A line longer than the reader's bound is cut there, which the model leaves aside.
    if (log.size() < 65536) checkCounts(log, bulletin);
    check(namesHere() == std::set<std::string>{std::string(configName), std::string(logName),
                                               std::string(displayName)},
          "a finished run leaves neither scan file nor temporary file");
}

void checkFailure(int code) {
    // Bad log contents can only mean no line of today; every malformed call is skipped.
    check(code == error::readPastEnd, "a run over any log fails only for want of today's lines");
    check(readFile(displayName) == oldBulletin, "a failed run leaves the old bulletin as it was");
    check(readFile(scanName).empty(), "a run with no start line leaves an empty scan file");
    check(namesHere() == std::set<std::string>{std::string(configName), std::string(logName),
                                               std::string(displayName), std::string(scanName)},
          "a failed run leaves no temporary file");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    [[maybe_unused]] static const bool entered = enterWorkingDirectory();
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string bbsName = oneLine(takeLine(input));
    const std::string sysopName = oneLine(takeLine(input));
    const std::string showLocals = oneLine(takeLine(input));

    writeFile(configName, std::string(logName) + "\r\n" + bbsName + "\r\n" + sysopName + "\r\n" +
                              std::string(displayName) + "\r\n" + showLocals + "\r\n");
    writeFile(logName, input);
    writeFile(displayName, oldBulletin);
    unlink(std::string(scanName).c_str());

    NoKeys keys;
    Console console(keys);
    const FixedClock clock("12-21-1992");
    try {
        runDaytally(std::string(configName), console, clock);
    } catch (const RunError& failure) {
        checkFailure(failure.code);
        return 0;
    }
    checkSuccess(input);
    return 0;
}
