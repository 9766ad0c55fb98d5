// `daytally --check`'s warnings: what a run would do otherwise than the SysOp most likely meant,
// or leave for another user to mend. Each is one line beginning "warning: ", word for word, and
// none changes the exit status the check and the run end with.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/e2e.h"

namespace daytally::testing {
namespace {

using Lines = std::vector<std::string>;

// The lines keep their order in the report, so comparing the result with a list checks the
// wording, the number and the order of the warnings at once. An empty list means that nothing was
// warned of.
Lines warningsIn(const std::string& report) {
    Lines warnings;
    for (const std::string& line : textLines(report)) {
        if (line.starts_with("warning: ")) warnings.push_back(line);
    }
    return warnings;
}

// The warnings and the lines of what fails.
Lines toldIn(const std::string& report) {
    Lines told;
    for (const std::string& line : textLines(report)) {
        // A failing line carries its code in brackets at its end, as in "...: is a directory
        // (error 75)". The closing line "the run would end with error 75" has no bracket and is
        // left out, and so is a plain line that ends in "(rm ...)", for it lacks " (error ".
        const bool failing = line.ends_with(")") && line.rfind(" (error ") != std::string::npos;
        // Both kinds go into one list, so a trouble told twice, as a warning and as a failure,
        // makes the comparison fail.
        if (line.starts_with("warning: ") || failing) told.push_back(line);
    }
    return told;
}

Lines configFor(const std::string& showLocals = "Y") {
    return {"NODE1.LOG", "The Test Board", "Sam SysOp", "CALLERS.BBS", showLocals};
}

std::string todaysLog() {
    // Taken once, so that the start line and the call carry the same date even if midnight passes
    // in between.
    const std::string today = todayLogDate();
    return crlf({"---------- " + today,
                 "14:02 JOHN Q PUBLIC [REGULAR] - SPRINGFIELD, IL at 2400 bps " + today,
                 "14:35 Signed off NORMALLY - Time Logged: 33 with 27 left"});
}

// The settings' own warnings, which need no other user.
TEST(CheckWarnings, SettingsThatASysOpMostLikelyDidNotMean) {
    const std::string unclear = "warning: show locals (line 5 of NODE1.CFG): ";
    const struct {
        const char* what;
        // Edits the good configuration in place. A case that leaves it good, or changes it to
        // something as clear, expects no warnings.
        std::function<void(Lines&)> change;
        Lines warnings;
    } cases[] = {
        {"a good node", [](Lines&) {}, {}},
        {"line 5 N", [](Lines& c) { c[4] = "N"; }, {}},
        {"line 5 in lower case",
         [](Lines& c) { c[4] = "y"; },
         {unclear + "\"y\" is not exactly Y or N; a run takes it as N"}},
        {"line 5 with blanks after it", [](Lines& c) { c[4] = "Y  "; }, {}},
        {"line 5 in lower case with a blank",
         [](Lines& c) { c[4] = "y "; },
         {unclear + "\"y\" is not exactly Y or N; a run takes it as N"}},
        {"line 5 empty",
         [](Lines& c) { c[4] = ""; },
         {unclear + "\"\" is not exactly Y or N; a run takes it as N"}},
        {"line 5 a word",
         [](Lines& c) { c[4] = "YES"; },
         {unclear + "\"YES\" is not exactly Y or N; a run takes it as N"}},
        {"lines 4 and 5 swapped",
         [](Lines& c) { std::swap(c[3], c[4]); },
         {"warning: display file (line 4 of NODE1.CFG) \"Y\" and show locals (line 5) "
          "\"CALLERS.BBS\" look swapped: line 4 names the bulletin, line 5 is Y or N"}},
        {"swapped, with a directory and a lower-case answer",
         [](Lines& c) {
             c[3] = "n";
             c[4] = "BULLETIN\\CALLERS";
         },
         {"warning: display file (line 4 of NODE1.CFG) \"n\" and show locals (line 5) "
          "\"BULLETIN\\CALLERS\" look swapped: line 4 names the bulletin, line 5 is Y or N"}},
        {"swapped, with blanks around the answer",
         [](Lines& c) {
             // Blanks on both sides do not hide the answer. The warning quotes the value with the
             // blanks before it kept and those after it dropped, so "  N  " becomes "  N".
             c[3] = "  N  ";
             c[4] = "CALLERS.BBS";
         },
         {"warning: display file (line 4 of NODE1.CFG) \"  N\" and show locals (line 5) "
          "\"CALLERS.BBS\" look swapped: line 4 names the bulletin, line 5 is Y or N"}},
        {"an answer on line 4 and no path on line 5",
         [](Lines& c) {
             c[3] = "N";
             c[4] = "maybe";
         },
         {unclear + "\"maybe\" is not exactly Y or N; a run takes it as N"}},
        {"a BBS name with a character that has no glyph",
         [](Lines& c) { c[1] = "Caf\xC3\xA9 \xE2\x82\xAC BBS"; },
         {"warning: BBS name (line 2 of NODE1.CFG): U+20AC has no glyph in code page 437: "
          "a run shows it as \"?\", the name's other characters as their code page 437 bytes"}},
        {"a SysOp name with an emoji",
         [](Lines& c) { c[2] = "Sam \xF0\x9F\x98\x80"; },
         {"warning: SysOp name (line 3 of NODE1.CFG): U+1F600 has no glyph in code page 437: "
          "a run shows it as \"?\", the name's other characters as their code page 437 bytes"}},
        {"a name whose only glyph is a control byte's",
         [](Lines& c) { c[1] = "I \xE2\x99\xA5 BBS"; },
         {"warning: BBS name (line 2 of NODE1.CFG): U+2665 has no glyph in code page 437: "
          "a run shows it as \"?\", the name's other characters as their code page 437 bytes"}},
        {"a name in UTF-8 that converts", [](Lines& c) { c[1] = "Caf\xC3\xA9 BBS"; }, {}},
        {"a name in code page 437", [](Lines& c) { c[2] = "Caf\x82 Sam \xE2"; }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh directory for each case, so no bulletin written by an earlier run can add to the
        // report.
        TempDir dir;
        Lines config = configFor();
        c.change(config);
        dir.write("NODE1.CFG", crlf(config));
        dir.write("NODE1.LOG", todaysLog());
        const RunResult check = runProgram(dir, {"--check", "NODE1.CFG"});
        EXPECT_EQ(warningsIn(check.out), c.warnings) << check.out;
        EXPECT_EQ(check.status, 0) << check.out;
        EXPECT_EQ(textLines(check.out).back(), "everything is in place");
        // The run follows the check in the same directory, so this also shows that the check left
        // everything fit for a run. It must come second, as it writes the bulletin.
        EXPECT_EQ(runProgram(dir, {"NODE1.CFG"}).status, 0) << "the run goes on as the check said";
    }
}

// The expected texts below spell out 4101 and 4102 as digits, so a change to either number must be
// made there too.
constexpr uid_t runner = 4101;
constexpr uid_t otherUser = 4102;
// The group of the staged files and of the runner alike. For a file the runner does not own, the
// group digit of its mode therefore decides: 0664 lets the runner write, 0644 only read.
constexpr gid_t bbsGroup = 4100;

// The program run as `runner` in the BBS's group, as the shared-directory tests run it.
RunResult runAs(const std::filesystem::path& dir, const std::string& program, const Lines& args) {
    // Root's supplementary groups are cleared because they could grant access that the runner
    // should not have. The "--" ends setpriv's own options; what follows is the program and its
    // arguments.
    Lines words{"--reuid=" + std::to_string(runner), "--regid=" + std::to_string(bbsGroup),
                "--clear-groups", "--", program};
    words.insert(words.end(), args.begin(), args.end());
    // setpriv replaces itself with the program, so the status returned is the program's own.
    return Child(dir, words, {.program = "/usr/bin/setpriv"}).wait();
}

void give(const std::filesystem::path& file, uid_t uid, mode_t mode) {
    // The owner is set before the mode because chown may clear a file's set-ID bits. A failed
    // ASSERT leaves only this function: the test is marked failed, but the caller goes on.
    ASSERT_EQ(chown(file.c_str(), uid, bbsGroup), 0) << file;
    ASSERT_EQ(chmod(file.c_str(), mode), 0) << file;
}

// A file of a few bytes, made for the user and with the mode given.
void make(const std::filesystem::path& file, uid_t uid, mode_t mode) {
    // The stream is a temporary that closes at the end of this statement, so the bytes are in the
    // file before its owner and mode change.
    std::ofstream(file) << "old\r\n";
    give(file, uid, mode);
}

// Another user's bulletin, scan file or temporary, as a SysOp who is not root meets them in a
// directory shared through the BBS's group (2775) or open to all with the sticky bit (1777).
TEST(CheckWarnings, FilesOfAnotherUser) {
    // Giving files away with chown and starting a program under another uid both need root.
    if (geteuid() != 0) GTEST_SKIP() << "only root can act as the other users";
    if (access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "no setpriv";
    if (getpwuid(runner) != nullptr || getpwuid(otherUser) != nullptr)
        GTEST_SKIP() << "the words are checked for users without passwd entries";
    const struct {
        const char* what;
        mode_t directoryMode;
        std::function<void(const std::filesystem::path&)> stage;
        int status;  // the check's and the run's, as without the warnings
        // The warnings and the failing lines, in the directory given.
        std::function<Lines(const std::string&)> told;
    } cases[] = {
        {"the runner's own bulletin", 02775,
         [](const std::filesystem::path& d) { make(d / "CALLERS.BBS", runner, 0644); }, 0,
         [](const std::string&) { return Lines{}; }},
        {"root's bulletin that the group may write", 02775,
         [](const std::filesystem::path& d) { make(d / "CALLERS.BBS", 0, 0664); }, 0,
         [](const std::string& d) {
             // The run succeeds, so this is only a warning: afterwards the bulletin belongs to the
             // runner and no longer to root.
             return Lines{
                 "warning: display file CALLERS.BBS (line 4 of NODE1.CFG): CALLERS.BBS "
                 "belongs to root, and a run as uid 4101 makes the new one its own: give "
                 "it to uid 4101 (chown 4101 " +
                 d + "/CALLERS.BBS) or run as its owner"};
         }},
        {"root's bulletin that only root may write", 02775,
         [](const std::filesystem::path& d) { make(d / "CALLERS.BBS", 0, 0644); }, 75,
         [](const std::string& d) {
             // The directory would let the runner replace the file, but the file's own mode, 0644,
             // gives the group no write access, and that ends the run with 75.
             return Lines{
                 "display file CALLERS.BBS (line 4 of NODE1.CFG): CALLERS.BBS belongs to "
                 "root and may not be written by uid 4101: give it to uid 4101 (chown "
                 "4101 " +
                 d + "/CALLERS.BBS) or run as its owner (error 75)"};
         }},
        {"another user's bulletin that the runner may write, in a sticky directory", 01777,
         [](const std::filesystem::path& d) { make(d / "CALLERS.BBS", otherUser, 0666); }, 75,
         [](const std::string& d) {
             // Mode 0666 lets the runner write the file itself. In a sticky directory, though,
             // only the owner of the file or of the directory, or root, may rename or remove it,
             // and the runner is none of these.
             return Lines{
                 "display file CALLERS.BBS (line 4 of NODE1.CFG): CALLERS.BBS belongs to "
                 "uid 4102 and may not be written by uid 4101: give it to uid 4101 (chown "
                 "4101 " +
                 d + "/CALLERS.BBS) or run as its owner (error 75)"};
         }},
        {"another user's scan file in a sticky directory", 01777,
         [](const std::filesystem::path& d) { make(d / "ACTSCAN.DAT", otherUser, 0644); }, 75,
         [](const std::string& d) {
             // Told once, in the words of the run's failure line.
             return Lines{"scan file ACTSCAN.DAT in " + d +
                          ": ACTSCAN.DAT was left by a run as uid 4102: remove it as uid 4102 "
                          "(rm " +
                          d + "/ACTSCAN.DAT) (error 75)"};
         }},
        // A directory under the scan file's name: only under its own name does it stop the run.
        {"a directory actscan.dat", 02775,
         [](const std::filesystem::path& d) {
             std::filesystem::create_directory(d / "actscan.dat");
             give(d / "actscan.dat", runner, 0755);
         },
         0, [](const std::string&) { return Lines{}; }},
        {"a directory ACTSCAN.DAT", 02775,
         [](const std::filesystem::path& d) {
             std::filesystem::create_directory(d / "ACTSCAN.DAT");
             // The runner owns it, so what stops the run is that it is a directory, not whose it
             // is.
             give(d / "ACTSCAN.DAT", runner, 0755);
         },
         75,
         [](const std::string& d) {
             return Lines{"scan file ACTSCAN.DAT in " + d + ": is a directory (error 75)"};
         }},
        // The run makes ACTSCAN.DAT beside it and leaves it in place.
        {"another user's scan file in another letter case in a sticky directory", 01777,
         [](const std::filesystem::path& d) { make(d / "actscan.dat", otherUser, 0644); }, 0,
         [](const std::string& d) {
             return Lines{"warning: scan file ACTSCAN.DAT in " + d +
                          ": actscan.dat was left by a run as uid 4102: remove it as uid 4102 "
                          "(rm " +
                          d + "/actscan.dat)"};
         }},
        {"another user's scan file that the run removes", 02775,
         [](const std::filesystem::path& d) { make(d / "actscan.dat", otherUser, 0644); }, 0,
         [](const std::string&) { return Lines{}; }},
        {"a temporary of a run as root beside the bulletin", 02775,
         [](const std::filesystem::path& d) {
             // Two temporaries of the same pattern are staged, but only root's is expected in the
             // report; the runner's own goes untold.
             make(d / ".CALLERS.BBS.Ab12Cd", 0, 0600);
             make(d / ".CALLERS.BBS.mine00", runner, 0600);
         },
         0,
         [](const std::string& d) {
             return Lines{
                 "warning: display file CALLERS.BBS (line 4 of NODE1.CFG): "
                 ".CALLERS.BBS.Ab12Cd was left by a run as root: remove it as root (rm " +
                 d + "/.CALLERS.BBS.Ab12Cd)"};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir world;
        // The runner must be able to pass through this directory to reach the program and the
        // node.
        std::filesystem::permissions(world.path, std::filesystem::perms(0755));
        const std::string program = world.file("daytally");
        // A copy, since the built program may lie where the runner has no access.
        std::filesystem::copy_file(DAYTALLY_BIN, program);
        give(program, 0, 0755);
        const std::filesystem::path node = world.path / "node";
        std::filesystem::create_directory(node);
        // Root owns the node's directory, so in the sticky cases the runner has no owner's right
        // to other users' files. Setting the mode after the creation keeps the umask out of it.
        give(node, 0, c.directoryMode);
        world.write("node/NODE1.CFG", crlf(configFor()));
        world.write("node/NODE1.LOG", todaysLog());
        // The runner can read the configuration and the log but not write them, and no case
        // expects a word about that.
        give(node / "NODE1.CFG", 0, 0644);
        give(node / "NODE1.LOG", 0, 0644);
        c.stage(node);
        // The check must come before the run, which may remove or replace the very files that were
        // staged.
        const RunResult check = runAs(node, program, {"--check", "NODE1.CFG"});
        EXPECT_EQ(toldIn(check.out), c.told(node.string())) << check.out;
        EXPECT_EQ(check.status, c.status) << check.out;
        // The closing line must agree with the exit status: 0 gives "everything is in place", 75
        // gives "the run would end with error 75".
        EXPECT_EQ(textLines(check.out).back(),
                  c.status == 0 ? "everything is in place"
                                : "the run would end with error " + std::to_string(c.status));
        EXPECT_EQ(runAs(node, program, {"NODE1.CFG"}).status, c.status)
            << "the run ends as the check said";
    }
}

}  // namespace
}  // namespace daytally::testing
