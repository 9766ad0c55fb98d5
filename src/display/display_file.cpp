/*
 * Writes the bulletin from start to end: writeDisplayFile opens the target, lets
 * composeDisplayFile send it the head, the merged caller lines and the tail, then commits it. The
 * merge fills the counters in `day` that the tail prints, so the lines have to be made in that
 * order. `nodes` must hold at least one node, as the first gives the head and the display path.
 */
#include "display/display_file.h"

#include <sys/stat.h>

#include <string>

#include "common/file_system.h"
#include "display/board_merge.h"
#include "display/display_lines.h"

namespace daytally {

void composeDisplayFile(const std::vector<BoardNode>& nodes, ScannedDay& day, ProgressTally& tally,
                        const LineSink& writeLine) {
    for (const auto& line : headLines(nodes.front().settings))
        writeLine(line);
    // Must run before tailLines, which takes the counts made here and this date.
    const std::string date = mergeCallerLines(nodes, day, tally, writeLine);
    for (const auto& line : tailLines(day.counters, date))
        writeLine(line);
}

OwnFiles ownFiles(const std::vector<BoardNode>& nodes, const ScannedDay& day) {
    OwnFiles own{{identityOf(day.scanFile.get())}, {}};
    for (const BoardNode& node : nodes) {
        own.files.push_back(node.configurationFile);
        own.files.push_back(node.activityLog);
    }
    struct stat here {};
    if (stat(".", &here) == 0) own.currentDirectory = identityOf(here);
    // A file without a known identity cannot be compared with the target, so it is dropped.
    std::erase_if(own.files, [](const FileIdentity& file) { return !file.known(); });
    return own;
}

// Returns a reference into one of its arguments, so that argument must outlive its use.
const std::string& displayPathOf(const std::optional<std::string>& bulletin,
                                 const Settings& settings) {
    return bulletin ? *bulletin : settings.displayFilePath;
}

void noteDisplayFile(FailureNote& note, const BoardNode& node,
                     const std::optional<std::string>& bulletin) {
    noteFile(note, node, "display file", displayPathOf(bulletin, node.settings), 4);
    if (bulletin) note.origin = "--bulletin";
}

void writeDisplayFile(const std::vector<BoardNode>& nodes, ScannedDay& day,
                      const std::optional<std::string>& bulletin, const WritingCalls& calls) {
    const BoardNode& head = nodes.front();
    noteDisplayFile(calls.note, head, bulletin);
    DisplayTarget target(displayPathOf(bulletin, head.settings), ownFiles(nodes, day));
    target.beforeWritingDirectly(calls.presentNow);
    composeDisplayFile(nodes, day, calls.tally,
                       [&target](std::string_view line) { target.writeLine(line); });
    // Released only now: ownFiles took its identity and the merge read the caller lines from it.
    day.scanFile.reset();
    target.commit();
}

}  // namespace daytally
