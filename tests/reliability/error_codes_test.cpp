// Every failure a run can meet on this machine ends with its own code and report, leaves the
// old bulletin as it was and loses nothing else.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>
#include <vector>

#include "reliability.h"

namespace daytally::testing {
namespace {

const std::string oldBulletin = "the old bulletin\r\n";
const std::string today = todayLogDate();

// What a failed run leaves as its scan file.
enum class Scan { Absent, Empty, Filled, AsBefore };

std::string filledScanFile() {
    const Call call;
    return crlf({"----------  " + today, logonLine(call, today), signOffLine(call)});
}

// Today's month and day as the failure's line gives them: "(12/23)".
std::string todayDay() {
    return "(" + todayLogDate().substr(0, 5) + ")";
}

struct Case {
    const char* what;
    std::function<void(Node&, const TempDir&)> setup;
    int status;
    Scan scan;
    // The failure's own line after the report, with DIR for the test's directory; only that
    // there is one where none is given.
    std::string detail{};
};

// The node's files and an old bulletin in place, then the case's own changes.
void stage(const TempDir& dir, const Case& c) {
    Node node;
    dir.write(node.log, dayLog({Call{}}, today));
    dir.write(node.display, oldBulletin);
    c.setup(node, dir);
    writeConfiguration(dir, node);
}

void expectFailure(const TempDir& dir, const Case& c) {
    SCOPED_TRACE(c.what);
    stage(dir, c);
    auto before = snapshot(dir.path);
    const Outcome result = runIn(dir.path, {"NODE1.CFG"});
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.err, reportFor(c.status));
    if (c.detail.empty()) {
        EXPECT_TRUE(result.detail.starts_with("daytally: ")) << result.detail;
    } else {
        std::string detail = c.detail;
        if (const auto at = detail.find("DIR"); at != std::string::npos)
            detail.replace(at, 3, dir.path.string());
        EXPECT_EQ(result.detail, detail);
    }
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(dir.read("TODAY.BBS"), oldBulletin);
    auto after = snapshot(dir.path);
    const auto scanIn = [](auto& files) {
        return files.contains("ACTSCAN.DAT") ? files["ACTSCAN.DAT"] : "<none>";
    };
    const std::string expectedScan[] = {"<none>", "", filledScanFile(), scanIn(before)};
    EXPECT_EQ(scanIn(after), expectedScan[static_cast<int>(c.scan)]);
    after.erase("ACTSCAN.DAT");
    before.erase("ACTSCAN.DAT");
    // Nothing else changed, and no temporary file stayed behind.
    EXPECT_EQ(after, before);
}

// Every failure a run can meet without special rights.
const std::vector<Case>& failuresOfARun() {
    static const std::vector<Case> cases = {
        {"log missing", [](Node& n, const TempDir&) { n.log = "NOLOG.LOG"; }, 53, Scan::Absent,
         "daytally: activity log NOLOG.LOG (line 1 of NODE1.CFG): no such file or directory"},
        {"log in a missing directory",
         [](Node& n, const TempDir&) { n.log = "NOWHERE\\ACTIVITY.LOG"; }, 76, Scan::Absent,
         "daytally: activity log directory NOWHERE (line 1 of NODE1.CFG) does not exist"},
        {"log path empty", [](Node& n, const TempDir&) { n.log = ""; }, 64, Scan::Absent,
         "daytally: activity log (line 1 of NODE1.CFG): no file name given"},
        {"log that fails to read", [](Node& n, const TempDir&) { n.log = "/proc/self/mem"; }, 57,
         Scan::Empty,
         "daytally: activity log /proc/self/mem (line 1 of NODE1.CFG): input/output error"},
        {"log without today",
         [](Node&, const TempDir& d) {
             d.write("ACTIVITY.LOG", crlf({"---------- " + otherDayLogDate()}));
         },
         62, Scan::Empty,
         "daytally: activity log ACTIVITY.LOG (line 1 of NODE1.CFG): holds no line of today " +
             todayDay()},
        {"empty log", [](Node&, const TempDir& d) { d.write("ACTIVITY.LOG", ""); }, 62,
         Scan::Empty},
        // The run waits for the FIFO's writer, which opens it and writes nothing: an empty log.
        {"log that is a FIFO its writer leaves empty",
         [](Node& n, const TempDir& d) {
             n.log = "LOG.FIFO";
             mkfifo(d.file("LOG.FIFO").c_str(), 0600);
             std::system(("(exec 3>'" + d.file("LOG.FIFO") + "') &").c_str());
         },
         62, Scan::Empty},
        {"scan file that is a directory",
         [](Node&, const TempDir& d) { std::filesystem::create_directory(d.file("ACTSCAN.DAT")); },
         75, Scan::AsBefore, "daytally: scan file DIR/ACTSCAN.DAT: is a directory"},
        {"display path empty", [](Node& n, const TempDir&) { n.display = ""; }, 64, Scan::Filled,
         "daytally: display file (line 4 of NODE1.CFG): no file name given"},
        {"display in a missing directory",
         [](Node& n, const TempDir&) { n.display = "NOWHERE\\TODAY.BBS"; }, 76, Scan::Filled,
         "daytally: display file directory NOWHERE (line 4 of NODE1.CFG) does not exist"},
        {"display path that is a directory",
         [](Node& n, const TempDir& d) {
             n.display = "BULLETINS";
             std::filesystem::create_directory(d.file("BULLETINS"));
         },
         75, Scan::Filled},
        {"display on a full device", [](Node& n, const TempDir&) { n.display = "/dev/full"; }, 61,
         Scan::Filled,
         "daytally: display file /dev/full (line 4 of NODE1.CFG): no space left on device"},
        // Nobody reads this FIFO: the run fails rather than waiting for a reader.
        {"display that is a FIFO without a reader",
         [](Node& n, const TempDir& d) {
             n.display = "OUT.FIFO";
             mkfifo(d.file("OUT.FIFO").c_str(), 0600);
         },
         68, Scan::Filled,
         "daytally: display file OUT.FIFO (line 4 of NODE1.CFG): no such device or address"},
    };
    return cases;
}

TEST(ErrorCodes, EachFailureOfARunHasItsCodeAndKeepsTheOldBulletin) {
    for (const auto& c : failuresOfARun()) {
        TempDir dir;
        expectFailure(dir, c);
    }
}

bool canMakeImmutable(const TempDir& dir) {
    dir.write("probe", "");
    const std::string probe = dir.file("probe");
    const bool can = std::system(("chattr +i '" + probe + "' 2>/dev/null").c_str()) == 0;
    std::system(("chattr -i '" + probe + "' 2>/dev/null").c_str());
    std::filesystem::remove(probe);
    return can;
}

void setImmutable(const std::string& path, bool on) {
    std::system(("chattr " + std::string(on ? "+i" : "-i") + " '" + path + "'").c_str());
}

// As root, permission bits refuse nothing: the immutable attribute stands in for a file or a
// directory that may not be written.
const std::vector<Case>& writeProtectedFiles() {
    static const std::vector<Case> cases = {
        {"display file immutable",
         [](Node&, const TempDir& d) { setImmutable(d.file("TODAY.BBS"), true); }, 75,
         Scan::Filled},
        {"display directory immutable",
         [](Node& n, const TempDir& d) {
             n.display = "OUT\\TODAY.BBS";
             d.write("OUT/TODAY.BBS", oldBulletin);
             setImmutable(d.file("OUT"), true);
         },
         75, Scan::Filled},
        {"scan file immutable",
         [](Node&, const TempDir& d) {
             d.write("ACTSCAN.DAT", "");
             setImmutable(d.file("ACTSCAN.DAT"), true);
         },
         75, Scan::Empty},
    };
    return cases;
}

TEST(ErrorCodes, WriteProtectedFilesAreAccessErrors) {
    TempDir probe;
    if (!canMakeImmutable(probe)) GTEST_SKIP() << "chattr +i is not available here";
    for (const auto& c : writeProtectedFiles()) {
        TempDir dir;
        expectFailure(dir, c);
        std::system(("chattr -R -i '" + dir.path.string() + "' 2>/dev/null").c_str());
    }
}

// With too few files allowed open, a run fails with 67 wherever it runs out, or finishes with
// the same bulletin as without a limit; it never leaves a half-written one.
TEST(ErrorCodes, OpenFileLimitIsTooManyFiles) {
    // The sanitizers' own checks need free descriptors (for pipes) and misreport without them.
    if (sanitized) GTEST_SKIP() << "not meaningful under the sanitizers";
    TempDir reference;
    Node node;
    writeConfiguration(reference, node);
    reference.write(node.log, dayLog({Call{}}, today));
    ASSERT_EQ(runIn(reference.path, {node.config}).status, 0);
    const std::string newBulletin = reference.read(node.display);
    int failures = 0, successes = 0;
    for (rlim_t limit = 4; limit <= 10; ++limit) {
        SCOPED_TRACE(limit);
        TempDir dir;
        writeConfiguration(dir, node);
        dir.write(node.log, dayLog({Call{}}, today));
        dir.write(node.display, oldBulletin);
        const Outcome result = runIn(dir.path, {node.config}, {.openFiles = limit});
        if (result.status == 67) {
            ++failures;
            EXPECT_EQ(result.err, reportFor(67));
            EXPECT_EQ(dir.read(node.display), oldBulletin);
        } else {
            ++successes;
            EXPECT_EQ(result.status, 0) << result.err;
            EXPECT_EQ(dir.read(node.display), newBulletin);
        }
        for (const auto& name : dir.names())
            EXPECT_TRUE(name == node.config || name == node.log || name == node.display ||
                        name == "ACTSCAN.DAT")
                << name;
    }
    EXPECT_GT(failures, 0);
    EXPECT_GT(successes, 0);
}

// `--check` on the same files ends with the status that the run then ends with, in every case
// above but three that only reading or writing tells: a FIFO log, which the check leaves to its
// writer, a FIFO display file, which the check does not open lest its reader see its end, and a
// device that is full, which only a write finds.
// The words of the check's first failing line, after the file it names (the whole line where it
// is a sentence of its own).
std::string checkWords(const std::string& report, int status) {
    const std::string code = " (error " + std::to_string(status) + ")";
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        if (!line.ends_with(code)) continue;
        line.resize(line.size() - code.size());
        const auto colon = line.find(": ");
        return colon == std::string::npos ? line : line.substr(colon + 2);
    }
    return "no failing line";
}

TEST(ErrorCodes, TheCheckEndsAsTheRunEnds) {
    const std::map<std::string, int> onlyTheRunTells = {
        {"log that is a FIFO its writer leaves empty", 0},
        {"display that is a FIFO without a reader", 0},
        {"display on a full device", 0}};
    std::vector<Case> cases = failuresOfARun();
    TempDir probe;
    if (canMakeImmutable(probe)) {
        const auto& protectedFiles = writeProtectedFiles();
        cases.insert(cases.end(), protectedFiles.begin(), protectedFiles.end());
    }
    Case inOrder{"a node in order", [](Node&, const TempDir&) {}, 0, Scan::Absent};
    cases.push_back(inOrder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        stage(dir, c);
        const auto before = snapshot(dir.path);
        const Outcome check = runIn(dir.path, {"--check", "NODE1.CFG"});
        EXPECT_EQ(snapshot(dir.path), before) << "the check writes nothing";
        const Outcome run = runIn(dir.path, {"NODE1.CFG"});
        EXPECT_EQ(run.status, c.status) << run.err;
        const auto told = onlyTheRunTells.find(c.what);
        EXPECT_EQ(check.status, told == onlyTheRunTells.end() ? run.status : told->second)
            << check.out;
        // Told in the run's own words, but where the check counts what is missing.
        if (run.status != 0 && check.status == run.status && run.status != error::readPastEnd) {
            EXPECT_TRUE(run.detail.ends_with(checkWords(check.out, run.status)))
                << check.out << run.detail;
        }
        std::system(("chattr -R -i '" + dir.path.string() + "' 2>/dev/null").c_str());
    }
}

}  // namespace
}  // namespace daytally::testing
