// `daytally --check` on a node's files: a line for each setting, nothing written, and the exit
// status that the run itself then ends with.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

#include "support/e2e.h"

namespace daytally::testing {
namespace {

// Every file of the directory with its bytes, to see that nothing changed.
std::map<std::string, std::string> contents(const TempDir& dir) {
    // Keyed by name, so two snapshots compare equal only when the same files hold the same bytes,
    // whatever order the names come in.
    std::map<std::string, std::string> files;
    for (const auto& name : dir.names()) {
        // A directory has no bytes to read and is left out. One of the cases below makes a
        // directory in the display file's place.
        if (!std::filesystem::is_directory(dir.file(name))) files[name] = dir.read(name);
    }
    return files;
}

// A node whose log holds two calls of today and one of another day.
struct Node {
    // The five lines in the order the program reads them. The tests change them by index: 0 is the
    // log, 3 the display file and 4 the show locals setting.
    std::vector<std::string> config{"NODE1.LOG", "The Test Board", "Sam SysOp", "TODAY.BBS", "Y"};
    std::string log = crlf({
        "---------- " + otherDayLogDate(),
        "09:00 OLD CALLER [REGULAR] - OLDTOWN at 2400 bps " + otherDayLogDate(),
        "09:30 Signed off NORMALLY - Time Logged: 30 with 30 left",
        "---------- " + todayLogDate(),
        "14:02 JOHN Q PUBLIC [REGULAR] - SPRINGFIELD, IL at 2400 bps " + todayLogDate(),
        "      Bulletin #3 read",
        "14:35 Signed off NORMALLY - Time Logged: 33 with 27 left",
        "15:02 SAM SYSOP [SYSOP] - NODE 1 CONSOLE on locally " + todayLogDate(),
        "15:10 Off by DROPPING CARRIER - Time Logged: 8 with 52 left",
    });

    // Writes the fields as they stand now, so a test has to change the node before it calls this.
    // The old TODAY.BBS is there so that the check has a file to report as one that would be
    // replaced.
    void stage(const TempDir& dir) const {
        dir.write("NODE1.CFG", crlf(config));
        dir.write("NODE1.LOG", log);
        dir.write("TODAY.BBS", "the old bulletin\r\n");
    }
};

TEST(ProgramCheck, AGoodNodeReportsEachSettingAndIsInPlace) {
    TempDir dir;
    Node node;
    node.stage(dir);
    // Taken after staging and before the check, so that any difference found later comes from the
    // check.
    const auto before = contents(dir);
    // The name is given in lower case while the file is NODE1.CFG. The report has to show both the
    // name as typed and the name as found.
    const RunResult result = runProgram(dir, {"--check", "node1.cfg"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    const std::string day = todayLogDate().substr(0, 5);
    const std::string here = dir.path.string();
    // A search from the end limited to position 0 matches only at the very start. This line is
    // tested by its prefix alone, and the list below does not hold it.
    EXPECT_EQ(result.out.rfind("processor level: ", 0), 0U) << result.out;
    // The whole list is compared, so a line that is missing, added or out of order fails the test.
    EXPECT_EQ(checkLines(result.out),
              (std::vector<std::string>{
                  "configuration file node1.cfg (found as NODE1.CFG): five lines",
                  "activity log NODE1.LOG (line 1 of NODE1.CFG): found",
                  "scan file ACTSCAN.DAT in " + here + ": the directory can be written",
                  "start line of today (" + day + "): line 4 of the log; 2 calls of today to list",
                  "display file directory . (line 4 of NODE1.CFG): present and writable; "
                  "TODAY.BBS would be replaced",
                  "show locals (line 5 of NODE1.CFG): \"Y\": local logons are listed",
                  "everything is in place",
              }));
    // This has to come before the real run, which replaces TODAY.BBS.
    EXPECT_EQ(contents(dir), before) << "the check writes nothing";
    // The run agrees: it lists the two calls.
    EXPECT_EQ(runProgram(dir, {"NODE1.CFG"}).status, 0);
    // The staged bulletin does not hold this name, so finding it shows that the run wrote a new
    // one.
    EXPECT_NE(dir.read("TODAY.BBS").find("JOHN Q PUBLIC"), std::string::npos);
}

// Each kind of bad node: the line that tells what is wrong, and the same exit status as the
// run, which fails with it.
TEST(ProgramCheck, EachKindOfBadNodeGivesTheRunsOwnStatus) {
    const struct {
        const char* what;
        // Changes the node before it is staged. The directory is passed as well for the case that
        // needs something made on disk.
        std::function<void(Node&, const TempDir&)> spoil;
        // The arguments of the plain run; the check gets the same ones after --check.
        std::vector<std::string> args;
        int status;
        // The full report line, ending with the status in brackets, which the loop cuts off again
        // to compare with the run.
        std::string line;
    } cases[] = {
        {"no configuration file named",
         [](Node&, const TempDir&) {},
         {},
         64,
         "no configuration file named: daytally NODE1.CFG, daytally /C to make one, or daytally "
         "--help (error 64)"},
        {"a missing configuration file",
         [](Node&, const TempDir&) {},
         {"NODE9.CFG"},
         53,
         "configuration file NODE9.CFG: no such file (daytally /C makes one) (error 53)"},
        {"a name without its .CFG",
         [](Node&, const TempDir&) {},
         {"NODE1"},
         53,
         "configuration file NODE1: no such file (NODE1.CFG is there: did you mean it?) (error "
         "53)"},
        {"four lines",
         [](Node& n, const TempDir&) { n.config.pop_back(); },
         {"NODE1.CFG"},
         62,
         "configuration file NODE1.CFG: 4 lines, where five are needed (error 62)"},
        {"a missing log",
         [](Node& n, const TempDir&) { n.config[0] = "NODE2.LOG"; },
         {"NODE1.CFG"},
         53,
         "activity log NODE2.LOG (line 1 of NODE1.CFG): no such file or directory (error 53)"},
        {"a log in a missing directory",
         [](Node& n, const TempDir&) { n.config[0] = "OLD\\A.LOG"; },
         {"NODE1.CFG"},
         76,
         "activity log directory OLD (line 1 of NODE1.CFG) does not exist (error 76)"},
        {"an empty log path",
         [](Node& n, const TempDir&) { n.config[0] = ""; },
         {"NODE1.CFG"},
         64,
         "activity log (line 1 of NODE1.CFG): no file name given (error 64)"},
        {"a log without today",
         [](Node& n, const TempDir&) { n.log = crlf({"---------- " + otherDayLogDate()}); },
         {"NODE1.CFG"},
         62,
         "start line of today (" + todayLogDate().substr(0, 5) + "): none in the log (error 62)"},
        {"a display directory that is missing",
         [](Node& n, const TempDir&) { n.config[3] = "DISP\\TODAY.BBS"; },
         {"NODE1.CFG"},
         76,
         "display file directory DISP (line 4 of NODE1.CFG) does not exist (error 76)"},
        {"a display path that is a directory",
         [](Node& n, const TempDir& d) {
             n.config[3] = "BULLETINS";
             // Made before staging, which writes only the configuration, the log and TODAY.BBS, so
             // the name in the fourth setting is already taken by a directory.
             std::filesystem::create_directory(d.file("BULLETINS"));
         },
         {"NODE1.CFG"},
         75,
         "display file BULLETINS (line 4 of NODE1.CFG): is a directory (error 75)"},
        {"a display path that is the log",
         [](Node& n, const TempDir&) { n.config[3] = "node1.log"; },
         {"NODE1.CFG"},
         75,
         "display file node1.log (line 4 of NODE1.CFG): the run's own activity log, "
         "configuration file or scan file (error 75)"},
        {"an empty display path",
         [](Node& n, const TempDir&) { n.config[3] = ""; },
         {"NODE1.CFG"},
         64,
         "display file (line 4 of NODE1.CFG): no file name given (error 64)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        Node node;
        // Spoiling comes first because staging writes what the node holds at that moment.
        c.spoil(node, dir);
        node.stage(dir);
        const auto before = contents(dir);
        std::vector<std::string> args{"--check"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunResult check = runProgram(dir, args);
        EXPECT_EQ(check.status, c.status);
        const auto report = textLines(check.out);
        // The line may stand anywhere in the report but must match in full.
        EXPECT_NE(std::find(report.begin(), report.end(), c.line), report.end()) << check.out;
        // Stops here on an empty report, since back() on an empty vector is undefined.
        ASSERT_FALSE(report.empty());
        EXPECT_EQ(report.back(), "the run would end with error " + std::to_string(c.status));
        EXPECT_EQ(contents(dir), before) << "the check writes nothing";
        // Run in the same directory, on files just shown to be unchanged, so both programs judge
        // the same node.
        const RunResult run = runProgram(dir, c.args);
        EXPECT_EQ(run.status, c.status) << "the run ends as the check said";
        // In the run's own words, but where the check counts what is missing.
        if (c.status == 62) continue;
        // Searches from the end, so that only the closing status goes and earlier brackets stay,
        // as in the case of the name without its .CFG.
        const std::string told = c.line.substr(0, c.line.rfind(" (error "));
        const auto colon = told.rfind(": ");
        const std::string words = colon == std::string::npos ? told : told.substr(colon + 2);
        // Only the end is compared, so the run may put words of its own before the reason.
        EXPECT_TRUE(run.detail.ends_with(words)) << run.detail;
    }
}

// A display file the SysOp made read-only stays so: the check says the run would refuse it.
TEST(ProgramCheck, AReadOnlyDisplayFileIsRefused) {
    TempDir dir;
    Node node;
    node.stage(dir);
    // Done after staging, which has to write the file itself. Mode 0444 leaves read permission
    // only.
    chmod(dir.file("TODAY.BBS").c_str(), 0444);
    const RunResult check = runProgram(dir, {"--check", "NODE1.CFG"});
    EXPECT_EQ(check.status, 75);
    const auto report = textLines(check.out);
    EXPECT_NE(std::find(report.begin(), report.end(),
                        "display file TODAY.BBS (line 4 of NODE1.CFG): TODAY.BBS is read-only: "
                        "make it writable (chmod u+w " +
                            dir.file("TODAY.BBS") + ") to have it replaced (error 75)"),
              report.end())
        << check.out;
}

// A device named as the log is said to be one and not read, so the check ends at once; the
// settings it shows carry no control byte and no byte above 126 to the terminal.
TEST(ProgramCheck, ADeviceLogIsNotReadAndSettingsAreShownSafely) {
    TempDir dir;
    Node node;
    // Reading this device never reaches an end of file, so a check that tried to read it all would
    // not finish.
    node.config[0] = "/dev/zero";
    // An escape sequence that clears the screen, a bell and a byte above 126, to cover both kinds
    // of byte that must not reach the terminal raw.
    node.config[3] = "TODAY\x1B[2J\x07\xE9.BBS";
    node.config[4] = "\x9B";
    node.stage(dir);
    const RunResult result = runProgram(dir, {"--check", "NODE1.CFG"});
    EXPECT_EQ(result.status, 0) << result.out;
    const auto report = textLines(result.out);
    EXPECT_NE(std::find(report.begin(), report.end(),
                        "activity log /dev/zero (line 1 of NODE1.CFG): a character device, "
                        "which the check does not read"),
              report.end())
        << result.out;
    // The doubled backslashes stand for the printed text, so the escape byte shows as the four
    // characters \x1B. No file has this name, hence "created" and not "replaced".
    EXPECT_NE(result.out.find("TODAY\\x1B[2J\\x07\\xE9.BBS would be created"), std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("\"\\x9B\""), std::string::npos) << result.out;
    for (const char c : result.out) {
        // Plain char may be signed, and a byte such as 0xE9 would then compare as negative.
        const auto byte = static_cast<unsigned char>(c);
        EXPECT_TRUE(byte == '\n' || (byte >= 32 && byte <= 126)) << static_cast<int>(byte);
    }
}

// A remote logon of today in the form the log uses. The time is the same for each caller; name,
// place and speed are what the cases vary.
std::string logon(const std::string& name, const std::string& place, const std::string& speed) {
    return "10:00 " + name + " [REGULAR] - " + place + " at " + speed + " bps " + todayLogDate();
}

// On the logs of a board's second year, the start line the check names is the one the run
// starts from, and the calls it counts are the caller lines of the bulletin the run writes.
TEST(ProgramCheck, CountsTheCallersTheRunLists) {
    const std::string today = todayLogDate();
    const std::string signOff = "10:20 Signed off NORMALLY - Time Logged: 20 with 40 left";
    const std::string earlier = logDate({.yearsBack = 4});
    const struct {
        const char* what;
        std::vector<std::string> log;
        // With "N" the console logon is not counted: the third log holds three logons and expects
        // 2 calls.
        std::string showLocals;
        long long calls;
    } cases[] = {
        {"a log kept for years",
         {"---------- " + earlier, "09:00 OLD CALLER [REGULAR] - HOME at 9600 bps " + earlier,
          signOff,
          "09:00 LATER CALLER [REGULAR] - HOME at 9600 bps " +
              logDate({.yearsBack = 4, .daysOn = 2}),
          signOff, "---------- " + today, logon("TODAYS CALLER", "HOME", "2400"), signOff,
          logon("SECOND CALLER", "AWAY", "14400"), signOff},
         "Y",
         2},
        {"callers whose names hold \"at\"",
         {"---------- " + today, logon("Natalie Batista", "Seattle, WA", "2400"), signOff,
          logon("Nathan Pratt", "Saratoga, CA", "2400"), signOff,
          logon("Beatrice Oates", "Boston, MA", "2400"), signOff},
         "Y",
         3},
        {"a remote call at 38400 bps, locals not listed",
         {"---------- " + today, logon("Nathan Pratt", "Saratoga, CA", "38400"), signOff,
          "10:30 SAM SYSOP [SYSOP] - NODE 1 CONSOLE on locally " + today, signOff,
          logon("Natalie Batista", "Seattle, WA", "2400"), signOff},
         "N",
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("NODE1.CFG",
                  crlf({"NODE1.LOG", "The Test Board", "Sam SysOp", "TODAY.BBS", c.showLocals}));
        dir.write("NODE1.LOG", crlf(c.log));
        // Each case holds this exact line, so the search does not reach the end.
        const auto start = std::find(c.log.begin(), c.log.end(), "---------- " + today);
        // The report counts lines from 1. In the first case five older lines come before it, at
        // indexes 0 to 4, so the start line is 6; in the other two it is 1.
        const long long startLine = start - c.log.begin() + 1;
        const RunResult check = runProgram(dir, {"--check", "NODE1.CFG"});
        EXPECT_EQ(check.status, 0) << check.out;
        const auto report = textLines(check.out);
        const std::string expected = "start line of today (" + today.substr(0, 5) + "): line " +
                                     std::to_string(startLine) + " of the log; " +
                                     std::to_string(c.calls) + " calls of today to list";
        EXPECT_NE(std::find(report.begin(), report.end(), expected), report.end()) << check.out;

        // Without a successful run there would be no bulletin to count, so the test stops here.
        ASSERT_EQ(runProgram(dir, {"NODE1.CFG"}).status, 0);
        // The caller lines stand between the eight lines of the heading and the fourteen of
        // the statistics.
        const std::string bulletin = dir.read("TODAY.BBS");
        long long lines = 0;
        // Counts line ends, stepping two bytes past each pair found.
        for (auto at = bulletin.find("\r\n"); at != std::string::npos;
             at = bulletin.find("\r\n", at + 2))
            ++lines;
        // The heading and statistics make 8 + 14 = 22 lines, so three callers give a bulletin of
        // 25.
        EXPECT_EQ(lines - 22, c.calls) << bulletin;
    }
}

}  // namespace
}  // namespace daytally::testing
