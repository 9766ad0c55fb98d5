// libFuzzer target over a whole normal run. The input is the BBS name, the SysOp's name and the
// answer to "show locals", each ended by an LF, followed by the bytes of the activity log. The
// harness writes the configuration itself, so the log and display paths stay in its own
// working directory, and it checks after every run that the run kept its promises: either a
// complete new bulletin or the old one untouched, and nothing else left behind.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/clock.h"
#include "common/run_error.h"
#include "console/console.h"
#include "driver/run_sequence.h"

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

// A configuration value stays one line: a CR or a byte 26 would shift the lines after it and
// let the input choose the display path.
std::string oneLine(std::string text) {
    std::erase_if(text, [](char c) { return c == '\r' || c == 26; });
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

// One directory for the whole session, in memory where the machine has /dev/shm.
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

void checkSuccess() {
    const std::string bulletin = readFile(displayName);
    check(bulletin.starts_with("@CLS@@1F@\xDA"), "a finished run writes the head of the bulletin");
    check(endsWith(bulletin, "\r\n@PAUSE@\r\n"), "a finished run writes the whole bulletin");
    const auto lines = crlfLines(bulletin);
    check(lines.size() >= 8 + 14, "a bulletin has its 8 head and 14 tail lines");
    check(lines[lines.size() - 14].starts_with("@09@"), "the tail begins with its bar");
    for (std::size_t i = 8; i + 14 < lines.size(); ++i)
        check(isCallerLine(lines[i]), "every caller line keeps its layout, whatever the log holds");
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
    checkSuccess();
    return 0;
}
