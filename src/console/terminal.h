#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "console/console.h"

struct screen;  // ncurses' SCREEN

namespace daytally {

// How a PC colour pair is drawn on a terminal with `colourCount` colours.
struct TerminalColours {
    short foreground;  // terminal colour number; -1 on a terminal without colours
    short background;
    bool bold;  // brightness, where the terminal has no bright colours
};

// PC foreground 0-15 and background 0-7: bright foregrounds are the terminal's colours 8-15
// where it has 16 or more, bold where it has 8; without colours, only bold is left.
TerminalColours terminalColours(int foreground, int background, int colourCount);

// The terminal cursor style (DECSCUSR) nearest to a PC cursor covering scan lines start to
// stop of a cell 8 lines high: a steady block when it fills half the cell or more, else a
// steady underline.
int cursorStyle(int start, int stop);

// A terminfo string without its padding marks ("$<5>", "$<2*/>"): a signal handler writes its
// strings as they are, and the terminal would show the marks.
std::string withoutPadding(std::string_view sequence);

// How many rows from the top a screen takes where a terminal shows `rows` rows and `columns`
// columns of it: down to the last row holding a character, or a colour other than the one the
// screen was cleared in. The transient row does not count. The prompt comes below them.
int rowsInUse(const Screen& screen, int rows, int columns);

// The real terminal: mirrors the screen model with ncursesw and reads its keys.
class Terminal : public Mirror, public KeySource {
 public:
    // Null when standard output is no terminal or the terminal cannot be set up; where it is a
    // terminal whose type terminfo does not know or cannot draw on, `whyNot` says so and what
    // to try.
    static std::unique_ptr<Terminal> open(std::string* whyNot = nullptr);
    ~Terminal() override;
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    void paint(const Screen& screen, bool now) override;
    void requireWholeScreen(bool required) override;
    void bell() override;
    // Keys come from standard input; when that is no terminal, asking is error 68.
    std::string readKey() override;
    void waitForKey() override;
    // Shows the last screen (unless `repaint` is false), restores the terminal and leaves the
    // screen visible with the shell's prompt below it at the cursor's row.
    void finish(const Screen& screen, bool repaint);

 private:
    using Clock = std::chrono::steady_clock;

    explicit Terminal(::screen* curses);
    void setUp();
    void setUpColours();
    void followResize();
    bool askingForSize() const;
    void prepareRestore();
    void drawCells(const Screen& screen);
    void drawSizeRequest();
    int placeCursor(const Screen& screen);
    void showCursorStyle(int style);
    void takeWaitingBytes();
    std::string promptPlacement() const;

    ::screen* curses_;
    bool keyboard_ = false;
    int colourCount_ = 0;
    int foregroundCount_ = 8;
    std::array<wchar_t, 256> glyphs_{};
    std::array<char, 256> lineDrawing_{};  // the glyph's letter in the terminal's set, or 0
    const char* setCursorStyle_ = nullptr;
    std::string resetCursorStyle_;
    int cursorStyleShown_ = 0;
    bool cursorStyleSet_ = false;  // once set, the terminal's own style is put back at the end
    bool cursorShown_ = false;
    bool wholeScreenRequired_ = false;
    bool askingShown_ = false;  // the terminal shows the request for a larger one
    std::uint64_t paintedVersion_ = 0;
    bool stale_ = true;        // what the terminal shows must be drawn afresh
    long long lastPaint_ = 0;  // coarse milliseconds
    Clock::time_point lastBell_{};
    std::string pending_;  // bytes read from the keyboard that make no whole key yet
    Clock::time_point pendingSince_{};
    int promptRow_ = -1;  // from 0: the row below what the terminal shows; -1 before any
    bool finished_ = false;
};

}  // namespace daytally
