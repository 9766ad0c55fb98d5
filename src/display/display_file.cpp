#include "display/display_file.h"

#include <string>

#include "common/line_reader.h"
#include "display/display_lines.h"
#include "display/display_target.h"
#include "scan/line_kinds.h"

namespace daytally {

void composeDisplayFile(Run& run, const NextLine& nextLine, const LineSink& writeLine) {
    for (const auto& line : headLines(run.settings))
        writeLine(line);
    CallerLines callers(run, writeLine);
    // Only the line before the current one is ever looked back at.
    std::string previous, current;
    while (const auto line = nextLine()) {
        current.assign(*line);
        if (const auto kind = signOffKindOf(current))
            callers.writeCallerLine(previous, current, *kind);
        std::swap(previous, current);
    }
    for (const auto& line : tailLines(run.counters, callers.logonDate()))
        writeLine(line);
}

void writeDisplayFile(Run& run) {
    LineReader scan(run.scanFile.get());
    DisplayTarget target(run.settings.displayFilePath);
    composeDisplayFile(
        run,
        [&scan]() -> std::optional<std::string_view> {
            std::string_view line;
            if (!scan.nextLine(line)) return std::nullopt;
            return line;
        },
        [&target](std::string_view line) { target.writeLine(line); });
    scan.close();
    run.scanFile.reset();
    target.commit();
}

}  // namespace daytally
