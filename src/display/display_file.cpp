#include "display/display_file.h"

#include <sys/stat.h>

#include <string>

#include <fcntl.h>
#include <sys/resource.h>

#include "common/file_system.h"
#include "common/line_reader.h"
#include "common/parent_directory.h"
#include "common/replacement_file.h"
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

namespace {

// The draft holds three descriptors through the scan; where open files are counted that
// closely, a run that can do without them goes without.
bool roomForADraft() {
    rlimit files{};
    return getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur >= 32;
}

}  // namespace

DisplayDraft::DisplayDraft(Run& run) {
    const std::string& path = run.settings.displayFilePath;
    if (path.empty() || !roomForADraft()) return;
    auto where = openParentDirectoryIfCan(resolvePath(path));
    if (!where) return;
    // Only a file that will be replaced is begun ahead: a device or a FIFO gets its bulletin
    // when the writing phase comes, and a directory or a link fails then.
    struct stat info {};
    if (fstatat(where->directory.get(), where->name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        !S_ISREG(info.st_mode)) {
        return;
    }
    begun_.file = ReplacementFile::madeIfCan(std::move(*where));
    if (begun_.file == nullptr) return;
    begun_.writer = std::make_unique<LineWriter>(begun_.file->descriptor(), true);
    begun_.writer->holdFailures(true);
    for (const auto& line : headLines(run.settings))
        begun_.writer->writeLine(line);
    LineWriter& writer = *begun_.writer;
    callers_ = std::make_unique<CallerLines>(
        run, counters_, [&writer](std::string_view line) { writer.writeLine(line); });
}

void DisplayDraft::takeCall(std::string_view lineBefore, std::string_view signOffLine,
                            SignOffKind kind) {
    if (callers_ != nullptr) callers_->writeCallerLine(lineBefore, signOffLine, kind);
}

void DisplayDraft::dropCalls() {
    callers_.reset();
    begun_.writer.reset();
    begun_.file.reset();
}

void writeDisplayFile(Run& run, DisplayDraft* draft) {
    noteFile(run, "display file", run.settings.displayFilePath, 4);
    BegunFile none;
    DisplayTarget target(run.settings.displayFilePath, ownFiles(run),
                         draft != nullptr ? draft->begun_ : none);
    if (target.goesOnWithBegun()) {
        // The caller lines are written: their counts and steps are the run's now.
        for (std::size_t i = 0; i < counterCount; ++i)
            run.counters.counts[i] += draft->counters_.counts[i];
        run.progress.step(draft->callers_->signOffs());
        for (const auto& line : tailLines(run.counters, draft->callers_->logonDate()))
            target.writeLine(line);
    } else {
        LineReader scan(run.scanFile.get());
        scan.describeAs(std::string("scan file ") + scanFileName);
        composeDisplayFile(run, scan, [&target](std::string_view line) { target.writeLine(line); });
    }
    run.scanFile.reset();
    target.commit();
}

}  // namespace daytally
