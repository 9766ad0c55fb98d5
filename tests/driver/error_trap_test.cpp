/*
 * Checks the two forms in which a failure code is told: a report drawn on a Screen, and a single
 * line of text built from a RunError and a FailureNote. Fixed cases pin the exact wording, while
 * loops over errorTable hold each row to its own message and words, so a new row is tested without
 * a new case.
 */
#include "driver/error_trap.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "console/plain_output.h"

namespace daytally {
namespace {

TEST(ReportError, WritesThreeLinesInTheColoursInForce) {
    struct Case {
        int code;
        std::string text;
    } cases[] = {
        {53,
         "ERROR  --  ERROR  --  ERROR!\n"
         "The following error has occured!  53\n"
         ".CFG file not specified on command line or not found! Use DAYTALLY /C to create\n"
         "a .CFG configuration file.\n"},
        {62,
         "ERROR  --  ERROR  --  ERROR!\n"
         "The following error has occured!  62\n"
         "You are missing a line from your .CFG file! Or, no records meeting today's date\n"
         "were found!\n"},
        {5,
         "ERROR  --  ERROR  --  ERROR!\n"
         "The following error has occured!  5\n"
         " 5\n"},
    };
    for (const auto& c : cases) {
        Screen screen;
        // Text left on the screen must be gone afterwards, while the colours set here must
        // survive: the report clears the screen but picks no colours of its own.
        screen.printText("left over");
        screen.setColours(14, 2);
        reportError(screen, c.code);
        EXPECT_EQ(screenAsText(screen), c.text) << c.code;
        // screenAsText does not show trailing blanks, so the raw row is checked too. The text
        // before the number takes 34 columns, and the number with its blanks fills 35 to 37: two
        // digits and one blank, or one digit and two.
        EXPECT_EQ(screen.rowBytes(2).substr(0, 37), "The following error has occured!  " +
                                                        std::to_string(c.code).substr(0, 2) +
                                                        (c.code < 10 ? "  " : " "));
        // The last cell was never written by the report's text, so its colours show that the whole
        // screen was cleared in 14 on 2.
        EXPECT_EQ(screen.at(25, 80), (Cell{' ', 14, 2, false}));
        EXPECT_EQ(screen.at(1, 1), (Cell{'E', 14, 2, false}));
    }
}

// Each code of the table shows its own message in the report, or its number text where the
// table gives none, as does a code the table does not know.
TEST(ErrorMessage, NamesEveryCodeOfTheTable) {
    for (const ErrorRow& row : errorTable) {
        const std::string message =
            row.message.empty() ? " " + std::to_string(row.code) : std::string(row.message);
        EXPECT_EQ(errorMessage(row.code), message) << row.code;
        std::string report = "ERROR  --  ERROR  --  ERROR!\nThe following error has occured!  " +
                             std::to_string(row.code) + "\n";
        // The message runs on at column 80 without regard to words, so the table's text carries
        // its own padding. For code 53 the first row holds 79 characters and a blank, and "a .CFG"
        // starts the next.
        for (std::size_t at = 0; at < message.size(); at += 80) {
            std::string shown = message.substr(at, 80);
            // Trailing blanks are dropped as in the screen's text. For a row of blanks only, npos
            // + 1 wraps to 0 and the whole row is erased.
            shown.erase(shown.find_last_not_of(' ') + 1);
            report += shown + "\n";
        }
        Screen screen;
        reportError(screen, row.code);
        EXPECT_EQ(screenAsText(screen), report) << row.code;
    }
    EXPECT_EQ(errorMessage(99), " 99");
    EXPECT_EQ(errorMessage(64), errorMessage(53));
}

}  // namespace
}  // namespace daytally

namespace daytally {
namespace {

// The failure's own line: the file and where it was named, in the system's words where a call
// failed, else in words of the code; every code that can arise has some.
TEST(FailureLine, TellsWhatFailedWhereAndWhy) {
    // The note gives the kind of file, its path, where it was named and a reason. The reason shows
    // only when the failure carries no system error: the ENOENT case below uses this same note and
    // ends in the system's words instead.
    const FailureNote log{"activity log", "/srv/bbs/NODE1.LOG", "line 1 of NODE1.CFG",
                          "holds no line of today (12/23)"};
    // A detail replaces everything after the "daytally: " prefix, so nothing of the note appears
    // in the line.
    auto withDetail = [](RunError failure, std::string detail) {
        failure.detail = std::move(detail);
        return failure;
    };
    // A subject takes the place of the note's file and of where it was named, but the system's
    // reason still follows it.
    auto withSubject = [](RunError failure, std::string subject) {
        failure.subject = std::move(subject);
        return failure;
    };
    // For code 76 the line names the directory, not the file. It is spelled as in the note when
    // that matches the failing path, as nowhere\logs does for NOWHERE/LOGS; otherwise the
    // failure's own directory is shown, as with /srv/bbs/OTHER. An empty path in the note gives
    // way to the failure's path, and code 7 yields an empty line.
    const struct {
        RunError failure;
        FailureNote note;
        std::string line;
    } cases[] = {
        {RunError{53, ENOENT, "/srv/bbs/NODE1.LOG"}, log,
         "daytally: activity log /srv/bbs/NODE1.LOG (line 1 of NODE1.CFG): no such file or "
         "directory"},
        {RunError{76, ENOENT, "/srv/bbs/disp/CALLERS.BBS"},
         {"display file", "/srv/bbs/disp/CALLERS.BBS", "line 4 of NODE2.CFG", ""},
         "daytally: display file directory /srv/bbs/disp (line 4 of NODE2.CFG) does not exist"},
        {RunError{62}, log,
         "daytally: activity log /srv/bbs/NODE1.LOG (line 1 of NODE1.CFG): holds no line of "
         "today (12/23)"},
        {withDetail(RunError{75}, "another run held the lock on /srv/bbs for 60 s"), log,
         "daytally: another run held the lock on /srv/bbs for 60 s"},
        {withSubject(RunError{61, ENOSPC}, "scan file /srv/bbs/ACTSCAN.DAT"), log,
         "daytally: scan file /srv/bbs/ACTSCAN.DAT: no space left on device"},
        {RunError{75, EACCES, "NODE1.CFG"},
         {"configuration file", "", "typed into the form", ""},
         "daytally: configuration file NODE1.CFG (typed into the form): permission denied"},
        {RunError{7}, log, ""},
        // Paths as written, and the name matched where it differs.
        {RunError{62},
         {"activity log", "node1.log", "line 1 of node1.cfg", "holds no line of today (12/23)",
          "NODE1.LOG"},
         "daytally: activity log node1.log, found as NODE1.LOG (line 1 of node1.cfg): holds no "
         "line of today (12/23)"},
        {RunError{76, ENOENT, "NOWHERE/LOGS/NODE1.LOG"},
         {"activity log", "nowhere\\logs\\node1.log", "line 1 of NODE1.CFG", ""},
         "daytally: activity log directory nowhere\\logs (line 1 of NODE1.CFG) does not exist"},
        {RunError{76, ENOTDIR, "/srv/bbs/OTHER/X"},
         {"display file", "out\\x.bbs", "line 4 of NODE1.CFG", ""},
         "daytally: display file directory /srv/bbs/OTHER (line 4 of NODE1.CFG) does not exist"},
        // Control bytes and bytes above 126 of names and settings reach no terminal raw.
        {RunError{53, ENOENT},
         {"activity log", "NODE\x1b]0;X\x07\x8e.LOG", "line 1 of A.CFG", ""},
         "daytally: activity log NODE\\x1B]0;X\\x07\\x8E.LOG (line 1 of A.CFG): no such file or "
         "directory"},
        {withDetail(RunError{75}, "another run held the lock on /srv/node\x1b[2J for 60 s"), log,
         "daytally: another run held the lock on /srv/node\\x1B[2J for 60 s"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(failureLine(c.failure, c.note), c.line) << c.failure.code;
    }
}

TEST(FailureLine, EveryCodeWithoutASystemErrorHasItsWords) {
    // With neither a place nor a reason in the note, the brackets vanish and the words must come
    // from the table row.
    const FailureNote note{"display file", "OUT.BBS", "", ""};
    for (const ErrorRow& row : errorTable) {
        // These two codes are left out, so the loop pins nothing about their lines.
        if (row.code == error::outOfMemory || row.code == error::pathNotFound) continue;
        EXPECT_EQ(failureLine(RunError{row.code}, note),
                  "daytally: display file OUT.BBS: " + std::string(row.words));
    }
    // A code outside the table still gets a line, with its number standing in for the words.
    EXPECT_EQ(failureLine(RunError{99}, note), "daytally: display file OUT.BBS: error 99");
}

}  // namespace
}  // namespace daytally
