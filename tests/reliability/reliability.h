#pragma once

// Helpers for the reliability tests: the real program's report, activity logs of any size,
// node configurations and snapshots of a directory.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/error_codes.h"
#include "support/e2e.h"

namespace daytally::testing {

// Under AddressSanitizer runs are slower and memory figures mean nothing.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool sanitized = true;
#else
inline constexpr bool sanitized = false;
#endif

// How a run of the real program ended; the runs are started by support/e2e.h's Child.
using Outcome = RunResult;

inline Outcome runIn(const std::filesystem::path& dir, const std::vector<std::string>& args,
                     RunOptions options = {}) {
    return Child(dir, args, std::move(options)).wait();
}

// The message of the error report for a code: the error table's, or the code's number text.
inline std::string messageFor(int code) {
    const ErrorRow* row = errorRowFor(code);
    if (row == nullptr || row->message.empty()) return " " + std::to_string(code);
    return std::string(row->message);
}

// The error report as printed with no terminal: three lines, long ones wrapped at 80.
inline std::string reportFor(int code) {
    std::string text = "ERROR  --  ERROR  --  ERROR!\nThe following error has occured!  " +
                       std::to_string(code) + "\n";
    const std::string message = messageFor(code);
    for (std::size_t at = 0; at < message.size(); at += 80) {
        std::string row = message.substr(at, 80);
        while (!row.empty() && row.back() == ' ')
            row.pop_back();
        text += row + "\n";
    }
    return text;
}

// Every file under `root` with its bytes; directories and special files only by their kind.
inline std::map<std::string, std::string> snapshot(const std::filesystem::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string name = std::filesystem::relative(entry.path(), root).string();
        files[name] = entry.is_directory()      ? "<dir>"
                      : entry.is_regular_file() ? slurp(entry.path().string())
                                                : "<special>";
    }
    return files;
}

// Names of the configuration, log and display files of one node.
struct Node {
    std::string config = "NODE1.CFG";
    std::string log = "ACTIVITY.LOG";
    std::string display = "TODAY.BBS";
    std::string bbsName = "The Test Board";
    std::string sysopName = "Sam SysOp";
    std::string showLocals = "Y";
};

inline void writeConfiguration(const TempDir& dir, const Node& node) {
    dir.write(node.config,
              crlf({node.log, node.bbsName, node.sysopName, node.display, node.showLocals}));
}

// One call of the log: the logon line and the sign-off line.
struct Call {
    std::string on = "14:02";
    std::string name = "JOHN Q PUBLIC";
    std::string marker = "REGULAR";
    std::string place = "SPRINGFIELD, IL";
    std::string speed = "2400";  // empty for a local logon
    std::string off = "14:35";
    std::string signOff = "Signed off NORMALLY";
    std::string minutes = "33";
};

inline std::string logonLine(const Call& call, const std::string& date) {
    if (call.speed.empty()) {
        return call.on + " " + call.name + " [" + call.marker + "] - " + call.place +
               " on locally " + date;
    }
    return call.on + " " + call.name + " [" + call.marker + "] - " + call.place + " at " +
           call.speed + " bps " + date;
}

inline std::string signOffLine(const Call& call) {
    return call.off + " " + call.signOff + " - Time Logged: " + call.minutes + " with 27 left";
}

// The caller line of a normal sign-off: the regular form of a remote call of today, or the
// local form. `date` is the logon line's last 8 characters and `place` its place text.
inline std::string normalCallerLine(const Call& call, const std::string& date,
                                    const std::string& place, bool local = false) {
    std::string name = call.name.size() > 30 ? call.name.substr(0, 30) : call.name;
    if (name.size() < 19) name.resize(19, ' ');
    std::string shownPlace = place.size() > 21 ? place.substr(0, 21) : place;
    shownPlace.resize(21, ' ');
    // A long name takes the blanks that end the place, leaving it one.
    if (name.size() > 19) {
        const std::size_t trailing = 21 - (shownPlace.find_last_not_of(' ') + 1);
        const std::size_t taken = std::min(name.size() - 19, trailing > 0 ? trailing - 1 : 0);
        name.resize(19 + taken);
        shownPlace.resize(21 - taken);
    }
    const std::string speed =
        local ? "38400 " : (call.speed.size() == 4 ? " " + call.speed + " " : call.speed + " ");
    return "@0E@" + date + " @0A@" + call.on + " @0B@" + name + " " + shownPlace + " @0D@" +
           call.off + "@0F@ " + speed + (local ? " " : "@0E@ ") + "  @0C@ " +
           (local ? " @0E@" : "@0E@ ") + " " + call.minutes + "@00@";
}

// The caller line of a remote normal sign-off of today, whose place ends before " at".
inline std::string regularCallerLine(const Call& call, const std::string& date) {
    return normalCallerLine(call, date, call.place + " ");
}

// A day's log: a line of yesterday, today's heading, then each call with a detail line and a
// system line between its logon and its sign-off.
inline std::string dayLog(const std::vector<Call>& calls, const std::string& date) {
    std::vector<std::string> lines{"09:00 Logged on yesterday " + otherDayLogDate(),
                                   "----------  " + date};
    for (const auto& call : calls) {
        lines.push_back(logonLine(call, date));
        lines.push_back("      Bulletin #1 read, Viewed Stats");
        lines.push_back(call.on + " READY for the next caller");
        lines.push_back(signOffLine(call));
    }
    return crlf(lines);
}

// A long log of `calls` calls, each with a few detail lines; the callers' names carry `tag`
// so that bulletins of different nodes can be told apart.
inline std::string largeLog(std::size_t calls, const std::string& tag, const std::string& date) {
    std::string log =
        "09:00 Logged on yesterday " + otherDayLogDate() + "\r\n----------  " + date + "\r\n";
    log.reserve(calls * 200);
    for (std::size_t i = 0; i < calls; ++i) {
        Call call;
        call.name = tag + " CALLER " + std::to_string(i % 1000);
        call.speed = i % 7 == 0 ? "" : (i % 3 == 0 ? "14400" : "2400");
        call.minutes = std::to_string(i % 60);
        if (i % 11 == 0) call.signOff = "Off by DROPPING CARRIER";
        if (i % 13 == 0) call.marker = "NEWUSER";
        log += logonLine(call, date) + "\r\n";
        log += "      Bulletin #2 read\r\n      Listed new files\r\n";
        log += call.on + " EVENT nightly mail\r\n";
        log += signOffLine(call) + "\r\n";
    }
    return log;
}

}  // namespace daytally::testing
