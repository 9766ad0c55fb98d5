/*
 * Turns the bytes of a display file into a list of steps and writes that list as terminal text, an
 * ANSI art file or a web page. playDisplayFile reads the display codes and wraps the rows once, so
 * the three renderers work from the same steps and do not parse the file again. The two ANSI
 * outputs share one writer, which a table of differences steers; the web page first reduces the
 * steps to the rows left after the last clear. Colours travel inside each step, so a renderer
 * needs no colour state from the reading.
 */
#include "view/bulletin_view.h"

#include <optional>

#include "common/colour_codes.h"
#include "console/cp437.h"
#include "view/bulletin_view_sauce.h"

namespace daytally {

namespace {

// Returns -1 for a character that is no hex digit; `code` calls it after isColourCodeAt has
// accepted the text.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Turns the bytes of a display file into steps, wrapping rows at the screen's width.
class Player {
 public:
    std::vector<ViewStep> play(std::string_view bytes) {
        std::size_t i = 0;
        while (i < bytes.size() && bytes[i] != '\x1a') {
            const char byte = bytes[i];
            if (byte == '\r' || byte == '\n') {
                lineEnd();
                // CR LF is one line end and takes two bytes. The bounds check comes first, so a CR
                // as the last byte is not looked past.
                i += byte == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n' ? 2 : 1;
            } else if (const std::size_t length = byte == '@' ? code(bytes.substr(i)) : 0) {
                // A length of 0 means that the "@" starts no known code. It then falls through to
                // the glyph branch as an ordinary character, and so do the bytes after it.
                i += length;
            } else {
                glyph(static_cast<unsigned char>(byte));
                ++i;
            }
        }
        // The steps are moved out, so a Player serves for one file.
        return std::move(steps_);
    }

 private:
    // Carries out the display code at the start of `rest`; its length, or 0 when there is none.
    std::size_t code(std::string_view rest) {
        if (rest.starts_with("@CLS@")) {
            push(ViewStep::Kind::Clear);
            // The next glyph stands in the first column again, so wrapping has to count from 0. A
            // pause leaves the column as it is.
            column_ = 0;
            return 5;
        }
        if (rest.starts_with("@PAUSE@")) {
            push(ViewStep::Kind::Pause);
            return 7;
        }
        if (isColourCodeAt(rest, 0)) {
            // The background digit comes first in the file, but ViewColours holds the foreground
            // first: "@1E@" gives foreground 14 on background 1.
            colours_ = {hexDigit(rest[2]), hexDigit(rest[1])};
            return 4;
        }
        return 0;
    }

    void glyph(unsigned char byte) {
        // The row is wrapped before glyph 81, not after glyph 80. A line of exactly 80 glyphs
        // followed by CR LF therefore gives one line end and no blank row.
        if (column_ == viewColumns) lineEnd();
        steps_.push_back({ViewStep::Kind::Glyph, cp437Glyph(byte), byte, colours_});
        ++column_;
    }

    void lineEnd() {
        push(ViewStep::Kind::LineEnd);
        column_ = 0;
    }

    // Steps other than glyphs carry blanks in the glyph fields. They still take the current
    // colours, because a clear is drawn in them.
    void push(ViewStep::Kind kind) { steps_.push_back({kind, U' ', ' ', colours_}); }

    std::vector<ViewStep> steps_;
    ViewColours colours_;
    int column_ = 0;
};

// The terminal's way: bright colours as the aixterm codes 90-97 and 100-107.
std::string terminalSgr(const ViewColours& colours) {
    // ansiColour gives the place within a group of eight, and the base picks the group: foreground
    // 4 counts from 30, foreground 12 from 90.
    const int foreground = (colours.foreground < 8 ? 30 : 90) + ansiColour(colours.foreground);
    const int background = (colours.background < 8 ? 40 : 100) + ansiColour(colours.background);
    return "\x1b[0;" + std::to_string(foreground) + ';' + std::to_string(background) + 'm';
}

// ANSI art's way: only the eight colours, a bright foreground bold, a bright background blink.
std::string artSgr(const ViewColours& colours) {
    // The leading 0 switches off the bold and blink of the colours before; without it they would
    // stay on for a later dark colour.
    std::string text = "\x1b[0;";
    if (colours.foreground >= 8) text += "1;";
    if (colours.background >= 8) text += "5;";
    text += std::to_string(30 + ansiColour(colours.foreground)) + ';';
    return text + std::to_string(40 + ansiColour(colours.background)) + 'm';
}

void utf8Glyph(std::string& out, const ViewStep& step) {
    appendUtf8(out, step.glyph);
}
void cp437Byte(std::string& out, const ViewStep& step) {
    out += static_cast<char>(step.byte);
}

// How one kind of ANSI text writes what the BBS does.
struct AnsiDialect {
    // The functions and texts in which the two outputs differ; AnsiWriter holds what they share.
    std::string (*sgr)(const ViewColours&);
    void (*glyph)(std::string&, const ViewStep&);
    std::string_view lineEnd;
    std::string_view clear;
    bool splitAtPauses;  // otherwise a pause is left out
};

constexpr AnsiDialect terminalDialect{terminalSgr, utf8Glyph, "\n", "\x1b[2J\x1b[H", true};
// Without splitting at pauses the writer returns exactly one piece, and renderAnsiArt relies on
// that.
constexpr AnsiDialect artDialect{artSgr, cp437Byte, "\r\n", "\x1b[2J\x1b[1;1H", false};

// Writes SGR codes only where the colours change, and resets them before every line end so
// that a scrolling terminal does not paint the new row in the last background.
class AnsiWriter {
 public:
    explicit AnsiWriter(const AnsiDialect& dialect) : dialect_(dialect) {}

    std::vector<std::string> write(const std::vector<ViewStep>& steps) {
        for (const ViewStep& step : steps) {
            switch (step.kind) {
                case ViewStep::Kind::Glyph:
                    use(step.colours);
                    dialect_.glyph(text_, step);
                    break;
                case ViewStep::Kind::LineEnd:
                    reset();
                    text_ += dialect_.lineEnd;
                    break;
                case ViewStep::Kind::Clear:
                    // The colours go out before the clear, since many terminals erase the screen
                    // in the background set at that moment.
                    use(step.colours);
                    text_ += dialect_.clear;
                    break;
                case ViewStep::Kind::Pause:
                    if (dialect_.splitAtPauses) endPiece();
                    break;
            }
        }
        // The last piece is added even when it is empty, so the result has at least one element,
        // also for an empty file.
        endPiece();
        return std::move(pieces_);
    }

 private:
    void use(const ViewColours& colours) {
        // An empty `active_` equals no colours, so the first glyph after a reset writes its codes
        // again even if the colours are the same as before.
        if (active_ == colours) return;
        text_ += dialect_.sgr(colours);
        active_ = colours;
    }
    void reset() {
        if (!active_) return;
        text_ += "\x1b[0m";
        active_.reset();
    }
    // Closes a piece with the colours reset, so the next piece states its own colours and does not
    // depend on what is printed between them.
    void endPiece() {
        reset();
        pieces_.push_back(std::move(text_));
        // A moved-from string has no promised content, so it is emptied before the next piece is
        // built.
        text_.clear();
    }

    const AnsiDialect& dialect_;
    std::vector<std::string> pieces_;
    std::string text_;
    // The colours last written to the text; empty while the output stands at the terminal's
    // defaults.
    std::optional<ViewColours> active_;
};

// Rows of the picture: every line end, and a last row that has no line end.
int rowCount(const std::vector<ViewStep>& steps) {
    // Glyph, line end, glyph counts 1 + 1 = 2 rows; when the last of these is a line end instead,
    // the count stays at the line ends. Clears and pauses do not change `open`.
    int rows = 0;
    bool open = false;
    for (const ViewStep& step : steps) {
        if (step.kind == ViewStep::Kind::LineEnd) ++rows;
        if (step.kind == ViewStep::Kind::Glyph || step.kind == ViewStep::Kind::LineEnd)
            open = step.kind == ViewStep::Kind::Glyph;
    }
    return rows + (open ? 1 : 0);
}

void appendEscaped(std::string& out, char32_t glyph) {
    switch (glyph) {
        case U'&':
            out += "&amp;";
            break;
        case U'<':
            out += "&lt;";
            break;
        case U'>':
            out += "&gt;";
            break;
        case U'"':
            out += "&quot;";
            break;
        default:
            appendUtf8(out, glyph);
    }
}

// The title is text already (a BBS name made UTF-8, or a file name): its bytes pass through.
std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        // In UTF-8 every byte of a multi-byte character is 0x80 or above, so comparing single
        // bytes with these four ASCII characters cannot split one.
        if (c == '&' || c == '<' || c == '>' || c == '"') {
            appendEscaped(out, static_cast<char32_t>(c));
        } else {
            out += c;
        }
    }
    return out;
}

// The class names must match the rules that htmlStyle writes: colours 7 on 0 give "f7 b0".
std::string colourClasses(const ViewColours& colours) {
    std::string classes = "f";
    classes += std::to_string(colours.foreground);
    classes += " b";
    classes += std::to_string(colours.background);
    return classes;
}

std::string htmlStyle() {
    std::string style =
        "body { margin: 0; padding: 16px; }\n"
        ".screen { width: 80ch; margin: 0 auto; padding: 0; font-size: 16px; line-height: 1.1;"
        " font-family: \"DejaVu Sans Mono\", \"Liberation Mono\", \"Courier New\", monospace; }\n";
    // One foreground and one background rule for each colour, so 32 rules cover all 256 pairs.
    for (int c = 0; c < 16; ++c) {
        const std::string n = std::to_string(c);
        style += ".f";
        style += n + " { color: " + htmlColour(c) + "; } .b" + n;
        style += std::string(" { background-color: ") + htmlColour(c) + "; }\n";
    }
    return style;
}

// The rows on the screen after the last clear, and the colours that clear left.
struct HtmlScreen {
    // Starts with one empty row, because the constructor writes to rows.back() without asking
    // whether there is one.
    std::vector<std::vector<ViewStep>> rows{1};
    ViewColours cleared;

    explicit HtmlScreen(const std::vector<ViewStep>& steps) {
        for (const ViewStep& step : steps) {
            if (step.kind == ViewStep::Kind::Glyph) rows.back().push_back(step);
            if (step.kind == ViewStep::Kind::LineEnd) rows.emplace_back();
            if (step.kind == ViewStep::Kind::Clear) {
                // Drops all that stood before the clear but keeps one empty row to write into.
                rows.assign(1, {});
                cleared = step.colours;
            }
        }
        // A line end opens a new row at once. When the picture ends there, that row holds nothing
        // and would show as an extra blank line; an empty picture ends up with no rows.
        if (rows.back().empty()) rows.pop_back();
    }
};

void appendRow(std::string& out, const std::vector<ViewStep>& row) {
    // The inner loop advances `i`. It takes at least the step whose colours it was given, so the
    // outer loop always moves on. Neighbours of equal colours share one span, and an empty row
    // gives just its newline.
    for (std::size_t i = 0; i < row.size();) {
        out += "<span class=\"" + colourClasses(row[i].colours) + "\">";
        const ViewColours colours = row[i].colours;
        for (; i < row.size() && row[i].colours == colours; ++i)
            appendEscaped(out, row[i].glyph);
        out += "</span>";
    }
    out += '\n';
}

}  // namespace

std::vector<ViewStep> playDisplayFile(std::string_view bytes) {
    return Player{}.play(bytes);
}

std::vector<std::string> renderAnsi(const std::vector<ViewStep>& steps) {
    return AnsiWriter{terminalDialect}.write(steps);
}

std::string renderAnsiArt(const std::vector<ViewStep>& steps, const SauceInfo& sauce) {
    std::string art = AnsiWriter{artDialect}.write(steps).front();
    // The size is taken before byte 26 is added, since the record counts the bytes in front of it.
    const std::size_t size = art.size();
    art += '\x1a';
    art += sauceRecord(sauce, size, rowCount(steps));
    return art;
}

std::string renderHtml(const std::vector<ViewStep>& steps, std::string_view title) {
    const HtmlScreen screen(steps);
    // Body and screen block both get the colours of the last clear, so the area beside short rows
    // matches the cleared screen. Without a clear these are the defaults, 7 on 0.
    const std::string page = colourClasses(screen.cleared);
    std::string out = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    out += "<title>" + escaped(title) + "</title>\n<style>\n" + htmlStyle() + "</style>\n";
    out += "</head>\n<body class=\"" + page + "\">\n<pre class=\"screen " + page + "\">";
    for (const auto& row : screen.rows)
        appendRow(out, row);
    out += "</pre>\n</body>\n</html>\n";
    return out;
}

}  // namespace daytally
