#include "display/display_file.h"

#include <sys/stat.h>

#include <string>

#include "common/file_system.h"
#include "common/line_reader.h"
#include "display/display_lines.h"
#include "display/display_target.h"
#include "scan/line_kinds.h"
#include "scan/scan_file.h"

namespace daytally {

void composeDisplayFile(Run& run, LineReader& scan, const LineSink& writeLine) {
    for (const auto& line : headLines(run.settings))
        writeLine(line);
    CallerLines callers(run, writeLine);
    // Only the line before the current one is ever looked back at. It is looked at where the
    // reader holds it, and kept aside only when the reader must read on, which may move it.
    std::string_view previous;
    std::string kept;
    std::string_view line;
    for (;;) {
        if (!scan.nextLineBuffered()) previous = kept.assign(previous);
        if (!scan.nextLine(line)) break;
        if (const auto kind = signOffKindOf(line)) callers.writeCallerLine(previous, line, *kind);
        previous = line;
    }
    for (const auto& line : tailLines(run.counters, callers.logonDate()))
        writeLine(line);
}

OwnFiles ownFiles(const Run& run) {
    OwnFiles own{{run.configurationFile, run.activityLog, identityOf(run.scanFile.get())}, {}};
    struct stat here {};
    if (stat(".", &here) == 0) own.currentDirectory = identityOf(here);
    std::erase_if(own.files, [](const FileIdentity& file) { return !file.known(); });
    return own;
}

void addOwnFiles(OwnFiles& board, const Run& node) {
    const OwnFiles mine = ownFiles(node);
    board.files.insert(board.files.end(), mine.files.begin(), mine.files.end());
    board.currentDirectory = mine.currentDirectory;
}

const std::string& displayPathOf(const Run& run, const Settings& settings) {
    return run.bulletinPath ? *run.bulletinPath : settings.displayFilePath;
}

void noteDisplayFile(Run& run, const Settings& settings) {
    const std::string& path = displayPathOf(run, settings);
    noteFile(run, "display file", path, 4);
    if (run.bulletinPath) run.note.origin = "--bulletin";
}

void writeDisplayFile(Run& run) {
    noteDisplayFile(run, run.settings);
    DisplayTarget target(displayPathOf(run, run.settings), ownFiles(run));
    target.beforeWritingDirectly([&run] { run.console.presentNow(); });
    LineReader scan(run.scanFile.get(), run.scanFileLength);
    scan.describeAs(std::string("scan file ") + scanFileName);
    composeDisplayFile(run, scan, [&target](std::string_view line) { target.writeLine(line); });
    run.scanFile.reset();
    target.commit();
}

}  // namespace daytally
