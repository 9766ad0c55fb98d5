#include "display/display_file.h"

#include "common/line_reader.h"
#include "common/text.h"
#include "display/caller_line.h"
#include "display/display_lines.h"
#include "display/display_target.h"
#include "scan/line_kinds.h"
#include "scan/today_filter.h"

namespace daytally {

std::optional<SignOffKind> signOffKindOf(std::string_view line) {
    // The phrases differ in their first letter, so most lines are told apart by one byte.
    if (line.size() < 7) return std::nullopt;
    switch (line[6]) {
        case 'S':
            if (phraseAt(line, 7, signedOffNormally)) return SignOffKind::Normal;
            break;
        case 'O':
            if (phraseAt(line, 7, offByDroppingCarrier)) return SignOffKind::CarrierDrop;
            break;
        case 'E':
            if (phraseAt(line, 7, exceededTheirTime)) return SignOffKind::ExceededTime;
            break;
    }
    return std::nullopt;
}

void composeDisplayFile(DisplayRun& run, const NextLine& nextLine) {
    for (const auto& line : headLines(run.settings))
        run.writeLine(line);
    // Only the line before the current one is ever looked back at.
    std::string previous, current;
    while (const auto line = nextLine()) {
        current.assign(*line);
        if (const auto kind = signOffKindOf(current))
            writeCallerLine(run, previous, current, *kind);
        std::swap(previous, current);
    }
    for (const auto& line : tailLines(run.counters, run.logonDate))
        run.writeLine(line);
}

void writeDisplayFile(const Settings& settings, DailyCounters& counters, Progress& progress,
                      Console& console, const Clock& clock) {
    LineReader scan(scanFileName);
    DisplayTarget target(settings.displayFilePath);
    DisplayRun run{settings, counters,
                   progress, console,
                   clock,    [&target](std::string_view line) { target.writeLine(line); }};
    composeDisplayFile(run, [&scan]() -> std::optional<std::string_view> {
        std::string_view line;
        if (!scan.nextLine(line)) return std::nullopt;
        return line;
    });
    scan.close();
    target.commit();
}

}  // namespace daytally
