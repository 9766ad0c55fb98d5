/*
 * Builds the text that goes before and after the caller lines. headLines makes the title frame,
 * legend and column headings from the settings; tailLines makes the statistics block and closing
 * lines from the counters and the logon date. Both return arrays of fixed size, in the order the
 * lines are written. Centred text gets its leading colour code only after centring.
 */
#include "display/display_lines.h"

#include <algorithm>

#include "common/colour_codes.h"
#include "common/release.h"
#include "common/text.h"
#include "display/log_text.h"
#include "display/statistics_values.h"

namespace daytally {

namespace {

constexpr std::size_t lineWidth = 79;
constexpr char horizontal = '\xC4';
constexpr char vertical = '\xB3';
constexpr char lightShade = '\xB0';
constexpr char doubleHorizontal = '\xCD';
constexpr std::string_view frameColours = "@1F@";

std::string centred(std::string text) {
    centreLine(text);
    return text;
}

std::string shades() {
    return std::string(15, lightShade);
}

// A label after a value wider than three characters gives up as many of its leading blanks,
// keeping one, so the columns stay where they are for counts up to 99,999.
std::string_view labelAfter(std::string_view label, std::size_t valueWidth) {
    constexpr std::size_t valueRoom = 3;
    if (valueWidth <= valueRoom) return label;
    // For an empty or all-blank label the search finds nothing and returns npos, which the minimum
    // turns into the label's size.
    const std::size_t blanks = std::min(label.find_first_not_of(' '), label.size());
    // With three leading blanks and a value five characters wide, min(5 - 3, 3 - 1) drops two
    // blanks and keeps one. A label without leading blanks is left whole.
    const std::size_t given = std::min(valueWidth - valueRoom, blanks > 0 ? blanks - 1 : 0);
    return label.substr(given);
}

std::string statisticsLine(const std::array<std::string, counterCount>& values, std::size_t line) {
    std::string text;
    std::size_t valueWidth = 0;
    for (std::size_t column = 0; column < statisticsColumnsPerLine; ++column) {
        const std::size_t i = line * statisticsColumnsPerLine + column;
        // The last line may have fewer columns than the others.
        if (i >= counterCount) break;
        text.append(labelAfter(counterRows[i].label, valueWidth));
        text.append(values[i]);
        // The next label makes up for this value's width; the first label of a line sees 0 and
        // stays whole.
        valueWidth = values[i].size();
    }
    return text;
}

}  // namespace

void centreLine(std::string& text) {
    text = centreVisible(text, lineWidth);
}

std::string separatorBar() {
    return std::string(lineWidth, doubleHorizontal);
}

std::array<std::string, headLineCount> headLines(const Settings& settings) {
    // Two less than the line, as a corner goes at each end: 77 + 2 = 79.
    const std::string rule(lineWidth - 2, horizontal);
    return {
        "@CLS@" + std::string(frameColours) + "\xDA" + rule + "\xBF",
        // A name in colours of its own gives the shading and the frame theirs back.
        vertical + shades() + " " + settings.bbsName +
            (holdsColourCode(settings.bbsName) ? std::string(frameColours) : std::string()) + " " +
            shades() + vertical,
        "\xC0" + rule + "\xD9",
        "@0F@" + centred("Your SysOp: " + settings.sysopName),
        "@0E@" + centred("C = Carrier Drop   N = New User   X = Exceeded Time"),
        "@04@" + separatorBar(),
        "@0E@Date     @0A@On    @0B@Caller              @09@From                  @0D@Off    "
        "@0F@Baud @0C@Info@04@ @0E@Mins@00@",
        "@04@" + separatorBar() + "@0F@",
    };
}

std::string statisticsHeading(std::string_view logonDate) {
    const std::string bars(6, doubleHorizontal);
    std::string date(logonDate);
    // Works in place on the copy, as the view's own bytes are read-only, and before centring, so
    // that no code from the log is taken for a colour.
    defuseDisplayCodes(date.data(), date.data() + date.size());
    return centred("\x11" + bars + " Statistics For " + date + " " + bars + "\x10");
}

std::array<std::string, tailLineCount> tailLines(const DailyCounters& counters,
                                                 std::string_view logonDate) {
    const std::string maker = centred("The Daytally Stats Log   " + std::string(releaseNotice) +
                                      "   -== Omber Software ==-");
    const std::string companion =
        centred("A Tidewater Utility - Companion product for Lanterna/News!");
    const auto values = formatStatistics(counters);
    std::array<std::string, tailLineCount> lines;
    lines[0] = "@09@" + separatorBar();
    lines[1] = "@0C@" + statisticsHeading(logonDate);
    for (std::size_t line = 0; line < statisticsLineCount; ++line) {
        lines[2 + line] = statisticsLine(values, line);
    }
    // The bar and heading take indexes 0 and 1, so the closing lines start after the statistics.
    // The four of them end at statisticsLineCount + 5, the last index of the array; a line added
    // here needs tailLineCount raised too.
    std::size_t next = 2 + statisticsLineCount;
    lines[next++] = "@0C@" + maker + "@00@";
    lines[next++] = "@0E@" + companion + "@00@";
    lines[next++] = "@09@" + separatorBar() + "@00@";
    lines[next] = "@PAUSE@";
    return lines;
}

}  // namespace daytally
