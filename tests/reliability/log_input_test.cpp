// Whatever the log holds — overlong lines, NUL bytes, bytes above 127, odd line ends, an end
// mark in the middle, malformed calls, callers' colour codes — a run ends with a complete
// bulletin or its error report, and never with a crash.
#include <gtest/gtest.h>

#include <algorithm>

#include "reliability.h"

namespace daytally::testing {
namespace {

constexpr std::size_t headLines = 8;
constexpr std::size_t tailLines = 14;

struct Result {
    Outcome outcome;
    std::string bulletin;
    std::vector<std::string> names;
};

Result runOnLog(const std::string& log, const Node& node = {}) {
    TempDir dir;
    writeConfiguration(dir, node);
    dir.write(node.log, log);
    Result result{runIn(dir.path, {node.config}), dir.read(node.display), dir.names()};
    return result;
}

// The caller lines of a bulletin, after checking that the run finished and left only its
// bulletin beside the configuration and the log.
std::vector<std::string> callerLines(const Result& result, const Node& node = {}) {
    EXPECT_EQ(result.outcome.status, 0) << result.outcome.err;
    EXPECT_EQ(result.outcome.err, "");
    EXPECT_EQ(result.names, (std::vector<std::string>{node.log, node.config, node.display}));
    const auto lines = crlfLines(result.bulletin);
    EXPECT_GE(lines.size(), headLines + tailLines);
    EXPECT_TRUE(result.bulletin.ends_with("\r\n@PAUSE@\r\n"));
    if (lines.size() < headLines + tailLines) return {};
    return {lines.begin() + headLines, lines.end() - tailLines};
}

const std::string today = todayLogDate();

TEST(LogInput, OverlongLinesAreReadWithoutDisturbingTheCalls) {
    Call first, second, third;
    second.on = "15:00";
    second.name = "MARY " + std::string(300, 'Q');  // a logon line of about 360 characters
    third.on = "16:00";
    third.name = "LAST CALLER";
    const std::string log =
        dayLog({first}, today) + "      Bulletin" + std::string(255 - 14, '.') + "\r\n" +
        "      Bulletin" + std::string(256 - 14, '.') + "\r\n" + "      Viewed Stats" +
        std::string(100000 - 18, 'x') + "\r\n" + "14:59 " + std::string(100000 - 6, '9') + "\r\n" +
        crlf({logonLine(second, today), signOffLine(second), logonLine(third, today),
              "      " + std::string(100000, 'D'), signOffLine(third)});
    const Result result = runOnLog(log);
    EXPECT_EQ(callerLines(result), (std::vector<std::string>{regularCallerLine(first, today),
                                                             regularCallerLine(second, today),
                                                             regularCallerLine(third, today)}));
}

// High bytes are CP437 glyphs and stand; a NUL, a control byte, reaches the bulletin as "?".
TEST(LogInput, HighBytesStandAndNulBytesAreWrittenAsQuestionMarks) {
    Call call;
    call.name = std::string("J\x81RGEN \0NUL \xE9\xFF", 14);
    call.place = std::string("K\xD6LN \0\x80", 7);
    const std::string log =
        dayLog({call}, today) + std::string("      \0\0\0 Bulletin \xFE\xFF", 21) + "\r\n";
    const Result result = runOnLog(log);
    Call shown = call;
    std::replace(shown.name.begin(), shown.name.end(), '\0', '?');
    std::replace(shown.place.begin(), shown.place.end(), '\0', '?');
    EXPECT_EQ(callerLines(result), (std::vector<std::string>{regularCallerLine(shown, today)}));
}

// A lone CR or a lone LF (as POSIX tools write them) ends a line like CR LF; CR CR LF, LF CR and
// LF LF add an empty line, which is never copied. The old bulletin is replaced as after any run.
TEST(LogInput, EveryLineEndGivesTheSameBulletin) {
    Call second;
    second.on = "18:10";
    second.name = "NIGHT OWL";
    const std::string log = dayLog({Call{}, second}, today);
    const Result plain = runOnLog(log);
    ASSERT_EQ(callerLines(plain).size(), 2u);
    for (const char* end : {"\r", "\r\r\n", "\n", "\n\r", "\n\n"}) {
        const Result result = runOnLog(replaceAll(log, "\r\n", end));
        callerLines(result);
        EXPECT_EQ(result.bulletin, plain.bulletin) << ::testing::PrintToString(std::string(end));
    }
}

// A byte 26 ends the log; what stands before it on its line is the last line.
TEST(LogInput, EndMarkInTheMiddleEndsTheLog) {
    Call first, second;
    second.on = "19:00";
    second.name = "AFTER THE MARK";
    const std::string before = dayLog({first}, today);
    const Result whole = runOnLog(before);
    ASSERT_EQ(callerLines(whole).size(), 1u);
    const std::string cases[] = {
        before + "\x1a" + dayLog({second}, today),
        before + "      Bulletin\x1a" + crlf({logonLine(second, today), signOffLine(second)}),
        before + logonLine(second, today) + "\r\n19:30 Signed off\x1a NORMALLY\r\n",
    };
    for (const auto& log : cases) {
        const Result result = runOnLog(log);
        EXPECT_EQ(callerLines(result), callerLines(whole));
    }
    // The mark cuts the sign-off line between "Time Logged:" and "with": the call is passed
    // over rather than ending the run.
    const Result cut = runOnLog(before.substr(0, before.size() - 14) + "\x1a" + "with 27 left");
    EXPECT_EQ(callerLines(cut), std::vector<std::string>{});
}

TEST(LogInput, LogThatIsADirectoryIsRefused) {
    TempDir dir;
    writeConfiguration(dir, Node{});
    std::filesystem::create_directory(dir.file("ACTIVITY.LOG"));
    dir.write("TODAY.BBS", "the old bulletin\r\n");
    const auto before = snapshot(dir.path);
    const Outcome result = runIn(dir.path, {"NODE1.CFG"});
    EXPECT_EQ(result.status, 75);
    EXPECT_EQ(result.err, reportFor(75));
    EXPECT_EQ(snapshot(dir.path), before);
}

// Logon lines whose brackets or speed stand where no caller line can be cut from them are
// passed over; the calls around them are listed as usual.
TEST(LogInput, MalformedLogonLinesArePassedOver) {
    Call good;
    const std::string malformed[] = {
        "[NODE 1] log of " + today,                               // "[" in column 1 (start line)
        "1bps JOHN [REGULAR] - HOME at 2400 " + today,            // "bps" in column 2
        "14:02 JOHN [REGULAR - HOME at 2400 bps " + today + "]",  // "]" last, after "at"
    };
    for (const auto& logon : malformed) {
        SCOPED_TRACE(logon);
        const bool isStart = logon[0] == '[';
        std::vector<std::string> lines{"---------- " + today};
        if (isStart) lines = {logon};
        if (!isStart) lines.push_back(logon);
        lines.push_back("14:20 Signed off NORMALLY - Time Logged: 18 with 40 left");
        lines.push_back(logonLine(good, today));
        lines.push_back(signOffLine(good));
        const Result result = runOnLog(crlf(lines));
        EXPECT_EQ(callerLines(result), (std::vector<std::string>{regularCallerLine(good, today)}));
    }
}

// A "]" in the last column with neither "at" nor "locally": no place of its own, and as a
// local logon (no "bps") of today's month and day the call is listed.
TEST(LogInput, BracketInTheLastColumnGivesADistantPlanet) {
    Call call;
    const std::string logon = "14:02 JOHN Q PUBLIC [REGULAR " + today.substr(0, 7) + "]";
    const Result result = runOnLog(crlf({"---------- " + today, logon, signOffLine(call)}));
    const std::string date = logon.substr(logon.size() - 8);
    EXPECT_EQ(callerLines(result),
              (std::vector<std::string>{normalCallerLine(call, date, "<A Distant Planet>", true)}));
}

// A caller cannot reach the readers' screens: every "@" that comes from the log is written as
// "?" (the name, the place, the minutes), and the name still fills exactly its own columns.
TEST(LogInput, CallersCodesAreWrittenAsQuestionMarksInTheirOwnColumns) {
    Call atSigns, codes, placeCodes;
    atSigns.name = std::string(40, '@');
    codes.name = "@0E@@CLS@@PAUSE@@1F@@";
    placeCodes.name = "@X@";
    placeCodes.place = "@4F@@CLS@HELL@@";
    placeCodes.minutes = "@PAUSE@";
    const Result result = runOnLog(dayLog({atSigns, codes, placeCodes}, today));
    const auto lines = callerLines(result);
    auto defused = [](Call call) {
        for (std::string* text : {&call.name, &call.place, &call.minutes})
            std::replace(text->begin(), text->end(), '@', '?');
        return call;
    };
    EXPECT_EQ(lines, (std::vector<std::string>{regularCallerLine(defused(atSigns), today),
                                               regularCallerLine(defused(codes), today),
                                               regularCallerLine(defused(placeCodes), today)}));
    // Neither the head nor the tail moved: the same bulletin as for plain names, line for line.
    Call plain;
    const Result reference = runOnLog(dayLog({plain, plain, plain}, today));
    const auto all = crlfLines(result.bulletin), expected = crlfLines(reference.bulletin);
    ASSERT_EQ(all.size(), expected.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (i >= headLines && i < all.size() - tailLines) continue;
        EXPECT_EQ(all[i], expected[i]) << "line " << i + 1;
    }
}

}  // namespace
}  // namespace daytally::testing
