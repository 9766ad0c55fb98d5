#include "setup/line_editor.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "common/text.h"
#include "console/cp437.h"

namespace daytally {

namespace {

constexpr int indicatorRow = 25;
constexpr int indicatorColumn = 76;

// One character of a field as the field keeps it: one byte, or in a file name field the bytes
// of one character in UTF-8.
using Character = std::string;

// The characters of a text as a field of this kind keeps them: a file name's split where UTF-8
// allows (a byte that is no UTF-8 one character of its own), any other's byte by byte.
std::vector<Character> charactersOf(std::string_view text, FieldText kind) {
    std::vector<Character> characters;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 1;
        if (kind == FieldText::FileName) {
            for (std::size_t tried = 2; tried <= 4 && at + tried <= text.size(); ++tried) {
                if (utf8Character(text.substr(at, tried))) length = tried;
            }
        }
        characters.emplace_back(text.substr(at, length));
        at += length;
    }
    return characters;
}

// The first `width` characters of a text.
std::vector<Character> firstCharacters(std::string_view text, FieldText kind, int width) {
    std::vector<Character> characters = charactersOf(text, kind);
    characters.resize(std::min(characters.size(), static_cast<std::size_t>(std::max(width, 0))));
    return characters;
}

std::string joined(const std::vector<Character>& characters) {
    std::string bytes;
    for (const Character& character : characters)
        bytes += character;
    return bytes;
}

// The code page 437 byte that shows a character on the screen.
char shownByte(const Character& character) {
    if (character.size() == 1) return character.front();
    const std::optional<char32_t> decoded = utf8Character(character);
    const std::optional<unsigned char> byte = decoded ? cp437ByteOf(*decoded) : std::nullopt;
    return byte ? static_cast<char>(*byte) : missingGlyph;
}

// A key that types a character into a field of this kind, as the field keeps it; nothing for
// any other key. No kind takes a control character.
std::optional<Character> typedCharacter(std::string_view key, FieldText kind) {
    if (key.size() == 1 && key[0] >= 32 && key[0] <= 126) return Character(key);
    const std::optional<char32_t> decoded = utf8Character(key);
    if (!decoded || *decoded < 0xA0 || kind == FieldText::Ascii) return std::nullopt;
    if (kind == FieldText::FileName) return Character(key);
    const std::optional<unsigned char> byte = cp437ByteOf(*decoded);
    if (!byte) return std::nullopt;
    return Character(1, static_cast<char>(*byte));
}

// The result upper-cased as the field's kind has it: a file name only in its ASCII letters, so
// that it stays the UTF-8 the file system holds; any other by code page 437.
Character upperCased(const Character& character, FieldText kind) {
    if (kind == FieldText::FileName && character.size() > 1) return character;
    if (kind == FieldText::FileName && static_cast<unsigned char>(character.front()) >= 128)
        return character;
    return upperCaseText(character);
}

// One call's field: where it stands, its colours and the text being edited.
struct Field {
    int row;
    int fieldStart;
    int width;
    int foreground;
    int background;
    std::vector<Character> text;
    // While editing goes on this stays between 1 and length() + 1; the insert, erase and pop_back
    // calls below rely on it.
    int position = 1;  // 1-based place in `text` of the character under the cursor

    int length() const { return static_cast<int>(text.size()); }
    int cursorColumn() const { return fieldStart + position - 1; }
    // The text as the screen shows it, one byte for each character.
    std::string shown() const {
        std::string bytes;
        for (const Character& character : text)
            bytes += shownByte(character);
        return bytes;
    }
    std::string spelt() const { return joined(text); }
};

// A refused key sounds this and leaves the text and the position as they were.
void errorBeep(Console& console) {
    console.playTone(540, 0.5);
    console.playTone(380, 0.5);
}

void printAt(Screen& screen, int row, int column, std::string_view text) {
    screen.moveCursor(row, column);
    screen.printText(text);
}

void redrawField(Screen& screen, const Field& field) {
    screen.setColours(field.foreground, field.background);
    const auto gap = static_cast<std::size_t>(std::max(0, field.width - field.length()));
    printAt(screen, field.row, field.fieldStart, field.shown() + std::string(gap, '_'));
}

// Prints "INS" or "OVR" and puts the cursor back where it stood.
void printModeIndicator(Screen& screen, bool insertMode) {
    const int row = screen.cursorRow();
    const int column = screen.cursorColumn();
    printAt(screen, indicatorRow, indicatorColumn, insertMode ? "INS" : "OVR");
    screen.setTransientRow(indicatorRow);
    screen.moveCursor(row, column);
}

// The cursor's shape tells the mode as well: tall for insert, low for overwrite.
void refreshModeIndicator(Screen& screen, bool insertMode) {
    screen.showCursor(true);
    if (insertMode) {
        screen.setCursorShape(1, 6);
    } else {
        screen.setCursorShape(4, 5);
    }
    printModeIndicator(screen, insertMode);
}

// An empty string from readKey means that no key is there yet. The loop reads again after each
// wait, so a wait that ends without a key does no harm.
std::string nextKey(Console& console) {
    std::string key = console.readKey();
    while (key.empty()) {
        console.waitForKey();
        key = console.readKey();
    }
    return key;
}

void pressEnd(Field& field) {
    // End goes just past the text while there is room, but onto the last character of a full
    // field: in a width of 45, 10 characters give position 11 and 45 give 45. The lower bound of 1
    // below is for a field of width 0.
    field.position = field.length() < field.width ? field.length() + 1 : field.length();
    field.position = std::max(field.position, 1);
}

void pressLeft(Console& console, Field& field) {
    if (field.position > 1) {
        --field.position;
    } else {
        errorBeep(console);
    }
}

void pressRight(Console& console, Field& field) {
    if (field.position >= field.width) {
        errorBeep(console);
        return;
    }
    if (field.position > field.length()) field.text.emplace_back(" ");
    ++field.position;
}

void pressDelete(Screen& screen, Field& field) {
    if (field.position <= field.length()) {
        field.text.erase(field.text.begin() + (field.position - 1));
    }
    redrawField(screen, field);
}

// Removes the last character, wherever the cursor stands: the field has always worked so.
void pressBackspace(Console& console, Field& field) {
    if (field.position <= 1) {
        errorBeep(console);
        return;
    }
    // A position above 1 means the text holds at least one character, so pop_back has something to
    // remove. "ABCD" at position 2 becomes "ABC" at position 1.
    field.text.pop_back();
    --field.position;
    redrawField(console.screen, field);
}

// Leaves the position alone, as pressKey ends the editing right after this. The emptied text is
// what lineEditor hands back.
void pressEscape(Screen& screen, Field& field) {
    printAt(screen, field.row, field.fieldStart, std::string(field.text.size(), ' '));
    field.text.clear();
}

void typeCharacter(Console& console, bool insertMode, Field& field, const Character& character) {
    const auto at = static_cast<std::size_t>(field.position - 1);
    if (insertMode) {
        if (field.length() >= field.width) {
            errorBeep(console);
            return;
        }
        field.text.insert(field.text.begin() + static_cast<std::ptrdiff_t>(at), character);
        ++field.position;
        redrawField(console.screen, field);
        return;
    }
    if (field.position > field.width) {
        errorBeep(console);
        return;
    }
    if (at < field.text.size()) {
        field.text[at] = character;
    } else {
        field.text.push_back(character);
    }
    printAt(console.screen, field.row, field.cursorColumn(), std::string(1, shownByte(character)));
    ++field.position;
}

void pressExtendedKey(Console& console, EditorState& state, Field& field, int scanCode) {
    switch (scanCode) {
        case 71:  // Home
            field.position = 1;
            break;
        case 75:  // Left
            pressLeft(console, field);
            break;
        case 77:  // Right
            pressRight(console, field);
            break;
        case 79:  // End
            pressEnd(field);
            break;
        case 82:  // Insert
            // Changed in the caller's state, not in the field, so the choice still holds when the
            // next field opens.
            state.insertMode = !state.insertMode;
            printModeIndicator(console.screen, state.insertMode);
            break;
        case 83:  // Delete
            pressDelete(console.screen, field);
            break;
        case 117:  // Ctrl+End
            field.text.clear();
            // An emptied text allows no position but 1; a larger one would let Backspace call
            // pop_back on nothing.
            field.position = 1;
            redrawField(console.screen, field);
            break;
        default:
            errorBeep(console);
    }
}

// Carries out one key; true when it ends the editing.
bool pressKey(Console& console, EditorState& state, Field& field, FieldText kind,
              std::string_view key) {
    if (key.size() == 2 && key[0] == '\0') {
        pressExtendedKey(console, state, field, static_cast<unsigned char>(key[1]));
        return false;
    }
    const int code = key.size() == 1 ? static_cast<unsigned char>(key[0]) : -1;
    if (code == 13) return true;
    if (code == 27) {
        pressEscape(console.screen, field);
        return true;
    }
    if (code == 8) {
        pressBackspace(console, field);
    } else if (const std::optional<Character> typed = typedCharacter(key, kind)) {
        typeCharacter(console, state.insertMode, field, *typed);
    } else {
        errorBeep(console);
    }
    return false;
}

// Prints the prompt and the empty field at (`row`, `column`), and shows the initial text in it.
Field openField(Screen& screen, const EditField& shape, int row, int column,
                std::string_view text) {
    const int fieldStart = column + static_cast<int>(shape.prompt.size());
    printAt(screen, row, column, shape.prompt);
    // The field ends at column 79 at the latest, so column 80 is never written.
    const int width = std::max(0, std::min(shape.width, Screen::columns - fieldStart));
    // A longer initial text is cut to the visible field, so what is shown is what comes back.
    Field field{row,
                fieldStart,
                width,
                shape.foreground,
                shape.background,
                firstCharacters(text, shape.characters, width)};
    screen.setColours(shape.foreground, shape.background);
    printAt(screen, row, fieldStart, std::string(static_cast<std::size_t>(width), '_'));
    // A text that starts with a blank or a control character waits for the first redraw.
    const std::string shown = field.shown();
    if (!shown.empty() && static_cast<unsigned char>(shown.front()) > 32) {
        printAt(screen, row, fieldStart, shown);
    }
    return field;
}

void editUntilDone(Console& console, EditorState& state, Field& field, FieldText kind) {
    bool done = false;
    while (!done) {
        console.screen.moveCursor(field.row, field.cursorColumn());
        console.screen.showCursor(true);
        refreshModeIndicator(console.screen, state.insertMode);
        done = pressKey(console, state, field, kind, nextKey(console));
    }
}

void closeField(Screen& screen, const EditorState& state, const EditField& shape, Field& field) {
    if (shape.restoreColours) screen.setColours(state.normalForeground, state.normalBackground);
    if (shape.upperCase) {
        for (Character& character : field.text)
            character = upperCased(character, shape.characters);
    }
    printAt(screen, field.row, field.fieldStart,
            padRight(field.shown(), static_cast<std::size_t>(field.width)));
}

}  // namespace

void lineEditor(Console& console, EditorState& state, const EditField& shape, std::string& text) {
    Screen& screen = console.screen;
    text = joined(firstCharacters(text, shape.characters, shape.width));
    const int column = shape.column == 0 ? screen.cursorColumn() : shape.column;
    const int row = shape.row == 0 ? screen.cursorRow() : shape.row;
    const int savedRow = screen.cursorRow();
    const int savedColumn = screen.cursorColumn();
    Field field = openField(screen, shape, row, column, text);
    editUntilDone(console, state, field, shape.characters);
    closeField(screen, state, shape, field);
    screen.moveCursor(savedRow, savedColumn);
    screen.showCursor(false);
    screen.setColours(state.normalForeground, state.normalBackground);
    state.editResult = field.spelt();
}

}  // namespace daytally
