#include "display/display_file.h"

#include <sys/stat.h>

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

namespace {

// The run's own files as they stand now: the scan file is the one this run made.
OwnFiles ownFiles(const Run& run) {
    OwnFiles own{{run.configurationFile, run.activityLog, identityOf(run.scanFile.get())}, {}};
    struct stat here {};
    if (stat(".", &here) == 0) own.currentDirectory = identityOf(here);
    std::erase_if(own.files, [](const FileIdentity& file) { return !file.known(); });
    return own;
}

}  // namespace

void writeDisplayFile(Run& run) {
    LineReader scan(run.scanFile.get());
    DisplayTarget target(run.settings.displayFilePath, ownFiles(run));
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
