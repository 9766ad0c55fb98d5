// The real program over several nodes: one bulletin for the whole board.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <utility>

#include "support/e2e.h"

namespace daytally::testing {
namespace {

const std::string fixtures = std::string(DAYTALLY_SOURCE_DIR) + "/tests/e2e/fixtures/display/";

std::string stamped(std::string text) {
    text = replaceAll(text, "@@OTHERDATE@@", otherDayLogDate());
    return replaceAll(text, "@@DATE@@", todayLogDate());
}

struct Node {
    std::string configuration;  // its file name
    std::vector<std::string> settings;
    std::string logName;
    std::vector<std::string> log;
};

void stage(const TempDir& dir, const std::vector<Node>& nodes) {
    for (const Node& node : nodes) {
        dir.write(node.configuration, crlf(node.settings));
        if (!node.logName.empty()) dir.write(node.logName, stamped(crlf(node.log)));
    }
}

std::vector<std::string> names(const std::vector<Node>& nodes) {
    std::vector<std::string> result;
    for (const Node& node : nodes)
        result.push_back(node.configuration);
    return result;
}

// The single run's fixture bulletin has the head and the fixed tail lines of the first node
// (The Lanterna Exchange, Sam Sysop): the whole board bulletin is its head, the caller lines,
// its statistics separator and heading, the statistics lines and its last four lines.
std::string boardBulletin(const std::vector<std::string>& callerLines,
                          const std::vector<std::string>& statistics) {
    const auto single = crlfLines(stamped(slurp(fixtures + "expected.ans")));
    const std::size_t tail = single.size() - 14;
    std::vector<std::string> lines(single.begin(), single.begin() + 8);
    for (const auto& line : callerLines)
        lines.push_back(stamped(line));
    lines.push_back(single[tail]);
    lines.push_back(single[tail + 1]);
    lines.insert(lines.end(), statistics.begin(), statistics.end());
    lines.insert(lines.end(), single.end() - 4, single.end());
    return crlf(lines);
}

// The counts of a bulletin's statistics, line by line, three to a line.
using Counts = std::array<std::array<int, 3>, 8>;

// The statistics lines of a bulletin with these counts.
std::vector<std::string> statisticsLines(const Counts& counts) {
    // Each count's label in its colour, then its value's colour.
    static const char* const labels[8][3] = {
        {"@0F@Number of Calls.:@0B@", "@0F@Dropped Carriers:@0B@",
         "@0F@Time Exceeded..........:@0B@"},
        {"@0E@TomCat Uploads..:@0C@", "@0E@TomCat Downloads:@0C@",
         "@0E@On-Line Messages Left..:@0C@"},
        {"@0B@Files Downloaded:@0A@", "@0B@Files Uploaded..:@0A@",
         "@0B@Compressed Files Viewed:@0A@"},
        {"@0D@Newsletter Read.:@0E@", "@0D@Bulletins Read..:@0E@",
         "@0D@Statistics Viewed......:@0D@"},
        {"@0F@Doors Entered...:@0B@", "@0F@SysOp Paged.....:@0B@",
         "@0F@New Users..............:@0B@"},
        {"@09@New Files Listed:@0C@", "@09@Birthdays Today.:@0C@",
         "@09@Fast Logins Allowed....:@0C@"},
        {"@0E@ 1200 Baud Calls:@0A@", "@0E@ 2400 Baud Calls:@0A@",
         "@0E@ 9600 Baud Calls.......:@0A@"},
        {"@0F@14400 Baud Calls:@0B@", "@0F@19200 Baud Calls:@0B@",
         "@0F@Local Logons...........:@0B@"},
    };
    std::vector<std::string> lines;
    for (std::size_t row = 0; row < counts.size(); ++row) {
        std::string line;
        for (std::size_t column = 0; column < 3; ++column) {
            std::string value = std::to_string(counts[row][column]);
            // The first two values each fill six columns.
            if (column < 2) value.resize(std::max<std::size_t>(value.size(), 6), ' ');
            line += labels[row][column] + (" " + value);
        }
        lines.push_back(line + " ");
    }
    return lines;
}

std::vector<std::string> firstNodeSettings(const std::string& log, const std::string& showLocals) {
    return {log, "The Lanterna Exchange", "Sam Sysop", "BULLETIN.ANS", showLocals};
}

// Node 1 shows its locals and has a call that began before midnight; node 2 hides its locals
// and has a call that signs off after midnight. Their calls interleave, two at equal times.
const std::vector<Node> twoNodes = {
    {"NODE1.CFG",
     firstNodeSettings("NODE1.LOG", "Y"),
     "NODE1.LOG",
     {
         "------------------- @@OTHERDATE@@",
         "23:50 NIGHT OWL [REGULAR] - RENO, NV at 2400 bps @@OTHERDATE@@",
         "------------------- @@DATE@@",
         "00:12 Signed off NORMALLY - Time Logged: 22 with 38 left",
         "08:00 ALICE ADAMS [REGULAR] - BOSTON, MA at 2400 bps @@DATE@@",
         "   Bulletin #1 read",
         "08:30 Signed off NORMALLY - Time Logged: 30 with 30 left",
         "10:00 SYSOP [SYSOP] - logged on locally @@DATE@@",
         "10:20 Signed off NORMALLY - Time Logged: 20 with 40 left",
         "12:00 CAROL CLARK [REGULAR] - DALLAS, TX at 9600 bps @@DATE@@",
         "12:45 EXCEEDED their time - Time Logged: 45 with 0 left",
     }},
    {"NODE2.CFG",
     {"NODE2.LOG", "Node Two", "Someone Else", "NODE2.ANS", "N"},
     "NODE2.LOG",
     {
         "------------------- @@DATE@@",
         "09:00 BOB BROWN [NEWUSER] - MIAMI, FL at 14400 bps @@DATE@@",
         "09:30 Off by DROPPING CARRIER - Time Logged: 30 with 30 left",
         "10:00 DAVE DAVIS [REGULAR] - DENVER, CO at 19200 bps @@DATE@@",
         "10:15 Signed off NORMALLY - Time Logged: 15 with 45 left",
         "11:00 SYSOP [SYSOP] - logged on locally @@DATE@@",
         "11:10 Signed off NORMALLY - Time Logged: 10 with 50 left",
         "23:55 EVE EVANS [REGULAR] - SEATTLE, WA at 2400 bps @@DATE@@",
         "------------------- @@OTHERDATE@@",
         "00:20 Signed off NORMALLY - Time Logged: 25 with 35 left",
     }},
};

const Counts twoNodesCounts = {{
    {6, 1, 1},
    {0, 0, 0},
    {0, 0, 0},
    {0, 1, 0},
    {0, 0, 1},
    {0, 0, 0},
    {0, 2, 1},
    {1, 1, 2},
}};

std::string twoNodesBulletin() {
    const std::vector<std::string> callers = {
        "@0E@@@DATE@@ @0A@08:00 @0B@ALICE ADAMS         BOSTON, MA            @0D@08:30@0F@  2400 "
        "@0E@   @0C@ @0E@  30@00@",
        "@4F@@@DATE@@ 09:00 BOB BROWN           MIAMI, FL             09:30 14400 @0E@ "
        "@1E@N@0F@@4F@C@0F@  @0E@ 30@00@",
        "@0E@@@DATE@@ @0A@10:00 @0B@SYSOP               logged                @0D@10:20@0F@ 38400 "
        "   @0C@  @0E@ 20@00@",
        "@0E@@@DATE@@ @0A@10:00 @0B@DAVE DAVIS          DENVER, CO            @0D@10:15@0F@ 19200 "
        "@0E@   @0C@ @0E@  15@00@",
        "@0C@@@DATE@@ 12:00 CAROL CLARK         DALLAS, TX            12:45  9600 @0E@   "
        "@0C@@0C@X@0F@ @0E@ 45@00@",
        "@0E@@@DATE@@ @0A@23:55 @0B@EVE EVANS           SEATTLE, WA           @0D@00:20@0F@  2400 "
        "@0E@   @0C@ @0E@  25@00@",
    };
    return boardBulletin(callers, statisticsLines(twoNodesCounts));
}

TEST(ProgramBoard, TwoNodesMergeByLogonTime) {
    TempDir dir;
    stage(dir, twoNodes);
    dir.write("NODE2.ANS", "node two's own bulletin\r\n");
    const RunResult result = runProgram(dir, names(twoNodes));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.detail, "");
    EXPECT_EQ(dir.read("BULLETIN.ANS"), twoNodesBulletin());
    // Node 2's own bulletin comes from its own run.
    EXPECT_EQ(dir.read("NODE2.ANS"), "node two's own bulletin\r\n");
    // 11 and 10 lines read, one step more after each start line; eight sign-off lines.
    EXPECT_EQ(result.out, completedScreen(23, 8));
    EXPECT_FALSE(dir.exists("ACTSCAN.DAT"));
}

// A copied line of 64 KiB, the longest the scan writes, in the middle of a node's part.
TEST(ProgramBoard, LongestLinesAreReadBackWhole) {
    TempDir dir;
    std::vector<Node> nodes = twoNodes;
    nodes[0].log.insert(nodes[0].log.begin() + 7, "08:31 " + std::string(70000, 'x'));
    nodes[1].log.insert(nodes[1].log.begin() + 1, "08:59 " + std::string(65530, 'y'));
    stage(dir, nodes);
    EXPECT_EQ(runProgram(dir, names(nodes)).status, 0);
    EXPECT_EQ(dir.read("BULLETIN.ANS"), twoNodesBulletin());
}

// Four nodes: locals shown on the first, hidden on the second, a quiet third whose only line of
// today is its start line, and a fourth whose log holds no line of today at all.
const std::vector<Node> fourNodes = {
    {"NODE1.CFG",
     firstNodeSettings("NODE1.LOG", "Y"),
     "NODE1.LOG",
     {
         "---------- Friday @@DATE@@",
         "07:00 ANN ONE [REGULAR] - NORFOLK, VA at 2400 bps @@DATE@@",
         "07:10 Signed off NORMALLY - Time Logged: 10 with 50 left",
         "10:00 SYSOP [SYSOP] - THE CONSOLE on locally @@DATE@@",
         "10:05 Signed off NORMALLY - Time Logged: 5 with 55 left",
         "13:00 AMY ONE [REGULAR] - TAMPA, FL at 9600 bps @@DATE@@",
         "13:30 Off by DROPPING CARRIER - Time Logged: 30 with 30 left",
     }},
    {"NODE2.CFG",
     {"NODE2.LOG", "Node Two", "Someone Else", "NODE2.ANS", "N"},
     "NODE2.LOG",
     {
         "---------- Friday @@DATE@@",
         "07:00 BEN TWO [REGULAR] - RICHMOND, VA at 14400 bps @@DATE@@",
         "07:20 Signed off NORMALLY - Time Logged: 20 with 40 left",
         "09:00 SYSOP [SYSOP] - THE CONSOLE on locally @@DATE@@",
         "09:40 Signed off NORMALLY - Time Logged: 40 with 20 left",
         "13:00 BOB TWO [NEWUSER] - at 2400 bps @@DATE@@",
         "13:10 Signed off NORMALLY - Time Logged: 10 with 50 left",
     }},
    {"NODE3.CFG",
     {"NODE3.LOG", "Node Three", "Someone Else", "NODE3.ANS", "Y"},
     "NODE3.LOG",
     {
         "---------- Friday @@DATE@@",
         "06:00 READY for callers",
         "   Viewed Stats",
     }},
    {"NODE4.CFG",
     {"NODE4.LOG", "Node Four", "Someone Else", "NODE4.ANS", "Y"},
     "NODE4.LOG",
     {
         "---------- Thursday @@OTHERDATE@@",
         "08:00 ZED FOUR [REGULAR] - RENO, NV at 2400 bps @@OTHERDATE@@",
         "   Paged sysop",
         "08:10 Signed off NORMALLY - Time Logged: 10 with 50 left",
     }},
};

TEST(ProgramBoard, FourNodesWithAQuietOneAndOneWithoutToday) {
    TempDir dir;
    stage(dir, fourNodes);
    const RunResult result = runProgram(dir, names(fourNodes));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.detail, "");
    const std::vector<std::string> callers = {
        "@0E@@@DATE@@ @0A@07:00 @0B@ANN ONE             NORFOLK, VA           @0D@07:10@0F@  2400 "
        "@0E@   @0C@ @0E@  10@00@",
        "@0E@@@DATE@@ @0A@07:00 @0B@BEN TWO             RICHMOND, VA          @0D@07:20@0F@ 14400 "
        "@0E@   @0C@ @0E@  20@00@",
        "@0E@@@DATE@@ @0A@10:00 @0B@SYSOP               THE CONSOLE           @0D@10:05@0F@ 38400 "
        "   @0C@  @0E@ 5@00@",
        "@4F@@@DATE@@ 13:00 AMY ONE             TAMPA, FL             13:30  9600 @0E@  "
        "@4F@C@0F@  @0E@ 30@00@",
        "@1E@@@DATE@@ 13:00 BOB TWO             <A Distant Planet>    13:10  2400 @0E@ "
        "@1E@N@0F@ @0C@  @0E@ 10@00@",
    };
    const Counts counts = {{
        {5, 1, 0},
        {0, 0, 0},
        {0, 0, 0},
        {0, 0, 1},
        {0, 0, 1},
        {0, 0, 0},
        {0, 2, 1},
        {1, 0, 2},
    }};
    EXPECT_EQ(dir.read("BULLETIN.ANS"), boardBulletin(callers, statisticsLines(counts)));
    for (const char* other : {"NODE2.ANS", "NODE3.ANS", "NODE4.ANS"})
        EXPECT_FALSE(dir.exists(other)) << other;
    // 7 + 1, 7 + 1, 3 + 1 and 4 lines; six sign-off lines in the scan file.
    EXPECT_EQ(result.out, completedScreen(24, 6));
}

// The scan file holds the nodes' parts one after the other, each from its start line; a
// failure in the writing phase leaves it to be seen.
TEST(ProgramBoard, ScanFileHoldsTheNodesPartsInTheOrderGiven) {
    TempDir dir;
    std::vector<Node> nodes = fourNodes;
    nodes[2].settings[3] = "NOWHERE\\BULLETIN.ANS";
    stage(dir, nodes);
    const RunResult result = runProgram(dir, {"NODE3.CFG", "NODE2.CFG", "NODE4.CFG", "NODE1.CFG"});
    EXPECT_EQ(result.status, 76);
    EXPECT_EQ(result.detail,
              "daytally: display file directory NOWHERE (line 4 of NODE3.CFG) does not exist");
    // The quiet node's start line, then every line of node 2 and of node 1; nothing of node 4.
    std::vector<std::string> expected = {fourNodes[2].log[0]};
    for (const std::size_t node : {1, 0})
        expected.insert(expected.end(), fourNodes[node].log.begin(), fourNodes[node].log.end());
    EXPECT_EQ(dir.read("ACTSCAN.DAT"), stamped(crlf(expected)));
}

TEST(ProgramBoard, MissingLogOfTheSecondNodeKeepsTheOldBulletin) {
    TempDir dir;
    std::vector<Node> nodes = twoNodes;
    nodes[1].logName.clear();
    stage(dir, nodes);
    dir.write("BULLETIN.ANS", "old board bulletin\r\n");
    const RunResult result = runProgram(dir, names(nodes));
    EXPECT_EQ(result.status, 53);
    EXPECT_NE(result.err.find("not found!"), std::string::npos);
    EXPECT_EQ(result.detail,
              "daytally: activity log NODE2.LOG (line 1 of NODE2.CFG): no such file or directory");
    EXPECT_EQ(dir.read("BULLETIN.ANS"), "old board bulletin\r\n");
}

TEST(ProgramBoard, UnreadableConfigurationOfANodeEndsAsItsOwnRunWould) {
    TempDir dir;
    std::vector<Node> nodes = twoNodes;
    nodes[1].settings.resize(4);
    stage(dir, nodes);
    dir.write("BULLETIN.ANS", "old board bulletin\r\n");
    const RunResult result = runProgram(dir, names(nodes));
    EXPECT_EQ(result.status, 62);
    EXPECT_EQ(result.detail, "daytally: configuration file NODE2.CFG: holds fewer than five lines");
    EXPECT_EQ(dir.read("BULLETIN.ANS"), "old board bulletin\r\n");
}

TEST(ProgramBoard, NoNodeWithTodayEndsWith62) {
    TempDir dir;
    std::vector<Node> nodes = {fourNodes[3], fourNodes[3]};
    nodes[0].configuration = "NODE1.CFG";
    nodes[0].settings = firstNodeSettings("NODE4.LOG", "Y");
    stage(dir, nodes);
    dir.write("BULLETIN.ANS", "old board bulletin\r\n");
    const RunResult result = runProgram(dir, {"NODE1.CFG", "NODE4.CFG"});
    EXPECT_EQ(result.status, 62);
    const std::string today = todayLogDate();
    EXPECT_EQ(result.detail,
              "daytally: the activity logs of NODE1.CFG, NODE4.CFG hold no line of "
              "today (" +
                  today.substr(0, 5) + ")");
    EXPECT_EQ(dir.read("BULLETIN.ANS"), "old board bulletin\r\n");
}

// No caller line at all: the statistics heading takes the start line's date of the first node
// that has one.
TEST(ProgramBoard, HeadingWithoutCallersTakesTheFirstStartLinesDate) {
    TempDir dir;
    std::vector<Node> nodes = {fourNodes[3], fourNodes[2], fourNodes[0]};
    nodes[0].settings[3] = "BULLETIN.ANS";
    // Only month and day are compared: a start line of another year is today's all the same.
    const std::string otherYear = todayLogDate().substr(0, 6) + "99";
    nodes[1].log[0] = "---------- Friday " + otherYear;
    nodes[2].log.resize(1);
    stage(dir, nodes);
    ASSERT_EQ(runProgram(dir, {"NODE4.CFG", "NODE3.CFG", "NODE1.CFG"}).status, 0);
    const auto lines = crlfLines(dir.read("BULLETIN.ANS"));
    ASSERT_EQ(lines.size(), 8u + 14u);
    EXPECT_NE(lines[9].find(" Statistics For " + otherYear + " "), std::string::npos) << lines[9];
}

TEST(ProgramBoard, BulletinOverAnotherNodesLogIsRefused) {
    TempDir dir;
    std::vector<Node> nodes = twoNodes;
    nodes[0].settings[3] = "node2.log";
    stage(dir, nodes);
    const std::string log = dir.read("NODE2.LOG");
    const RunResult result = runProgram(dir, names(nodes));
    EXPECT_EQ(result.status, 75);
    EXPECT_EQ(dir.read("NODE2.LOG"), log);
}

// Arguments that are not each a configuration file are one name, as a DOS command tail is;
// names of one file count once.
TEST(ProgramBoard, ArgumentsThatAreNotAllConfigurationFilesAreOneName) {
    TempDir dir;
    std::vector<Node> nodes = {twoNodes[0]};
    nodes[0].configuration = "my node.cfg";
    stage(dir, nodes);
    dir.write("node.cfg", "not the one\r\n");
    EXPECT_EQ(runProgram(dir, {"my", "node.cfg"}).status, 0);
    EXPECT_TRUE(dir.exists("BULLETIN.ANS"));
}

TEST(ProgramBoard, NamesOfOneFileAreASingleRun) {
    TempDir dir;
    dir.write("ACTIVITY.LOG", stamped(slurp(fixtures + "activity.log")));
    dir.write("NODE1.CFG", slurp(fixtures + "node1.cfg"));
    const RunResult result = runProgram(dir, {"NODE1.CFG", "node1.cfg", "./NODE1.CFG"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(dir.read("BULLETIN.ANS"), stamped(slurp(fixtures + "expected.ans")));
}

// A node whose log was never rotated: last year's day of today, with calls and events, then a
// line two days later; with `todaysPart`, this year's day after it.
Node nodeKeptForYears(bool todaysPart) {
    Node node{
        "NODE9.CFG",
        {"NODE9.LOG", "Node Nine", "Someone Else", "NODE9.ANS", "Y"},
        "NODE9.LOG",
        {
            "------------------- " + logDate({.yearsBack = 1}),
            "09:10 OLD CALLER [REGULAR] - OLDTOWN, ME at 9600 bps " + logDate({.yearsBack = 1}),
            "   Bulletin #3 read",
            "09:20 Off by DROPPING CARRIER - Time Logged: 10 with 50 left",
            "------------------- " + logDate({.yearsBack = 1, .daysOn = 2}),
            "08:05 LATER CALLER [NEWUSER] - OLDTOWN, ME at 14400 bps " +
                logDate({.yearsBack = 1, .daysOn = 2}),
            "08:15 Signed off NORMALLY - Time Logged: 10 with 50 left",
        }};
    if (todaysPart) {
        node.log.insert(node.log.end(),
                        {
                            "------------------- @@DATE@@",
                            "11:30 FRED FOX [REGULAR] - AUSTIN, TX at 2400 bps @@DATE@@",
                            "11:40 Signed off NORMALLY - Time Logged: 10 with 50 left",
                        });
    }
    return node;
}

// The scan file a run leaves where its display directory is missing.
std::string scanFileLeftBy(const TempDir& dir, const std::vector<std::string>& args) {
    EXPECT_EQ(runProgram(dir, args).status, 76);
    return dir.read("ACTSCAN.DAT");
}

// The node kept for years starts its part over at this year's day: the parts of the nodes
// before it stay whole, its last year's calls and events count for nothing.
TEST(ProgramBoard, ANodeKeptForYearsStartsOnlyItsOwnPartOver) {
    TempDir dir;
    const std::vector<Node> nodes = {twoNodes[0], nodeKeptForYears(true), twoNodes[1]};
    stage(dir, nodes);
    const RunResult result = runProgram(dir, names(nodes));
    EXPECT_EQ(result.status, 0) << result.err;
    std::vector<std::string> callers = crlfLines(twoNodesBulletin());
    callers.assign(callers.begin() + 8, callers.end() - 14);
    callers.insert(callers.begin() + 4,
                   "@0E@@@DATE@@ @0A@11:30 @0B@FRED FOX            AUSTIN, TX            "
                   "@0D@11:40@0F@  2400 @0E@   @0C@ @0E@  10@00@");
    Counts counts = twoNodesCounts;
    counts[0][0] = 7;  // calls
    counts[6][1] = 3;  // 2400 baud calls
    EXPECT_EQ(dir.read("BULLETIN.ANS"), boardBulletin(callers, statisticsLines(counts)));
    // 11, 10 and 10 lines read, one step more for each start line written; nine sign-offs.
    EXPECT_NE(result.out.find("Reading Line: 35\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("Writing Line: 9\n"), std::string::npos) << result.out;

    // The board's scan file: each node's part as its own run leaves it, one after the other.
    for (const auto& name : names(nodes)) {
        std::string settings = dir.read(name);
        const std::string display =
            name == "NODE1.CFG" ? "BULLETIN.ANS" : name.substr(0, 5) + ".ANS";
        dir.write(name, replaceAll(settings, display, "NOWHERE\\" + display));
    }
    std::string parts;
    for (const auto& name : names(nodes))
        parts += scanFileLeftBy(dir, {name});
    EXPECT_EQ(scanFileLeftBy(dir, names(nodes)), parts);
    EXPECT_NE(parts.find("FRED FOX"), std::string::npos);
    EXPECT_EQ(parts.find("OLD CALLER"), std::string::npos);
}

// A node kept for years with nothing of this year adds nothing, however much it counted first.
TEST(ProgramBoard, ANodeKeptForYearsWithoutThisYearsDayAddsNothing) {
    TempDir dir;
    const std::vector<Node> nodes = {twoNodes[0], nodeKeptForYears(false), twoNodes[1]};
    stage(dir, nodes);
    const RunResult result = runProgram(dir, names(nodes));
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(dir.read("BULLETIN.ANS"), twoNodesBulletin());
    EXPECT_NE(result.out.find("Writing Line: 8\n"), std::string::npos) << result.out;
}

// A hostile caller on the second node: its line is the one its own run writes, "?" for each
// control byte, merged in its place; no control byte reaches the board bulletin.
TEST(ProgramBoard, ControlBytesOfACallerAreShownAsItsOwnRunShowsThem) {
    TempDir dir;
    std::vector<Node> nodes = twoNodes;
    nodes[1].log.insert(nodes[1].log.begin() + 3,
                        {"09:45 EVIL\x1B"
                         "c [REGULAR] - \x1B[2J\x1B[5;31m\x07 at 2400 bps @@DATE@@",
                         "09:50 Signed off NORMALLY - Time Logged: \x7F with 40 left"});
    stage(dir, nodes);
    const RunResult result = runProgram(dir, names(nodes));
    EXPECT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> board = crlfLines(dir.read("BULLETIN.ANS"));

    ASSERT_EQ(runProgram(dir, {"NODE2.CFG"}).status, 0);
    const std::vector<std::string> own = crlfLines(dir.read("NODE2.ANS"));
    ASSERT_GT(own.size(), 9u);
    EXPECT_EQ(visibleText(own[9]).substr(15, 41), "EVIL?c              ?[2J?[5;31m?         ");
    ASSERT_GT(board.size(), 10u);
    // After ALICE ADAMS and BOB BROWN, before DAVE DAVIS and the local logon at 10:00.
    EXPECT_EQ(board[10], own[9]);
    for (std::size_t i = 0; i < board.size(); ++i) {
        if (i == 1) continue;  // the title line, with the BBS name as configured
        EXPECT_FALSE(holdsControlByte(board[i])) << board[i];
    }
}

// The check of a board ends with the status that the board run then ends with.
TEST(ProgramBoard, CheckEndsWithTheBoardRunsStatus) {
    struct Case {
        const char* name;
        void (*change)(std::vector<Node>&);
        int status;
        const char* line;  // a line the check prints
    };
    const Case cases[] = {
        {"in place", [](std::vector<Node>&) {}, 0, "everything is in place for the board"},
        {"second log missing", [](std::vector<Node>& nodes) { nodes[1].logName.clear(); }, 53,
         "activity log NODE2.LOG (line 1 of NODE2.CFG): no such file or directory (error 53)"},
        {"first node quiet", [](std::vector<Node>& nodes) { nodes[0].log = fourNodes[3].log; }, 0,
         "everything is in place for the board"},
        {"no node with today",
         [](std::vector<Node>& nodes) {
             nodes[0].log = fourNodes[3].log;
             nodes[1].log = fourNodes[3].log;
         },
         62, "no node's activity log holds a line of today"},
        {"bulletin over the second log",
         [](std::vector<Node>& nodes) { nodes[0].settings[3] = "node2.log"; }, 75,
         "display file node2.log (line 4 of NODE1.CFG): the run's own activity log, "
         "configuration file or scan file (error 75)"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        std::vector<Node> nodes = twoNodes;
        c.change(nodes);
        stage(dir, nodes);
        std::vector<std::string> args = {"--check"};
        for (const auto& name : names(nodes))
            args.push_back(name);
        const RunResult check = runProgram(dir, args);
        EXPECT_EQ(check.status, c.status) << c.name;
        EXPECT_NE(check.out.find(std::string("\n") + c.line + "\n"), std::string::npos)
            << c.name << "\n"
            << check.out;
        // After the line of the processor level.
        EXPECT_EQ(check.out.find("node 1, NODE1.CFG:\nconfiguration file NODE1.CFG: five lines\n"),
                  check.out.find('\n') + 1)
            << c.name;
        EXPECT_NE(check.out.find("\nnode 2, NODE2.CFG:\n"), std::string::npos) << c.name;
        EXPECT_EQ(runProgram(dir, names(nodes)).status, c.status) << c.name;
    }
}

// Whichever node of a board is wrong, the check finds it as the run then fails with it: the
// same status, and the failing line in the words of the run's failure line.
TEST(ProgramBoard, CheckAndRunAgreeOnEveryNode) {
    const struct {
        const char* what;
        void (*spoil)(Node&);
        int status;
        const char* words;  // the end of the check's failing line and of the run's failure line
    } spoils[] = {
        {"a missing log", [](Node& n) { n.logName.clear(); }, 53, "no such file or directory"},
        {"a log in a missing directory", [](Node& n) { n.settings[0] = "OLD\\A.LOG"; }, 76,
         "does not exist"},
        {"an empty log path", [](Node& n) { n.settings[0] = ""; }, 64, "no file name given"},
        {"a configuration file of four lines", [](Node& n) { n.settings.pop_back(); }, 62, ""},
    };
    for (std::size_t spoilt = 0; spoilt < 3; ++spoilt) {
        for (const auto& c : spoils) {
            SCOPED_TRACE(std::string(c.what) + " at node " + std::to_string(spoilt + 1));
            std::vector<Node> nodes = twoNodes;
            nodes.push_back({"NODE3.CFG",
                             {"NODE3.LOG", "Node Three", "Sam", "NODE3.ANS", "Y"},
                             "NODE3.LOG",
                             twoNodes[1].log});
            c.spoil(nodes[spoilt]);
            TempDir dir;
            stage(dir, nodes);
            std::vector<std::string> args = {"--check"};
            for (const auto& name : names(nodes))
                args.push_back(name);
            const RunResult check = runProgram(dir, args);
            const RunResult run = runProgram(dir, names(nodes));
            EXPECT_EQ(check.status, c.status) << check.out;
            EXPECT_EQ(run.status, c.status) << run.detail;
            const std::string node = "node " + std::to_string(spoilt + 1) + ", ";
            const std::string failing =
                std::string(c.words) + " (error " + std::to_string(c.status) + ")\n";
            const auto at = check.out.find(failing, check.out.find(node));
            EXPECT_NE(at, std::string::npos) << check.out;
            EXPECT_LT(at, check.out.find("board bulletin:")) << check.out;
            EXPECT_TRUE(run.detail.ends_with(c.words)) << run.detail;
        }
    }
}

}  // namespace
}  // namespace daytally::testing
