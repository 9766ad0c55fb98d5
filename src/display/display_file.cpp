#include "display/display_file.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

#include "common/file_system.h"
#include "common/line_reader.h"
#include "common/run_error.h"
#include "common/text.h"
#include "display/body_thread.h"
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

namespace {

// The caller lines made ahead, between the head and the tail; the progress steps they would
// have made are made now.
void writeMadeAhead(const Settings& settings, DailyCounters& counters, Progress& progress,
                    Console& console, BodyThread& body) {
    DisplayTarget target(settings.displayFilePath);
    body.finish();
    for (const auto& line : headLines(settings))
        target.writeLine(line);
    std::vector<char> chunk(256 * 1024);
    for (off_t at = 0; at < body.spoolSize();) {
        const ssize_t got = ::pread(body.spool(), chunk.data(), chunk.size(), at);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw RunError{errorCodeFor(errno)};
        if (got == 0) throw RunError{errorCodeFor(EIO)};  // the spool cannot shrink
        target.writeBytes(std::string_view(chunk.data(), static_cast<std::size_t>(got)));
        at += got;
    }
    for (long long step = 0; step < body.progressSteps(); ++step)
        showProgress(progress, console);
    addCounts(body.counted(), counters);
    for (const auto& line : tailLines(counters, body.logonDate()))
        target.writeLine(line);
    target.commit();
}

}  // namespace

void writeDisplayFile(const Settings& settings, DailyCounters& counters, Progress& progress,
                      Console& console, const Clock& clock, BodyThread* body) {
    if (body != nullptr && body->ahead()) {
        writeMadeAhead(settings, counters, progress, console, *body);
        return;
    }
    LineReader scan(scanFileName);
    DisplayTarget target(settings.displayFilePath);
    DisplayRun run{settings, counters, [&] { showProgress(progress, console); }, clock,
                   [&target](std::string_view line) { target.writeLine(line); }};
    composeDisplayFile(run, [&scan]() -> std::optional<std::string_view> {
        std::string_view line;
        if (!scan.nextLine(line)) return std::nullopt;
        return line;
    });
    scan.close();
    target.commit();
}

}  // namespace daytally
