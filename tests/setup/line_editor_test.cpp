/*
 * Drives the line editor with scripted keys and checks its result, the cells it draws, the cursor
 * and the beeps. Most key behaviour sits in a table whose rows run through one parameterised test;
 * the tests after it cover tones, colours, cursor handling and the insert mode. The result is read
 * from the editor's state and not from the text passed in, which the editor merely cuts to the
 * field width. That state also carries the insert mode from one call to the next. A script without
 * a closing Enter or Esc makes the editor throw at the next read, which leaves the field open for
 * inspection.
 */
#include "setup/line_editor.h"

#include <gtest/gtest.h>

#include "common/run_error.h"
#include "setup/typing.h"

namespace daytally {
namespace {

using testing::Keys;
using testing::shown;
using testing::typing;
using testing::operator+;

const std::string shortPrompt = "Prompt:";  // 7 characters: the field starts at column 8
const std::string longPrompt = "Path\\Name .CFG file...:";  // 23 characters
constexpr int promptRow = 3;
// Holds for shortPrompt at column 1. With longPrompt the field starts at 1 + 23 = 24.
constexpr int fieldColumn = 8;

// A console with scripted keys and the editor's state, in the form's colours.
struct Editing {
    explicit Editing(Keys script = {}) : keys(std::move(script)) {
        // The editor draws the prompt and the finished field in these colours. The screen is set
        // to the same pair before it is cleared, so untouched cells compare equal to restored
        // ones.
        state.normalForeground = 14;
        state.normalBackground = 1;
        console.screen.setColours(14, 1);
        console.screen.clearScreen();
    }
    // Edits on row 3 from column 1 in white on red, finished in the normal colours.
    void edit(std::string_view prompt, int width, std::string& text, bool upperCase = false) {
        // The options left out here keep their defaults. One of them is restoreColours, which a
        // later test switches off.
        lineEditor(console, state,
                   {.row = promptRow,
                    .column = 1,
                    .width = width,
                    .foreground = 15,
                    .background = 4,
                    .prompt = prompt,
                    .upperCase = upperCase},
                   text);
    }
    // One beep is a pair of tones, so half the number of tones is the number of beeps.
    std::size_t beeps() const { return console.tones.size() / 2; }

    // Declared before the console that reads from it, since members are built in this order.
    ScriptedKeys keys;
    Console console{keys};
    EditorState state;
};

struct EditCase {
    const char* name;
    std::string prompt;
    // The width asked for. The editor lowers it when the field would reach column 80.
    int width;
    std::string initial;
    bool insertMode;
    bool upperCase;
    // An empty list stops the editor at its first read, which shows the field just as it opens.
    Keys keys;
    // When the keys end the editing: its result. Otherwise the script runs out mid-edit and
    // `cursor` is the cursor's column at that moment.
    std::string result;
    // Columns count from 1, so 0 is free to mark a case whose keys do end the editing.
    int cursor;
    // Compared over its own length. A blank at the end of a full-width text therefore checks the
    // column behind the field too: "_____ " covers five field columns and the one after them.
    std::string field;  // the screen from the field's first column on
    std::size_t beeps;
};

// GoogleTest finds this function by its name and prints the case with it, instead of the raw bytes
// of the struct.
void PrintTo(const EditCase& c, std::ostream* out) {
    *out << c.name;
}

const Keys enter{key::enter};
const Keys escape{key::escape};
const Keys home{key::home};
const Keys end{key::end};
const Keys left{key::left};
const Keys right{key::right};
const Keys del{key::del};
const Keys insert{key::insert};
const Keys ctrlEnd{key::ctrlEnd};
const Keys backspace{key::backspace};

// Width 65 from column 24 would end at column 88, so it is lowered to 56, which ends at 79.
// Backspace drops the last character and moves the cursor one left: in the case "insert mode:
// Backspace makes room", End stands on the "e" of a full "abcde", "x" beeps, Backspace leaves
// "abcd" with the cursor on "d", and "z" goes in front of it to give "abczd". In overwrite mode a
// full text does not block typing; it beeps when the cursor stands behind the field.
const EditCase editCases[] = {
    {"field lowered to 56 columns from column 24",
     longPrompt,
     65,
     "",
     false,
     false,
     {},
     "",
     24,
     std::string(56, '_') + " ",
     0},
    {"typing stops at the lowered width", longPrompt, 65, "", false, false,
     typing(std::string(57, 'a')) + enter, std::string(56, 'a'), 0, std::string(56, 'a') + " ", 1},
    {"insert mode stops at the lowered width", longPrompt, 65, "", true, false,
     typing(std::string(58, 'b')) + enter, std::string(56, 'b'), 0, std::string(56, 'b') + " ", 2},
    {"empty text shows underscores, cursor on the first",
     shortPrompt,
     5,
     "",
     false,
     false,
     {},
     "",
     8,
     "_____ ",
     0},
    {"initial text shown over the underscores",
     shortPrompt,
     5,
     "ab",
     false,
     false,
     {},
     "",
     8,
     "ab___",
     0},
    {"initial text with a leading blank is not shown",
     shortPrompt,
     5,
     " ab",
     false,
     false,
     {},
     "",
     8,
     "_____",
     0},
    {"a redraw shows the leading blank text", shortPrompt, 5, " ab", false, false, end + del, "",
     11, " ab__", 0},
    {"finishing shows the leading blank text", shortPrompt, 5, " ab", false, false, enter, " ab", 0,
     " ab  ", 0},
    {"initial text cut to the width", shortPrompt, 5, "abcdefgh", false, false, enter, "abcde", 0,
     "abcde ", 0},
    {"empty key texts are waited through", shortPrompt, 5, "", false, false,
     Keys{"", "a", "", ""} + enter, "a", 0, "a    ", 0},
    {"overwrite on the last column leaves the cursor behind the field", shortPrompt, 5, "abcde",
     false, false, end + typing("x"), "", 13, "abcdx", 0},
    {"overwrite behind the field beeps", shortPrompt, 5, "abcde", false, false, end + typing("xy"),
     "", 13, "abcdx", 1},
    {"End behind a full field goes to the last character", shortPrompt, 5, "abcde", false, false,
     end + typing("xy") + end, "", 12, "abcdx", 1},
    {"overwrite result of a full field", shortPrompt, 5, "abcde", false, false,
     end + typing("xy") + enter, "abcdx", 0, "abcdx", 1},
    {"insert mode with a full text beeps", shortPrompt, 5, "abcde", true, false,
     typing("xy") + enter, "abcde", 0, "abcde", 2},
    {"insert mode: Delete makes room", shortPrompt, 5, "abcde", true, false,
     typing("x") + del + typing("z") + enter, "zbcde", 0, "zbcde", 1},
    {"insert mode: Backspace makes room", shortPrompt, 5, "abcde", true, false,
     end + typing("x") + backspace + typing("z") + enter, "abczd", 0, "abczd", 1},
    {"insert in front of the cursor", shortPrompt, 5, "ac", true, false,
     right + typing("b") + enter, "abc", 0, "abc  ", 0},
    {"width 1: the first key replaces and moves behind", shortPrompt, 1, "y", false, false,
     typing("n"), "", 9, "n", 0},
    {"width 1: the next key beeps", shortPrompt, 1, "y", false, false, typing("nx") + enter, "n", 0,
     "n", 1},
    {"Right past the end appends blanks", shortPrompt, 10, "ab", false, false,
     end + right + right + right, "", 13, "ab________", 0},
    {"blanks appended by Right stay in the result", shortPrompt, 10, "ab", false, false,
     end + right + right + right + enter, "ab   ", 0, "ab        ", 0},
    {"Right on the last column beeps", shortPrompt, 3, "abc", false, false,
     right + right + right + enter, "abc", 0, "abc", 1},
    {"Backspace at position 3 of 5 removes the last character", shortPrompt, 5, "abcde", false,
     false, right + right + backspace, "", 9, "abcd_", 0},
    {"Backspace on the first character beeps", shortPrompt, 5, "abc", false, false,
     backspace + enter, "abc", 0, "abc  ", 1},
    {"Left on the first character beeps", shortPrompt, 5, "abc", false, false, left + enter, "abc",
     0, "abc  ", 1},
    {"Left moves back one", shortPrompt, 5, "abc", false, false, end + left + typing("x") + enter,
     "abx", 0, "abx  ", 0},
    {"Home goes to the first character", shortPrompt, 5, "abc", false, false,
     end + home + typing("x") + enter, "xbc", 0, "xbc  ", 0},
    {"End goes behind a short text", shortPrompt, 5, "ab", false, false, end + typing("c") + enter,
     "abc", 0, "abc  ", 0},
    {"Delete removes the character under the cursor", shortPrompt, 5, "abcde", false, false,
     right + del, "", 9, "acde_", 0},
    {"Delete behind the end changes nothing", shortPrompt, 5, "abc", false, false,
     end + del + enter, "abc", 0, "abc  ", 0},
    {"Ctrl+End empties the field", shortPrompt, 5, "abc", false, false, right + ctrlEnd, "", 8,
     "_____", 0},
    {"typing after Ctrl+End", shortPrompt, 5, "abc", false, false, ctrlEnd + typing("x") + enter,
     "x", 0, "x    ", 0},
    {"Esc empties the result and the field", shortPrompt, 5, "hello", false, false,
     typing("x") + escape, "", 0, "      ", 0},
    {"Enter returns the initial text upper-cased", shortPrompt, 20, "c:\\bbs\\node1", false, true,
     enter, "C:\\BBS\\NODE1", 0, "C:\\BBS\\NODE1        ", 0},
    {"without upper-casing the case stays", shortPrompt, 20, "The Omber BBS", false, false, enter,
     "The Omber BBS", 0, "The Omber BBS       ", 0},
    {"code page 437 letters upper-cased", shortPrompt, 5, "\x81\x84", false, true, enter,
     "\x9a\x8e", 0, "\x9a\x8e   ", 0},
    {"typed blanks are kept", shortPrompt, 5, "", false, false, typing(" a ") + enter, " a ", 0,
     " a   ", 0},
    {"keys outside the table beep", shortPrompt, 5, "abc", false, false,
     Keys{key::extended(59), key::extended(72), key::extended(73), "\x01", "\x7f", "\xe9", "\t"} +
         enter,
     "abc", 0, "abc  ", 7},
};

class EditorKeyTable : public ::testing::TestWithParam<EditCase> {};

TEST_P(EditorKeyTable, Edits) {
    const EditCase& c = GetParam();
    Editing editing(c.keys);
    // Set before the editing starts, because the editor takes the mode it finds in the state.
    editing.state.insertMode = c.insertMode;
    std::string text = c.initial;
    // The prompt starts in column 1, so the field follows directly at 1 plus its length.
    const int start = 1 + static_cast<int>(c.prompt.size());
    if (c.cursor == 0) {
        editing.edit(c.prompt, c.width, text, c.upperCase);
        // Checked on this path alone: an editing that was cut short has delivered no result, so
        // the table leaves that column empty for such cases.
        EXPECT_EQ(editing.state.editResult, c.result);
    } else {
        try {
            editing.edit(c.prompt, c.width, text, c.upperCase);
            ADD_FAILURE() << "the editing ended before the keys ran out";
        } catch (const RunError& failure) {
            EXPECT_EQ(failure.code, error::deviceUnavailable);
        }
        // The cursor is checked while the field is still open. A finished editing moves it back to
        // where it stood before, so its column would say nothing about the keys.
        EXPECT_EQ(editing.console.screen.cursorRow(), promptRow);
        EXPECT_EQ(editing.console.screen.cursorColumn(), c.cursor);
    }
    // Both paths meet here. The field shows underscores in its unused columns when the script ran
    // out, and blanks when the editing was finished.
    EXPECT_EQ(shown(editing.console.screen, promptRow, start, c.field.size()), c.field);
    EXPECT_EQ(editing.beeps(), c.beeps);
}

INSTANTIATE_TEST_SUITE_P(Keys, EditorKeyTable, ::testing::ValuesIn(editCases),
                         [](const auto& info) {
                             // GoogleTest accepts letters, digits and underscores in a test name
                             // and wants each name once. "width 1: the next key beeps" becomes
                             // "width_1__the_next_key_beeps", so two cases must differ in more
                             // than their punctuation.
                             std::string name;
                             // The cast to unsigned char is needed because isalnum is undefined
                             // for negative values, which a plain char can have.
                             for (const char* p = info.param.name; *p != '\0'; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(LineEditor, ErrorBeepIsTwoTones) {
    // Left has nowhere to go in an empty field, so it beeps once, and Enter adds no tone of its
    // own.
    Editing editing(left + enter);
    std::string text;
    editing.edit(shortPrompt, 5, text);
    EXPECT_EQ(editing.console.tones, (std::vector<Tone>{{540, 0.5}, {380, 0.5}}));
}

TEST(LineEditor, NothingIsWrittenToColumn80) {
    // The field covers columns 24 to 79. Of the 60 letters 56 fit and 4 beep, End goes back to
    // column 79, the first "z" replaces the letter there, and the second one beeps behind the
    // field. That leaves 55 letters and one "z".
    Editing editing(typing(std::string(60, 'a')) + end + typing("zz") + enter);
    std::string text;
    editing.edit(longPrompt, 65, text);
    const Cell& last = editing.console.screen.at(promptRow, 80);
    EXPECT_EQ(last, (Cell{' ', 14, 1, false}));
    EXPECT_EQ(editing.state.editResult, std::string(55, 'a') + "z");
}

TEST(LineEditor, ColoursOfPromptFieldAndFinishedField) {
    Editing editing;
    std::string text = "ab";
    // Without keys the editor throws at its first read, so the colours seen below are those of an
    // open field.
    EXPECT_THROW(editing.edit(shortPrompt, 5, text), RunError);
    const Screen& screen = editing.console.screen;
    EXPECT_EQ(screen.at(promptRow, 1), (Cell{'P', 14, 1, false}));
    EXPECT_EQ(screen.at(promptRow, fieldColumn), (Cell{'a', 15, 4, false}));
    // The five columns of the field are 8 to 12, so an offset of 4 is its last column and 5 is the
    // first one behind it.
    EXPECT_EQ(screen.at(promptRow, fieldColumn + 4), (Cell{'_', 15, 4, false}));
    EXPECT_EQ(screen.at(promptRow, fieldColumn + 5), (Cell{' ', 14, 1, false}));

    // A second console is needed because the first editing never finished. This one ends with
    // Enter, after which text and unused columns are both back in the normal colours.
    Editing finished(enter);
    finished.edit(shortPrompt, 5, text);
    EXPECT_EQ(finished.console.screen.at(promptRow, fieldColumn), (Cell{'a', 14, 1, false}));
    EXPECT_EQ(finished.console.screen.at(promptRow, fieldColumn + 4), (Cell{' ', 14, 1, false}));
}

TEST(LineEditor, WithoutRestoringTheFinishedFieldKeepsTheFieldColours) {
    Editing editing(escape);
    std::string text = "abc";
    lineEditor(editing.console, editing.state,
               {.row = promptRow,
                .column = 1,
                .width = 5,
                .foreground = 15,
                .background = 5,
                .prompt = shortPrompt,
                .restoreColours = false},
               text);
    // Esc has emptied the field and its underscores are gone, yet the blank keeps 15 on 5. Just
    // the cells differ: the colours for later output are back to normal either way.
    EXPECT_EQ(editing.console.screen.at(promptRow, fieldColumn + 4), (Cell{' ', 15, 5, false}));
    EXPECT_EQ(editing.console.screen.foreground(), 14);
    EXPECT_EQ(editing.console.screen.background(), 1);
}

TEST(LineEditor, CursorReturnsHiddenToWhereItStood) {
    Editing editing(enter);
    // The position is far from the field on row 3, so a cursor left behind there would be noticed.
    editing.console.screen.moveCursor(12, 40);
    std::string text;
    editing.edit(shortPrompt, 5, text);
    EXPECT_EQ(editing.console.screen.cursorRow(), 12);
    EXPECT_EQ(editing.console.screen.cursorColumn(), 40);
    EXPECT_FALSE(editing.console.screen.cursorVisible());
}

TEST(LineEditor, RowAndColumnZeroMeanTheCursor) {
    Editing editing(enter);
    editing.console.screen.moveCursor(7, 10);
    std::string text = "xy";
    lineEditor(
        editing.console, editing.state,
        {.row = 0, .column = 0, .width = 5, .foreground = 15, .background = 4, .prompt = "Q:"},
        text);
    // The prompt takes columns 10 and 11 and the field columns 12 to 16. Seven columns therefore
    // show the prompt, the two letters and three blanks.
    EXPECT_EQ(shown(editing.console.screen, 7, 10, 7), "Q:xy   ");
}

TEST(LineEditor, CallersTextIsCutInPlace) {
    Editing editing(escape);
    std::string text = "abcdefgh";
    editing.edit(shortPrompt, 5, text);
    // The cut reaches the caller's variable even though Esc gives up the editing. What Esc empties
    // is the result, so a caller has to take its answer from there.
    EXPECT_EQ(text, "abcde");
    EXPECT_EQ(editing.state.editResult, "");
}

// The mode before the call, the keys, and what row 25 and the cursor shape show afterwards.
struct IndicatorCase {
    bool insertMode;
    Keys keys;
    const char* indicator;
    int shapeStart;
    int shapeStop;
};

TEST(LineEditor, ModeIndicatorAndCursorShape) {
    // The first two cases press nothing, which shows that the mode is displayed before any key is
    // read. Insert switches it over, and pressing it twice leads back to the start.
    const IndicatorCase cases[] = {
        {false, {}, "OVR", 4, 5},
        {true, {}, "INS", 1, 6},
        {false, insert, "INS", 1, 6},
        {true, insert, "OVR", 4, 5},
        {false, insert + insert, "OVR", 4, 5},
    };
    for (const auto& c : cases) {
        Editing editing(c.keys);
        editing.state.insertMode = c.insertMode;
        std::string text;
        // The script ends without Enter, so indicator, shape and visible cursor are checked while
        // the field is open.
        EXPECT_THROW(editing.edit(shortPrompt, 5, text), RunError);
        const Screen& screen = editing.console.screen;
        EXPECT_EQ(shown(screen, 25, 76, 3), c.indicator);
        EXPECT_EQ(screen.at(25, 76).background, 4);
        EXPECT_EQ(screen.transientRow(), 25) << "the mode row is no part of a screen left behind";
        EXPECT_EQ(screen.cursorShapeStart(), c.shapeStart);
        EXPECT_EQ(screen.cursorShapeStop(), c.shapeStop);
        EXPECT_TRUE(screen.cursorVisible());
        // Drawing the indicator on row 25 must not leave the cursor there, or the next character
        // would be typed in the wrong place.
        EXPECT_EQ(screen.cursorColumn(), fieldColumn) << "the cursor is back in the field";
    }
}

TEST(LineEditor, ModeCarriesToTheNextCall) {
    // One script feeds both calls: the first uses up Insert and Enter, and the second goes on with
    // the "x".
    Editing editing(insert + enter + typing("x") + enter);
    std::string first;
    editing.edit(shortPrompt, 5, first);
    EXPECT_TRUE(editing.state.insertMode);
    std::string second = "abc";
    editing.edit(shortPrompt, 5, second);
    // In insert mode the "x" goes in front of the "a". Had the second call fallen back to
    // overwriting, the result would be "xbc".
    EXPECT_EQ(editing.state.editResult, "xabc");
    EXPECT_TRUE(editing.state.insertMode);
}

}  // namespace
}  // namespace daytally
