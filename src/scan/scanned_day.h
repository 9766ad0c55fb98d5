#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "common/file_descriptor.h"
#include "scan/daily_counters.h"

namespace daytally {

// One node's part of the scan file, its start line first; empty where its log holds no line of
// today.
struct ScanPart {
    off_t start = 0;
    off_t length = 0;
};

// What the scan made, which the writing phase takes: the day it scanned for (today's date as
// MM-DD-YYYY, or the asked day's, read once as the scan began, so a run that goes past midnight
// keeps to its day), the counts of the day's events, and the scan file kept open, with the bytes
// the scan wrote and each node's part of them. The writing phase reads the file back from here
// rather than by its name.
struct ScannedDay {
    std::string today;
    // A day asked for (--day): that whole day, its year too, up to the first line of a later
    // day. Otherwise today, by its month and day.
    bool wholeDay = false;
    DailyCounters counters{};
    FileDescriptor scanFile{};
    off_t length = -1;  // -1: all it holds
    std::vector<ScanPart> parts{};
};

}  // namespace daytally
