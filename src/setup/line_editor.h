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

// Shows `prompt` at (`row`, `column`) and a field of `width` underscores after it, edits `text`
// with the keyboard until Enter or Esc, redraws the finished field and leaves the result in
// `state.editResult` (empty after Esc). A row or column of 0 means the cursor's own. `text` is
// cut to `width` characters in place. The field never reaches column 80.
void lineEditor(Console& console, EditorState& state, int row, int column, int width,
                int foreground, int background, std::string_view prompt, std::string& text,
                int restoreColours, double upperCase);

}  // namespace daytally
