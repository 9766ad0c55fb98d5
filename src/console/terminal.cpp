#include "console/terminal.h"

#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <exception>
#include <string_view>

#include "common/interrupt.h"
#include "common/run_error.h"
#include "console/cp437.h"
#include "console/key_decoder.h"
#include "console/line_drawing.h"
#include "console/size_request.h"

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>
#include <term.h>
// term.h names every capability by a macro; these would hide names of our own.
#undef bell
#undef columns
#undef lines

namespace daytally {

namespace {

using namespace std::chrono_literals;

// A few dozen repaints a second at most: a long scan writes little to the terminal.
constexpr long long repaintMilliseconds = 40;

// Asked for every line while the run works: the coarse clock costs a few nanoseconds, and its
// few milliseconds of grain do not matter at this pace.
long long coarseMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}
// How long a lone Esc waits for the rest of a sequence before it counts as the Esc key: long
// enough for the bytes of a key that come apart over ssh or a serial line.
constexpr auto escapeDelay = 100ms;
// Two tones close together (the error beep) ring the bell once.
constexpr auto bellInterval = 20ms;

// A signal handler can reach only static state: what it writes to the terminal and the modes
// it puts back are prepared here while the terminal is set up and whenever its size changes.
struct SignalRestore {
    char text[2][256];
    std::size_t length[2];
    volatile sig_atomic_t current;
    termios shellModes;
    volatile sig_atomic_t haveModes;
};
SignalRestore signalRestore;

// Writes the prepared text as it stands: no formatting, no allocation.
void writeRestoreText() {
    const int current = signalRestore.current;
    const char* text = signalRestore.text[current];
    std::size_t left = signalRestore.length[current];
    while (left > 0) {
        const ssize_t written = write(STDOUT_FILENO, text, left);
        if (written <= 0) break;
        text += written;
        left -= static_cast<std::size_t>(written);
    }
}

void restoreOnSignal() {
    writeRestoreText();
    // Keys typed for the program and not read yet are dropped with the modes put back, as the
    // terminal drops them itself on Ctrl+C in a shell: else the shell would run them as a
    // command (ncurses' intrflush(FALSE) keeps the terminal from dropping them on Ctrl+C).
    if (signalRestore.haveModes) tcsetattr(STDOUT_FILENO, TCSAFLUSH, &signalRestore.shellModes);
}

// A failure nobody catches ends the program by std::terminate: the terminal is put back first,
// so that the message it prints shows on a working terminal.
std::terminate_handler previousTerminate = nullptr;
[[noreturn]] void restoreAndTerminate() {
    restoreOnSignal();
    if (previousTerminate != nullptr) previousTerminate();
    std::abort();
}

const char* capability(const char* name) {
    const char* value = tigetstr(name);
    return value == reinterpret_cast<const char*>(-1) ? nullptr : value;
}

void appendCapability(std::string& out, const char* value) {
    if (value != nullptr) out += withoutPadding(value);
}

// What the signal handler writes: normal attributes and cursor, the cursor style the terminal
// had (`resetCursorStyle`, empty while the program has set none), and `placement`, which puts
// the cursor where the shell's prompt belongs.
void prepareSignalRestore(const std::string& resetCursorStyle, const std::string& placement) {
    std::string text;
    appendCapability(text, capability("sgr0"));
    appendCapability(text, capability("op"));
    appendCapability(text, capability("cnorm"));
    appendCapability(text, resetCursorStyle.c_str());
    appendCapability(text, placement.c_str());
    const int next = 1 - signalRestore.current;
    const std::size_t length = std::min(text.size(), sizeof signalRestore.text[next]);
    std::memcpy(signalRestore.text[next], text.data(), length);
    signalRestore.length[next] = length;
    signalRestore.current = next;
}

bool isPaddingMark(std::string_view inside) {
    if (inside.find_first_of("0123456789") == std::string_view::npos) return false;
    return inside.find_first_not_of("0123456789.*/") == std::string_view::npos;
}

bool isBlank(unsigned char byte) {
    return byte == ' ' || byte == 0 || byte == 255;
}

// A terminal that cannot place its cursor (TERM=dumb, an unknown TERM) cannot show the screen;
// the plain text at the end serves it better. Returns why not, empty where it can.
std::string whyNotDrawable() {
    const char* type = std::getenv("TERM");
    const std::string name = type == nullptr ? "" : type;
    const std::string remedy = ": try TERM=xterm-256color daytally /C";
    int status = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &status) != OK) {
        if (name.empty()) return "TERM is not set, so the form cannot be drawn" + remedy;
        return "the terminal type TERM=" + name + " is not known to terminfo" + remedy;
    }
    const bool can = capability("cup") != nullptr;
    del_curterm(cur_term);
    if (can) return {};
    return "the terminal type TERM=" + name + " cannot place the cursor" + remedy;
}

// ncursesw draws wide characters only in a UTF-8 locale; an unset locale gets one.
void chooseLocale() {
    std::setlocale(LC_CTYPE, "");
    if (std::string_view(nl_langinfo(CODESET)) == "ANSI_X3.4-1968")
        std::setlocale(LC_CTYPE, "C.UTF-8");
}

int writeToStdout(int c) {
    return std::putchar(c);
}

// Writes a terminal sequence at once (putp would leave it in the C library's buffer).
void emit(const char* sequence) {
    if (sequence == nullptr) return;
    tputs(sequence, 1, writeToStdout);
    std::fflush(stdout);
}

// ncurses keeps its own copy of the capabilities; emptying the strings it points to is the
// only way to keep it from switching screens.
void emptyCapability(const char* name) {
    char* value = tigetstr(name);
    if (value != nullptr && value != reinterpret_cast<char*>(-1)) value[0] = '\0';
}

// The last screen must stay when the program ends, so the alternate screen that ncurses has
// entered is left at once and never entered again (ncurses enters it anew after a suspension).
void leaveAlternateScreen() {
    const char* leave = capability("rmcup");
    if (leave == nullptr || *leave == '\0') return;
    doupdate();
    emit(leave);
    emptyCapability("smcup");
    emptyCapability("rmcup");
    // The normal screen still shows the shell's lines: the first repaint clears it.
    clearok(curscr, TRUE);
}

// Ctrl+S and Ctrl+Q reach the form as keys (it refuses them like any other control key)
// instead of stopping the screen. Every ending puts the shell's modes back, flow control with
// them; ncurses keeps these modes as the program's, for after a suspension.
void stopFlowControl() {
    termios modes{};
    if (tcgetattr(STDOUT_FILENO, &modes) != 0) return;
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
    if (tcsetattr(STDOUT_FILENO, TCSANOW, &modes) == 0) def_prog_mode();
}

}  // namespace

std::string withoutPadding(std::string_view sequence) {
    std::string out;
    std::size_t at = 0;
    while (at < sequence.size()) {
        if (sequence.substr(at, 2) == "$<") {
            const std::size_t close = sequence.find('>', at + 2);
            if (close != std::string_view::npos &&
                isPaddingMark(sequence.substr(at + 2, close - at - 2))) {
                at = close + 1;
                continue;
            }
        }
        out += sequence[at++];
    }
    return out;
}

int rowsInUse(const Screen& screen, int rows, int columns) {
    for (int row = std::min(rows, Screen::rows); row >= 1; --row) {
        if (row == screen.transientRow()) continue;
        for (int column = 1; column <= std::min(columns, Screen::columns); ++column) {
            const Cell cell = screen.at(row, column);
            if (!isBlank(cell.byte) || cell.background != screen.clearedBackground()) return row;
        }
    }
    return 0;
}

TerminalColours terminalColours(int foreground, int background, int colourCount) {
    const bool bright = (foreground & 8) != 0;
    if (colourCount < 8) return {-1, -1, bright};
    const auto back = static_cast<short>(ansiColour(background & 7));
    const auto base = static_cast<short>(ansiColour(foreground & 7));
    if (colourCount >= 16) return {static_cast<short>(base + (bright ? 8 : 0)), back, false};
    return {base, back, bright};
}

int cursorStyle(int start, int stop) {
    constexpr int steadyBlock = 2;
    constexpr int steadyUnderline = 4;
    return stop - start + 1 >= 4 ? steadyBlock : steadyUnderline;
}

std::unique_ptr<Terminal> Terminal::open(std::string* whyNot) {
    if (!isatty(STDOUT_FILENO)) return nullptr;
    chooseLocale();
    if (std::string why = whyNotDrawable(); !why.empty()) {
        if (whyNot != nullptr) *whyNot = std::move(why);
        return nullptr;
    }
    termios shellModes{};
    const bool haveModes = tcgetattr(STDOUT_FILENO, &shellModes) == 0;
    ::screen* curses = newterm(nullptr, stdout, stdin);
    if (curses == nullptr) return nullptr;
    signalRestore.shellModes = shellModes;
    signalRestore.haveModes = haveModes;
    std::unique_ptr<Terminal> terminal(new Terminal(curses));
    terminal->setUp();
    return terminal;
}

Terminal::Terminal(::screen* curses) : curses_(curses) {}

Terminal::~Terminal() {
    if (!finished_) {
        setInterruptRestore(nullptr);
        std::set_terminate(previousTerminate);
        endwin();
    }
    delscreen(curses_);
}

void Terminal::setUp() {
    leaveAlternateScreen();
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    stopFlowControl();
    scrollok(stdscr, FALSE);
    curs_set(0);
    keyboard_ = isatty(STDIN_FILENO);
    setUpColours();
    for (int byte = 0; byte < 256; ++byte) {
        const char32_t glyph = cp437Glyph(static_cast<unsigned char>(byte));
        if (wcwidth(static_cast<wchar_t>(glyph)) == 1) {
            glyphs_[byte] = static_cast<wchar_t>(glyph);
            continue;
        }
        // A locale that cannot show a glyph gets the terminal's own line drawing where it has
        // one, else a stand-in, never a control byte.
        lineDrawing_[byte] = lineDrawingLetter(glyph);
        glyphs_[byte] = lineDrawing_[byte] != 0 ? lineDrawing_[byte] : L'?';
    }
    setCursorStyle_ = capability("Ss");
    // Style 0 is the terminal's own (terminfo's Se is a fixed style, often not the user's).
    if (setCursorStyle_ != nullptr) resetCursorStyle_ = tiparm(setCursorStyle_, 0);
    prepareRestore();
    setInterruptRestore(restoreOnSignal);
    previousTerminate = std::set_terminate(restoreAndTerminate);
}

void Terminal::setUpColours() {
    if (!has_colors() || start_color() == ERR || COLORS < 8 || COLOR_PAIRS < 64) return;
    // Otherwise endwin clears the last line in the terminal's own colours.
    use_default_colors();
    colourCount_ = COLORS >= 16 && COLOR_PAIRS > 128 ? 16 : 8;
    foregroundCount_ = colourCount_ == 16 ? 16 : 8;
    for (int background = 0; background < 8; ++background) {
        for (int foreground = 0; foreground < foregroundCount_; ++foreground) {
            const int pair = 1 + foreground + foregroundCount_ * background;
            if (pair >= COLOR_PAIRS) continue;
            const TerminalColours colours = terminalColours(foreground, background, colourCount_);
            init_pair(static_cast<short>(pair), colours.foreground, colours.background);
        }
    }
}

void Terminal::paint(const Screen& screen, bool now) {
    const long long time = coarseMilliseconds();
    if (!now && time - lastPaint_ < repaintMilliseconds) return;
    lastPaint_ = time;
    followResize();
    const bool asking = askingForSize();
    if (asking != askingShown_) {
        askingShown_ = asking;
        stale_ = true;
        prepareRestore();
    }
    if (stale_ || screen.version() != paintedVersion_) {
        if (asking) {
            drawSizeRequest();
        } else {
            drawCells(screen);
        }
    }
    stale_ = false;
    paintedVersion_ = screen.version();
    const int promptRow =
        asking ? static_cast<int>(sizeRequestLines(COLS, LINES).size())
               : rowsInUse(screen, std::min(Screen::rows, LINES), std::min(Screen::columns, COLS));
    if (promptRow != promptRow_) {
        promptRow_ = promptRow;
        prepareRestore();
    }
    const int style = placeCursor(screen);
    wnoutrefresh(stdscr);
    doupdate();
    if (style != 0) showCursorStyle(style);
}

void Terminal::requireWholeScreen(bool required) {
    wholeScreenRequired_ = required;
}

bool Terminal::askingForSize() const {
    return wholeScreenRequired_ && (LINES < Screen::rows || COLS < Screen::columns);
}

// ncurses learns of a new size only while it reads keys, which it does not do here.
void Terminal::followResize() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0)
        return;
    if (size.ws_row == LINES && size.ws_col == COLS) return;
    resizeterm(size.ws_row, size.ws_col);
    clearok(curscr, TRUE);
    stale_ = true;
    prepareRestore();
}

void Terminal::prepareRestore() {
    prepareSignalRestore(cursorStyleSet_ ? resetCursorStyle_ : std::string(), promptPlacement());
}

// The cursor at the start of the row below what the terminal shows, the rows from there down
// in the terminal's own colours; where the shown rows fill the terminal, it scrolls by one.
// Before anything is shown the cursor stays where the shell left it.
std::string Terminal::promptPlacement() const {
    const char* move = capability("cup");
    if (promptRow_ < 0 || move == nullptr) return {};
    if (promptRow_ >= LINES) return std::string(tiparm(move, LINES - 1, 0)) + "\r\n";
    std::string text = tiparm(move, promptRow_, 0);
    appendCapability(text, capability("ed"));
    return text;
}

// In place of a screen the terminal would cut off: one line, in the terminal's own colours.
void Terminal::drawSizeRequest() {
    werase(stdscr);
    const std::vector<std::string> lines = sizeRequestLines(COLS, LINES);
    for (std::size_t row = 0; row < lines.size(); ++row)
        mvwaddnstr(stdscr, static_cast<int>(row), 0, lines[row].c_str(), COLS);
}

void Terminal::showCursorStyle(int style) {
    emit(tiparm(setCursorStyle_, style));
    if (cursorStyleSet_) return;
    // From now on every ending puts the terminal's own style back.
    cursorStyleSet_ = true;
    prepareRestore();
}

// A terminal smaller than the screen shows what fits.
void Terminal::drawCells(const Screen& screen) {
    const int rows = std::min(Screen::rows, LINES);
    const int columns = std::min(Screen::columns, COLS);
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= columns; ++column) {
            const Cell& cell = screen.at(row, column);
            const TerminalColours colours =
                terminalColours(cell.foreground, cell.background, colourCount_);
            wchar_t text[2] = {glyphs_[cell.byte], L'\0'};
            attr_t attributes = lineDrawing_[cell.byte] != 0 ? A_ALTCHARSET : A_NORMAL;
            if (colours.bold) attributes |= A_BOLD;
            if (cell.blink) attributes |= A_BLINK;
            int pair = 0;
            if (colourCount_ > 0) {
                pair = 1 + (cell.foreground & (foregroundCount_ - 1)) +
                       foregroundCount_ * cell.background;
                // Too few pairs for this one (grey on grey, 8 colours): its background only.
                if (pair >= COLOR_PAIRS) {
                    pair = 1 + foregroundCount_ * cell.background;
                    text[0] = L' ';
                }
            } else if (cell.background != 0) {
                attributes |= A_REVERSE;
            }
            cchar_t character;
            setcchar(&character, text, attributes, static_cast<short>(pair), nullptr);
            mvwadd_wch(stdscr, row - 1, column - 1, &character);
        }
    }
}

// Returns the cursor style to set, 0 when it stays.
int Terminal::placeCursor(const Screen& screen) {
    const int row = screen.cursorRow() - 1;
    const int column = screen.cursorColumn() - 1;
    const bool inside = row < LINES && column < COLS;
    if (inside) wmove(stdscr, row, column);
    const bool visible = screen.cursorVisible() && inside && !askingShown_;
    if (visible != cursorShown_) {
        curs_set(visible ? 1 : 0);
        cursorShown_ = visible;
        // Showing the cursor may reset its style.
        cursorStyleShown_ = 0;
    }
    if (!visible || setCursorStyle_ == nullptr) return 0;
    const int style = cursorStyle(screen.cursorShapeStart(), screen.cursorShapeStop());
    if (style == cursorStyleShown_) return 0;
    cursorStyleShown_ = style;
    return style;
}

void Terminal::bell() {
    const auto time = Clock::now();
    if (time - lastBell_ < bellInterval) return;
    lastBell_ = time;
    beep();
}

std::string Terminal::readKey() {
    if (!keyboard_) {
        RunError failure{error::deviceUnavailable};
        failure.detail = "the form needs a keyboard: standard input is no terminal";
        throw failure;
    }
    takeWaitingBytes();
    followResize();
    // Keys typed while the screen cannot be seen whole, or before it is shown again, are
    // dropped: nobody can see what they would do.
    if (askingForSize() || askingShown_) {
        pending_.clear();
        return {};
    }
    const bool complete = !pending_.empty() && Clock::now() - pendingSince_ >= escapeDelay;
    DecodedKey decoded = decodeKey(pending_, complete);
    if (decoded.length == 0) return {};
    pending_.erase(0, decoded.length);
    return std::move(decoded.text);
}

// Reads what the keyboard has sent so far, without waiting.
void Terminal::takeWaitingBytes() {
    for (;;) {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        const int ready = poll(&input, 1, 0);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return;
        char bytes[256];
        const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
        if (count < 0 && (errno == EINTR || errno == EAGAIN)) return;
        // The terminal has gone (hung up or closed): no key will ever come.
        if (count <= 0) throw failureTold(error::deviceUnavailable, "the keyboard has gone");
        pending_.append(bytes, static_cast<std::size_t>(count));
        pendingSince_ = Clock::now();
    }
}

void Terminal::waitForKey() {
    if (!keyboard_) return;
    int timeout = -1;
    if (!pending_.empty()) {
        if (decodeKey(pending_, false).length > 0) return;
        // The start of a sequence waits: once its time is up it is a key of its own.
        const auto left = escapeDelay - (Clock::now() - pendingSince_);
        timeout = static_cast<int>(
            std::max<long long>(1, std::chrono::ceil<std::chrono::milliseconds>(left).count()));
    }
    pollfd input{STDIN_FILENO, POLLIN, 0};
    poll(&input, 1, timeout);  // a signal (a new terminal size) ends the wait too
}

void Terminal::finish(const Screen& screen, bool repaint) {
    if (finished_) return;
    if (repaint) paint(screen, true);
    curs_set(1);
    endwin();
    setInterruptRestore(nullptr);
    std::set_terminate(previousTerminate);
    finished_ = true;
    // endwin leaves the cursor on the last line: what a signal ending would write puts the
    // prompt below the screen, and it allocates nothing (the ending may be out of memory,
    // where the screen is not repainted and the terminal shows the last one).
    std::fflush(stdout);
    writeRestoreText();
}

}  // namespace daytally
