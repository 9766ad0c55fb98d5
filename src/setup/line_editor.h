#pragma once

#include <string>
#include <string_view>

#include "console/console.h"

namespace daytally {

// What the editor keeps from one call to the next; the caller owns it for the whole run.
struct EditorState {
    bool insertMode = false;  // overwrite until the Insert key says otherwise
    int normalForeground = 7;
    int normalBackground = 0;
    // The text of the last edit; the caller copies it out and empties it.
    std::string editResult;
};

// What a field takes beyond the printable ASCII characters, each counting one column.
enum class FieldText {
    Ascii,     // nothing more
    Cp437,     // a name: every character typed in UTF-8 that code page 437 has a glyph for, kept
               // as its code page 437 byte, the file's own code
    FileName,  // a path: every character the locale types, kept in UTF-8 as the file system
               // spells its names, shown by its glyph (or "?") in code page 437
};

// One field: where it stands, how it looks and how its editing finishes.
struct EditField {
    int row = 0;     // 0: the cursor's row
    int column = 0;  // where the prompt begins; 0: the cursor's column
    int width = 1;   // also the longest text the field takes
    int foreground = 15;
    int background = 0;
    std::string_view prompt;
    bool restoreColours = true;  // the finished field is redrawn in the normal colours
    bool upperCase = false;      // the result is upper-cased
    FieldText characters = FieldText::Ascii;
};

// Shows `field.prompt` and a field of `field.width` underscores after it, edits `text` with the
// keyboard until Enter or Esc, redraws the finished field and leaves the result in
// `state.editResult` (empty after Esc). `text` is cut to the width in place; the width counts
// characters, not bytes. The field never reaches column 80.
void lineEditor(Console& console, EditorState& state, const EditField& field, std::string& text);

}  // namespace daytally
