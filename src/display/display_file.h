#pragma once

#include "common/line_reader.h"
#include "display/caller_line.h"
#include "display/display_target.h"
#include "scan/run.h"

namespace daytally {

// Writes the whole bulletin to `writeLine` from the scan file's lines: the head, a caller line
// for each listed call (each sign-off line taken with the line just before it) and the tail
// with the statistics.
void composeDisplayFile(Run& run, LineReader& scan, const LineSink& writeLine);

// The run's own files as they stand now, which the display file must not be: the configuration
// file, the activity log and the scan file as the run opened or made them.
OwnFiles ownFiles(const Run& run);
// Adds the own files of one more node's run to those of a board.
void addOwnFiles(OwnFiles& board, const Run& node);

// The bulletin's path: the one given on the command line, else line 4 of `settings`.
const std::string& displayPathOf(const Run& run, const Settings& settings);
// Tells the note that the run is at the bulletin, with where its path was given.
void noteDisplayFile(Run& run, const Settings& settings);

// Writes the display file at the configured path from the scan file read back from
// run.scanFile, up to the length the scan wrote. The new file is complete and in place when
// this returns.
void writeDisplayFile(Run& run);

}  // namespace daytally
