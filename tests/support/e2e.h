#pragma once

// Helpers for tests that run the real program on files in a temporary directory.

#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace daytally::testing {

// A fresh directory under the system's temporary directory, removed with everything in it.
class TempDir {
 public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "daytally-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string file(const std::string& name) const { return (path / name).string(); }
    void write(const std::string& name, const std::string& bytes) const {
        std::filesystem::create_directories(std::filesystem::path(file(name)).parent_path());
        std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(file(name)); }
    // The names in the directory, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const auto& entry : std::filesystem::directory_iterator(path)) {
            result.push_back(entry.path().filename().string());
        }
        std::sort(result.begin(), result.end());
        return result;
    }

    std::filesystem::path path;
};

struct RunResult {
    int status = -1;  // exit status, or 128 + signal
    int signal = 0;   // the signal that ended it, 0 when it exited
    std::string out;
    std::string err;     // standard error without the failure's own line
    std::string detail;  // that line, "daytally: ..." without its line end
    long peakKiB = 0;    // peak resident memory, as the kernel counts it for a child
};

// Standard error's last line, when it is the failure's own line ("daytally: ..."), taken off
// into `detail`.
inline void splitFailureLine(std::string& err, std::string& detail) {
    const std::size_t end = err.size() >= 1 && err.back() == '\n' ? err.size() - 1 : err.size();
    const std::size_t start = err.rfind('\n', end == 0 ? 0 : end - 1);
    const std::size_t from = start == std::string::npos ? 0 : start + 1;
    if (err.compare(from, 10, "daytally: ") != 0 || end <= from) return;
    detail = err.substr(from, end - from);
    err.erase(from);
}

inline std::string slurp(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct RunOptions {
    rlim_t openFiles = 0;  // a lower limit on open files; 0 keeps the test's own
    // Stopped at its start under this process's trace (PTRACE_TRACEME); it exits with 125
    // where tracing is not allowed. The test then drives it and hands its status to reaped().
    bool traced = false;
    std::string program = DAYTALLY_BIN;
};

// A program started in a directory with no terminal, stdin from /dev/null, its standard
// output and error kept in files of its own so that several can run at once. The one way the
// tests start the program; killed if still running when it goes.
class Child {
 public:
    Child(const std::filesystem::path& dir, const std::vector<std::string>& args,
          RunOptions options = {}) {
        static std::atomic<int> serial{0};
        const std::string tag = std::to_string(getpid()) + "-" + std::to_string(serial++);
        const auto outputs = std::filesystem::temp_directory_path();
        outName_ = (outputs / ("daytally-out-" + tag)).string();
        errName_ = (outputs / ("daytally-err-" + tag)).string();
        std::vector<std::string> words{options.program};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        const std::string where = dir.string();
        pid_ = fork();
        if (pid_ == 0) {
            // Only async-signal-safe calls between fork and exec.
            const int in = open("/dev/null", O_RDONLY);
            const int out = open(outName_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = open(errName_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (in < 0 || out < 0 || err < 0 || chdir(where.c_str()) != 0) _exit(126);
            dup2(in, 0);
            dup2(out, 1);
            dup2(err, 2);
            for (int fd = 3; fd < 1024; ++fd)
                close(fd);
            if (options.openFiles > 0) {
                const rlimit limit{options.openFiles, options.openFiles};
                setrlimit(RLIMIT_NOFILE, &limit);
            }
            if (options.traced && ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(125);
            execv(argv[0], argv.data());
            _exit(127);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() {
        if (!ended_ && pid_ > 0) {
            kill(pid_, SIGKILL);
            wait();
        }
        std::filesystem::remove(outName_);
        std::filesystem::remove(errName_);
    }

    pid_t pid() const { return pid_; }
    bool started() const { return pid_ > 0; }
    void signal(int number) const { kill(pid_, number); }

    // True once it has ended, without waiting for it.
    bool ended() {
        if (ended_ || pid_ <= 0) return true;
        if (wait4(pid_, &status_, WNOHANG, &usage_) == pid_) ended_ = true;
        return ended_;
    }

    // Waits for it to end; how it ended and what it printed.
    RunResult wait() {
        while (!ended_ && pid_ > 0) {
            if (wait4(pid_, &status_, 0, &usage_) == pid_) {
                ended_ = true;
            } else if (errno != EINTR) {
                break;
            }
        }
        return collect();
    }

    // For a traced run that the test waited for itself until it ended: its wait status.
    RunResult reaped(int waitStatus) {
        status_ = waitStatus;
        ended_ = true;
        return collect();
    }

 private:
    RunResult collect() const {
        RunResult result;
        if (!ended_) return result;
        if (WIFEXITED(status_)) {
            result.status = WEXITSTATUS(status_);
        } else if (WIFSIGNALED(status_)) {
            result.signal = WTERMSIG(status_);
            result.status = 128 + result.signal;
        }
        result.peakKiB = usage_.ru_maxrss;
        result.out = slurp(outName_);
        result.err = slurp(errName_);
        splitFailureLine(result.err, result.detail);
        return result;
    }

    pid_t pid_ = -1;
    bool ended_ = false;
    int status_ = 0;
    rusage usage_{};
    std::string outName_;
    std::string errName_;
};

// Runs build/daytally (or `program`) in `dir` with the given arguments and waits for it.
inline RunResult runProgram(const TempDir& dir, const std::vector<std::string>& args,
                            const std::string& program = DAYTALLY_BIN) {
    return Child(dir.path, args, {.program = program}).wait();
}

// How far a test's date lies from today: whole years back, then whole months back (the year
// moving with the month), then days on (negative: earlier).
struct DateShift {
    int yearsBack = 0;
    int monthsBack = 0;
    int daysOn = 0;
};

// Today's local date, or the date `shift` away from it, as the BBS dates its log: MM/DD/YY.
// Whole years keep today's month and day, which is what a run matches: from 29 February they go
// back to the latest year that had one. A month without today's day gives its last day.
inline std::string logDate(DateShift shift = {}) {
    using namespace std::chrono;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    year_month_day then = year(local.tm_year + 1900 - shift.yearsBack) /
                          month(static_cast<unsigned>(local.tm_mon + 1)) /
                          day(static_cast<unsigned>(local.tm_mday));
    then -= months(shift.monthsBack);
    if (!then.ok() && shift.monthsBack == 0) {
        while (!then.ok())
            then -= years(1);
    }
    if (!then.ok()) then = then.year() / then.month() / last;
    const year_month_day shifted{sys_days(then) + days(shift.daysOn)};
    char text[16];
    std::snprintf(text, sizeof text, "%02u/%02u/%02d", static_cast<unsigned>(shifted.month()),
                  static_cast<unsigned>(shifted.day()), static_cast<int>(shifted.year()) % 100);
    return text;
}

inline std::string todayLogDate() {
    return logDate();
}

// Another day than today: yesterday, which no run takes for today or for a later year.
inline std::string otherDayLogDate() {
    return logDate({.daysOn = -1});
}

// Lines joined with CR LF after each.
inline std::string crlf(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines)
        text += line + "\r\n";
    return text;
}

// The text with every `from` in it made `to`.
inline std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The lines of a text ended by LF.
inline std::vector<std::string> textLines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

// The lines of a check's report after its first, which names the processor level in force and
// so depends on the machine; a test of that line reads the report whole.
inline std::vector<std::string> checkLines(const std::string& report) {
    std::vector<std::string> lines = textLines(report);
    if (!lines.empty() && lines.front().rfind("processor level: ", 0) == 0)
        lines.erase(lines.begin());
    return lines;
}

// The lines of a CR LF text, without their line ends; a last line without one is whole.
inline std::vector<std::string> crlfLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < text.size()) {
        const auto end = text.find("\r\n", from);
        if (end == std::string::npos) {
            lines.push_back(text.substr(from));
            break;
        }
        lines.push_back(text.substr(from, end - from));
        from = end + 2;
    }
    return lines;
}

// A run of one node and the bulletin it wrote, in its parts; the parts stay empty where the
// bulletin is too short to hold them.
struct BulletinRun {
    RunResult result;
    std::vector<std::string> lines;
    std::vector<std::string> callers;     // between the 8 head lines and the 14 tail lines
    std::string heading;                  // of the statistics
    std::vector<std::string> statistics;  // the 8 statistics lines
};

// Runs build/daytally on `log` in a fresh directory, with these lines 2, 3 and 5 of its
// configuration and the bulletin TODAY.BBS.
inline BulletinRun runOneNode(const std::vector<std::string>& log, const std::string& bbsName,
                              const std::string& sysop, const std::string& showLocals) {
    TempDir dir;
    dir.write("NODE1.LOG", crlf(log));
    dir.write("NODE1.CFG", crlf({"NODE1.LOG", bbsName, sysop, "TODAY.BBS", showLocals}));
    BulletinRun run;
    run.result = runProgram(dir, {"NODE1.CFG"});
    run.lines = crlfLines(dir.read("TODAY.BBS"));
    if (run.lines.size() >= 8 + 14) {
        run.callers.assign(run.lines.begin() + 8, run.lines.end() - 14);
        run.heading = *(run.lines.end() - 13);
        run.statistics.assign(run.lines.end() - 12, run.lines.end() - 4);
    }
    return run;
}

// What a run without a terminal prints as it ends well: the closing box beside its counts.
inline std::string completedScreen(int readingLine, int writingLine) {
    return "         Completed!                    Reading Line: " + std::to_string(readingLine) +
           "\n"
           "     Daytally Log v1.0                 Writing Line: " +
           std::to_string(writingLine) +
           "\n"
           "          (C) 2026\n"
           "  -== Omber Software ==-\n";
}

// What a caller sees of a bulletin line: colour codes (@, two hexadecimal digits, @) show
// nothing.
inline std::string visibleText(std::string_view line) {
    auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); };
    std::string text;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '@' && i + 3 < line.size() && hex(line[i + 1]) && hex(line[i + 2]) &&
            line[i + 3] == '@') {
            i += 3;
            continue;
        }
        text += line[i];
    }
    return text;
}

// True where a bulletin line holds a control byte that could steer a reader's terminal; the
// heading's triangles, bytes 16 and 17, are the program's own.
inline bool holdsControlByte(std::string_view line) {
    return std::any_of(line.begin(), line.end(), [](char b) {
        const auto c = static_cast<unsigned char>(b);
        return (c < 32 && c != 16 && c != 17) || c == 127;
    });
}

}  // namespace daytally::testing
