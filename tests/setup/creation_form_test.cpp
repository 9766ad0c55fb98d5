/*
 * Feeds scripted keys to the .CFG creation form and checks the simulated screen, the bell, the
 * error codes and the files that result. Most tests use a fixture that makes a fresh temporary
 * directory current, because the form resolves what is typed against the current directory. A
 * script that answers the last question with N, or accepts the N on offer, lets the form write its
 * file and return. A script that stops earlier ends in a RunError, which leaves the screen as it
 * stood at the last key, ready for layout checks. The last two tests do without the fixture: one
 * needs a mirror on its console, the other starts the real program.
 */
#include "setup/creation_form.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "common/run_error.h"
#include "setup/typing.h"
#include "support/e2e.h"

namespace daytally {
namespace {

using testing::Keys;
using testing::shown;
using testing::TempDir;
using testing::typing;
using testing::typingUtf8;
using testing::operator+;

const Keys enter{key::enter};
const Keys escape{key::escape};

// The seven answers of one pass, each typed into its field and ended with Enter.
Keys pass(const std::vector<std::string>& answers) {
    Keys keys;
    // An empty answer adds just the Enter, which accepts what the field offers. Fewer than seven
    // answers are allowed too: six leave the form waiting in "Make Changes?".
    for (const auto& answer : answers)
        keys = keys + typing(answer) + enter;
    return keys;
}

// Must stay below `enter`: objects at namespace scope in one source file are initialized in order
// of definition, and pass() reads `enter` here.
const Keys sevenEnters = pass({"", "", "", "", "", "", ""});

// In field order: config file, activity log, BBS name, SysOp, output path, show locals, make
// changes. The first needs a directory `sub` to exist before the form writes. The last is empty,
// so it takes the N on offer and ends the form.
const std::vector<std::string> nodeAnswers = {
    "sub\\node1",
    "c:\\bbs\\activity.log",
    "The Omber BBS",
    "Jane Q. Sysop",
    "c:\\bbs\\today.bbs",
    "y",
    "",
};
// Answers two to six, one line each. The first answer only names the file and the seventh only
// decides whether to write, so neither appears here.
const std::string nodeFileBytes =
    "C:\\BBS\\ACTIVITY.LOG\r\nThe Omber BBS\r\nJane Q. Sysop\r\nC:\\BBS\\TODAY.BBS\r\nY\r\n";

// Runs the form in a fresh directory of its own.
class CreationForm : public ::testing::Test {
 protected:
    // The current directory belongs to the whole process, so the old one is kept and TearDown
    // returns to it. That happens before `dir` is destroyed, so the directory is no longer current
    // when it is removed.
    void SetUp() override {
        previous = std::filesystem::current_path();
        std::filesystem::current_path(dir.path);
    }
    void TearDown() override { std::filesystem::current_path(previous); }

    // Rewinds to the first key of the new script, so a test may run the form several times. The
    // console is the same one each time, and its screen still holds the previous run's last
    // picture when the next begins.
    void run(Keys script) {
        keys.keys = std::move(script);
        keys.next = 0;
        runCreationForm(console);
    }
    // Runs until the script runs out, mid-form.
    void runOutOfKeys(Keys script) {
        // Any other RunError code fails the test too, so a form that broke off for another reason
        // is not mistaken for one still waiting for a key.
        try {
            run(std::move(script));
            ADD_FAILURE() << "the form ended before the keys ran out";
        } catch (const RunError& failure) {
            EXPECT_EQ(failure.code, error::deviceUnavailable);
        }
    }
    // Zero stands for a form that returned normally. Exceptions other than RunError pass through
    // and fail the test.
    int failureCode(Keys script) {
        try {
            run(std::move(script));
        } catch (const RunError& failure) {
            return failure.code;
        }
        return 0;
    }
    const Screen& screen() const { return console.screen; }

    TempDir dir;
    std::filesystem::path previous;
    // Declared before `console`, which is built on it; members are initialized in order of
    // declaration.
    ScriptedKeys keys;
    Console console{keys};
};

// An empty first answer still yields a name, the bare extension. "Show locals?" left empty is
// written as an empty line, not as N.
TEST_F(CreationForm, SevenEntersWriteFiveEmptyLines) {
    run(sevenEnters);
    EXPECT_EQ(dir.names(), std::vector<std::string>{".CFG"});
    EXPECT_EQ(dir.read(".CFG"), "\r\n\r\n\r\n\r\n\r\n");
}

TEST_F(CreationForm, FileHoldsTheAnswersWithPathsUpperCased) {
    std::filesystem::create_directory(dir.file("sub"));
    run(pass(nodeAnswers));
    EXPECT_EQ(dir.read("sub/NODE1.CFG"), nodeFileBytes);
    // names() lists the top level only, so this shows that the file went into the existing
    // lower-case `sub` and that no `SUB` was made beside it.
    EXPECT_EQ(dir.names(), std::vector<std::string>{"sub"});
}

// Typed in a UTF-8 locale: the names take every character with a glyph in code page 437 and
// keep it in code page 437, the file's own code; the paths take what is typed and keep it in
// UTF-8, as the file system spells the names; the rest rings the bell.
TEST_F(CreationForm, AccentedLettersTypedInUtf8) {
    // Upper-casing leaves the accented letter in a path alone: "café.log" becomes "CAFé.LOG". In
    // the SysOp's name the euro and the stroked O are refused, so "Zoë €Øster" leaves "Zo\x89
    // ster". In the Y/N field the é is refused and the y after it still counts.
    const Keys keys = typingUtf8("node1") + enter + typingUtf8("caf\xC3\xA9.log") + enter +
                      typingUtf8("Caf\xC3\xA9 Ol\xC3\xA9 BBS") + enter +
                      typingUtf8("Zo\xC3\xAB \xE2\x82\xAC\xC3\x98ster") + enter +
                      typingUtf8("\xE2\x82\xACuro.bbs") + enter + typingUtf8("\xC3\xA9y") + enter +
                      enter;
    run(keys);
    EXPECT_EQ(dir.read("NODE1.CFG"),
              "CAF\xC3\xA9.LOG\r\nCaf\x82 Ol\x82 BBS\r\nZo\x89 ster\r\n\xE2\x82\xAC"
              "URO.BBS\r\nY\r\n");
    // One bell adds two tones, hence the division.
    EXPECT_EQ(console.tones.size() / 2, 3u) << "the euro and the O with a stroke in a name, the "
                                               "e in an answer";
}

// The field's width counts characters, not bytes, in a name and in a path alike.
TEST_F(CreationForm, WidthsCountCharacters) {
    Keys keys = typingUtf8("node1") + enter;
    // One more than the path field holds: the 57th é is refused with a bell, and the 56 kept take
    // 112 bytes. The BBS name below does the same with 46 characters in a field of 45, which makes
    // two bells in all.
    for (int i = 0; i < 57; ++i)
        keys = keys + typingUtf8("\xC3\xA9");
    keys = keys + enter;
    for (int i = 0; i < 46; ++i)
        keys = keys + typingUtf8("\xC3\xA9");
    keys = keys + enter + enter + enter + enter + enter;
    run(keys);
    std::string path;
    for (int i = 0; i < 56; ++i)
        path += "\xC3\xA9";
    EXPECT_EQ(dir.read("NODE1.CFG"), path + "\r\n" + std::string(45, '\x82') + "\r\n\r\n\r\n\r\n");
    EXPECT_EQ(console.tones.size() / 2, 2u);
}

// What a path shows of the characters it keeps in UTF-8: their glyphs, "?" for one without.
TEST_F(CreationForm, PathsShowTheirGlyphs) {
    // The é and the euro are two and three bytes long but take one cell each, so the five columns
    // from 24 hold the whole answer.
    runOutOfKeys(typingUtf8("n") + enter + typingUtf8("caf\xC3\xA9\xE2\x82\xAC") + enter);
    EXPECT_EQ(shown(screen(), 4, 24, 5), "CAF\x82?");
}

TEST_F(CreationForm, FirstPassLayout) {
    runOutOfKeys(pass({"", "", "", "", "", ""}));
    EXPECT_EQ(shown(screen(), 1, 1, 80),
              "Enter path\\filename for this .CFG file you are creating.  DO NOT add the        ");
    EXPECT_EQ(shown(screen(), 2, 1, 51), "extension .CFG!  It is automatically added for you!");
    const struct {
        int row;
        const char* prompt;
    } prompts[] = {
        {3, "Path\\Name .CFG file...:"},  {4, "Activity Log Path\\file:"},
        {5, "BBS Name..............:"},   {6, "SysOp's Full Name.....:"},
        {7, "Output Path\\filename..:"},  {8, "Show locals? (Y/N)....:"},
        {10, "Make Changes? (Y/N)....:"},
    };
    for (const auto& p : prompts) {
        // Cut to the prompt's own length because the lengths differ: those on rows 3 to 8 have 23
        // characters and their fields start in column 24, while "Make Changes? (Y/N)....:" has 24
        // and its field starts in column 25.
        EXPECT_EQ(shown(screen(), p.row, 1, 24).substr(0, std::strlen(p.prompt)), p.prompt);
        EXPECT_EQ(screen().at(p.row, 1), (Cell{static_cast<unsigned char>(p.prompt[0]), 14, 1}));
    }
    EXPECT_EQ(shown(screen(), 9, 1, 80), std::string(80, ' '));
    // The blank after the N shows that the field is one cell wide.
    EXPECT_EQ(shown(screen(), 10, 25, 2), "N ");
    EXPECT_EQ(screen().at(10, 25), (Cell{'N', 15, 5}));
    EXPECT_EQ(shown(screen(), 25, 76, 3), "OVR");
    EXPECT_EQ(screen().cursorRow(), 10);
    EXPECT_EQ(screen().cursorColumn(), 25);
}

TEST_F(CreationForm, FieldsOpenInTheirColoursAndWidths) {
    const struct {
        int row;
        int width;
        int background;
        int fieldsBefore;
    } fields[] = {
        {3, 56, 5, 0}, {4, 56, 4, 1}, {5, 45, 4, 2}, {6, 45, 4, 3}, {7, 56, 4, 4}, {8, 1, 4, 5},
    };
    for (const auto& f : fields) {
        // Parentheses, not braces, choose the constructor that repeats one key: three Enters
        // finish rows 3 to 5 and leave row 6 open. The keys then run out, which is the RunError
        // expected below.
        ScriptedKeys script(Keys(static_cast<std::size_t>(f.fieldsBefore), key::enter));
        Console fresh(script);
        EXPECT_THROW(runCreationForm(fresh), RunError);
        const Screen& s = fresh.screen;
        // Looks at 57 columns, one more than the widest field, so the end of each field is seen: a
        // width of 45 must give 45 underscores and 12 blanks.
        EXPECT_EQ(shown(s, f.row, 24, 57),
                  std::string(f.width, '_') + std::string(57 - f.width, ' '))
            << "row " << f.row;
        EXPECT_EQ(s.at(f.row, 24), (Cell{'_', 15, static_cast<std::uint8_t>(f.background)}));
        EXPECT_EQ(s.at(f.row, 24 + f.width), (Cell{' ', 14, 1}));
        EXPECT_EQ(s.cursorColumn(), 24);
    }
}

TEST_F(CreationForm, FinishedFieldsAreRedrawnInYellowOnBlue) {
    runOutOfKeys(pass({"x", "x", "x", "x", "x", "x"}));
    for (const int row : {3, 4, 5, 6, 7, 8}) {
        // Only the two names keep their case. The one-letter answer on row 8 is upper-cased like
        // the paths, and an x is accepted there.
        EXPECT_EQ(screen().at(row, 24),
                  (Cell{static_cast<unsigned char>(row == 5 || row == 6 ? 'x' : 'X'), 14, 1}));
        EXPECT_EQ(screen().at(row, 25), (Cell{' ', 14, 1}));
    }
}

TEST_F(CreationForm, ChangesShowTheFormAgainWithTheEarlierAnswers) {
    // The q shows that an answer other than N need not be Y to bring the form back.
    for (const char* answer : {"y", "Y", "q"}) {
        std::vector<std::string> answers = nodeAnswers;
        answers[6] = answer;
        runOutOfKeys(pass(answers) + pass({"", "", "", "", "", ""}));
        EXPECT_EQ(shown(screen(), 1, 1, 10), "Enter path");
        // The blank after the answer shows that the field was finished and redrawn; an open field
        // would show an underscore there.
        EXPECT_EQ(shown(screen(), 3, 24, 10), "SUB\\NODE1 ");
        EXPECT_EQ(shown(screen(), 4, 24, 20), "C:\\BBS\\ACTIVITY.LOG ");
        EXPECT_EQ(shown(screen(), 5, 24, 14), "The Omber BBS ");
        EXPECT_EQ(shown(screen(), 6, 24, 14), "Jane Q. Sysop ");
        EXPECT_EQ(shown(screen(), 7, 24, 17), "C:\\BBS\\TODAY.BBS ");
        EXPECT_EQ(shown(screen(), 8, 24, 1), "Y");
        EXPECT_EQ(shown(screen(), 10, 25, 1), "N") << "N is offered again";
        EXPECT_TRUE(dir.names().empty()) << "nothing is written before the answer N";
    }
}

TEST_F(CreationForm, SecondPassAcceptsTheEarlierAnswers) {
    std::filesystem::create_directory(dir.file("sub"));
    std::vector<std::string> answers = nodeAnswers;
    answers[6] = "y";
    run(pass(answers) + sevenEnters);
    EXPECT_EQ(dir.read("sub/NODE1.CFG"), nodeFileBytes);
}

TEST_F(CreationForm, EscInTheLastFieldShowsTheFormAgain) {
    std::filesystem::create_directory(dir.file("sub"));
    // Six answers with Enter, then Esc in place of the seventh. Esc counts as a wish for changes
    // although the field offered N.
    const Keys firstPass = pass({nodeAnswers.begin(), nodeAnswers.begin() + 6}) + escape;
    runOutOfKeys(firstPass);
    EXPECT_EQ(shown(screen(), 3, 24, 10), "SUB\\NODE1_");
    EXPECT_EQ(screen().cursorRow(), 3) << "the first field of a new pass is open";

    run(firstPass + sevenEnters);
    EXPECT_EQ(dir.read("sub/NODE1.CFG"), nodeFileBytes);
}

TEST_F(CreationForm, EscEmptiesAFieldForTheFileAndTheNextPass) {
    // Esc also ends the field, so the five answers that follow belong to fields three to seven.
    // The closing Y asks for a second pass, where plain Enters accept what is offered; a log path
    // that had survived Esc would turn up as the file's first line.
    run(typing("node2") + enter + typing("c:\\log") + escape + pass({"", "", "", "y", "Y"}) +
        sevenEnters);
    EXPECT_EQ(dir.read("NODE2.CFG"), "\r\n\r\n\r\n\r\nY\r\n");
}

TEST_F(CreationForm, LowerCaseNWritesTheFile) {
    run(pass({"node3", "", "", "", "", "", "n"}));
    EXPECT_TRUE(dir.exists("NODE3.CFG"));
}

TEST_F(CreationForm, ClosingScreen) {
    run(pass({"node1", "", "", "", "", "", ""}));
    const std::string expected[] = {
        "Config file NODE1.CFG created.  Run Daytally as follows:",
        "daytally NODE1.CFG <Enter>",
        "",
        "Create additional .CFG files for other nodes.  Use a different name",
        "for each .CFG file for those nodes (i.e., NODE1.CFG, NODE2.CFG, etc).",
    };
    for (int row = 1; row <= 5; ++row) {
        const std::string& line = expected[row - 1];
        // Padded to the full 80 columns, so remains of the form to the right of the text would
        // fail the test.
        EXPECT_EQ(shown(screen(), row, 1, 80), line + std::string(80 - line.size(), ' '));
    }
    EXPECT_EQ(shown(screen(), 25, 76, 3), "   ") << "the screen was cleared";
    EXPECT_EQ(screen().at(6, 1), (Cell{' ', 14, 1}));
    EXPECT_EQ(screen().cursorRow(), 6);
}

// The first field names the file as DOS would: no trailing blanks, and one ".CFG" only.
TEST_F(CreationForm, FileNameFromTheFirstField) {
    const Keys right{key::right};
    // Trailing blanks go first, then one ".CFG" in either case, and then ".CFG" is added.
    // "node3.cfg" with two blanks thus gives NODE3.CFG, and "node3.cfg.cfg" loses one extension
    // and gets it back.
    const struct {
        const char* what;
        Keys keys;
        std::string written;
    } cases[] = {
        {"plain name", typing("node7"), "NODE7.CFG"},
        {"extension typed in lower case", typing("node7.cfg"), "NODE7.CFG"},
        {"extension typed in capitals", typing("NODE7.CFG"), "NODE7.CFG"},
        {"trailing blanks typed", typing("node3   "), "NODE3.CFG"},
        {"blank left by Right past the end", typing("node3") + right, "NODE3.CFG"},
        {"extension and trailing blanks", typing("node3.cfg") + right + right, "NODE3.CFG"},
        {"a blank inside the name stays", typing("node 3"), "NODE 3.CFG"},
        {"another extension gets .CFG", typing("node3.cf"), "NODE3.CF.CFG"},
        {"no dot, no extension", typing("node3cfg"), "NODE3CFG.CFG"},
        {"a doubled extension as typed", typing("node3.cfg.cfg"), "NODE3.CFG.CFG"},
        {"only blanks", typing("  "), ".CFG"},
    };
    for (const auto& c : cases) {
        run(c.keys + enter + pass({"a", "", "", "", "", ""}));
        EXPECT_EQ(dir.names(), std::vector<std::string>{c.written}) << c.what;
        EXPECT_EQ(dir.read(c.written), "A\r\n\r\n\r\n\r\n\r\n") << c.what;
        const std::string first = "Config file " + c.written + " created.";
        const std::string second = "daytally " + c.written + " <Enter>";
        EXPECT_EQ(shown(screen(), 1, 1, first.size()), first) << c.what;
        EXPECT_EQ(shown(screen(), 2, 1, second.size() + 1), second + " ") << c.what;
        // Each case expects its own file to be the only one in the directory.
        std::filesystem::remove(dir.file(c.written));
    }
}

TEST_F(CreationForm, LongNameContinuesOnTheNextRow) {
    const std::string name(50, 'N');
    run(pass({name, "", "", "", "", "", ""}));
    // 12 + 50 + 4 + 35 = 101 characters, so 80 fill the first row, 21 go to the second, and the
    // command line moves down to row 3.
    const std::string first = "Config file " + name + ".CFG created.  Run Daytally as follows:";
    EXPECT_EQ(shown(screen(), 1, 1, 80), first.substr(0, 80));
    EXPECT_EQ(shown(screen(), 2, 1, first.size() - 80), first.substr(80));
    EXPECT_EQ(shown(screen(), 3, 1, 9), "daytally ");
}

TEST_F(CreationForm, ReplacesAnExistingFileAndLeavesNothingElse) {
    dir.write("NODE1.CFG", "old contents that are longer than the new ones\r\n");
    // Differs from the 0644 that a new file would get under the common umask, so a replacement
    // that lost the old mode would be noticed.
    chmod(dir.file("NODE1.CFG").c_str(), 0640);
    run(pass({"node1", "a", "", "", "", "", ""}));
    EXPECT_EQ(dir.read("NODE1.CFG"), "A\r\n\r\n\r\n\r\n\r\n");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"NODE1.CFG"});
    struct stat info {};
    ASSERT_EQ(stat(dir.file("NODE1.CFG").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u) << "the replaced file keeps its permissions";
}

// A file the process may not write is not replaced (root goes by the mode bits, as for the
// bulletin): the run ends with 75 and the file stays as it was.
TEST_F(CreationForm, NeverReplacesAReadOnlyFile) {
    const struct {
        mode_t mode;
        int code;
    } cases[] = {{0444, error::accessDenied}, {0400, error::accessDenied}, {0644, 0}, {0200, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        const std::string old = "old contents\r\n";
        dir.write("NODE1.CFG", old);
        ASSERT_EQ(chmod(dir.file("NODE1.CFG").c_str(), c.mode), 0);
        EXPECT_EQ(failureCode(pass({"node1", "a", "", "", "", "", ""})), c.code);
        // Lets the test read the file after mode 0200 and lets the next round overwrite it after
        // mode 0444.
        chmod(dir.file("NODE1.CFG").c_str(), 0600);
        EXPECT_EQ(dir.read("NODE1.CFG"), c.code == 0 ? "A\r\n\r\n\r\n\r\n\r\n" : old);
        EXPECT_EQ(dir.names(), std::vector<std::string>{"NODE1.CFG"});
    }
}

TEST_F(CreationForm, NewFileGetsTheUsualPermissions) {
    // The umask is set for the whole process, so it is fixed here to make the result predictable,
    // 0666 without 022 being 0644, and put back right after the run.
    const mode_t previousMask = umask(022);
    run(pass({"node1", "", "", "", "", "", ""}));
    umask(previousMask);
    struct stat info {};
    ASSERT_EQ(stat(dir.file("NODE1.CFG").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST_F(CreationForm, DirectoriesAndFileMatchedRegardlessOfCase) {
    std::filesystem::create_directories(dir.file("Bbs/Nodes"));
    dir.write("Bbs/Nodes/node1.cfg", "old\r\n");
    // Becomes BBS\NODES\NODE1 when typed, yet the existing spelling wins at each step of the path,
    // and the old file is replaced under its own name.
    run(pass({"bbs\\nodes\\node1", "", "", "", "", "", ""}));
    EXPECT_EQ(dir.read("Bbs/Nodes/node1.cfg"), "\r\n\r\n\r\n\r\n\r\n");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"Bbs"});
    EXPECT_FALSE(dir.exists("Bbs/Nodes/NODE1.CFG"));
}

TEST_F(CreationForm, SymbolicLinkKeepsPointingAtTheNewContents) {
    dir.write("real.cfg", "old\r\n");
    // The target is relative, so it resolves beside the link, inside the temporary directory.
    // Replacing the link itself would leave "old" in real.cfg.
    std::filesystem::create_symlink("real.cfg", dir.file("NODE1.CFG"));
    run(pass({"node1", "", "", "", "", "", ""}));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("NODE1.CFG")));
    EXPECT_EQ(dir.read("real.cfg"), "\r\n\r\n\r\n\r\n\r\n");
}

TEST_F(CreationForm, FailuresLeaveNothingBehind) {
    std::filesystem::create_directory(dir.file("NODE9.CFG"));
    const struct {
        const char* name;
        int code;
    } cases[] = {
        {"missing\\node1", error::pathNotFound},
        {"node9", error::accessDenied},  // a directory stands where the file would go
    };
    for (const auto& c : cases) {
        EXPECT_EQ(failureCode(pass({c.name, "", "", "", "", "", ""})), c.code) << c.name;
        EXPECT_EQ(dir.names(), std::vector<std::string>{"NODE9.CFG"}) << c.name;
        EXPECT_NE(shown(screen(), 1, 1, 6), "Config") << "no closing screen after a failure";
        EXPECT_EQ(screen().foreground(), 14) << "the report comes in yellow on blue";
        EXPECT_EQ(screen().background(), 1);
    }
}

// A mirror that only notes whether the whole screen is required, and keys that note it at
// every key the form reads.
struct WholeScreenMirror : Mirror {
    void paint(const Screen&, bool) override {}
    void requireWholeScreen(bool value) override { required = value; }
    void bell() override {}
    bool required = false;
};

struct NotingKeys : ScriptedKeys {
    NotingKeys(Keys script, const WholeScreenMirror& mirror)
        : ScriptedKeys(std::move(script)), mirror(mirror) {}
    std::string readKey() override {
        // Noted before the key is fetched, so the read that finds the script empty and throws is
        // counted as well. Once false, it stays false.
        requiredAtEveryKey = requiredAtEveryKey && mirror.required;
        return ScriptedKeys::readKey();
    }
    const WholeScreenMirror& mirror;
    bool requiredAtEveryKey = true;
};

// The form is typed into, so it needs the whole screen while it runs, and only then.
TEST(CreationFormScreen, WholeScreenRequiredWhileTheFormRuns) {
    const TempDir dir;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path);
    std::filesystem::create_directory(dir.file("NODE9.CFG"));
    const struct {
        const char* ending;
        Keys keys;
        int code;
    } cases[] = {
        {"done", pass({"node1", "", "", "", "", "", ""}), 0},
        {"the file cannot be written", pass({"node9", "", "", "", "", "", ""}),
         error::accessDenied},
        {"the keyboard is gone", typing("node1"), error::deviceUnavailable},
    };
    for (const auto& c : cases) {
        // A new mirror for each case, so `required` starts out false and a value left by the case
        // before cannot pass for this one's. It is declared before the keys and the console, which
        // both refer to it.
        WholeScreenMirror mirror;
        NotingKeys keys(c.keys, mirror);
        Console console(keys, &mirror);
        int code = 0;
        try {
            runCreationForm(console);
        } catch (const RunError& failure) {
            code = failure.code;
        }
        EXPECT_EQ(code, c.code) << c.ending;
        EXPECT_TRUE(keys.requiredAtEveryKey) << c.ending;
        // Holds for the two endings by exception as well: the request must be withdrawn while the
        // error leaves the form.
        EXPECT_FALSE(mirror.required) << c.ending << ": released when the form ends";
    }
    std::filesystem::current_path(previous);
}

TEST(CreationFormProgram, WithoutATerminalEndsWithError68) {
    const TempDir dir;
    // The switch is accepted in either case and with blanks before it.
    for (const char* argument : {"/C", "/c", "  /c"}) {
        const auto result = testing::runProgram(dir, {argument});
        EXPECT_EQ(result.status, 68) << argument;
        // `err` comes without a closing line that starts with "daytally: ", which the helper moves
        // to `detail`, so the message must stand in the rest of standard error.
        EXPECT_NE(result.err.find("DEVICE NOT AVAILABLE!"), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_TRUE(dir.names().empty());
    }
}

}  // namespace
}  // namespace daytally
