#include "display/board_merge.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <queue>
#include <string>
#include <string_view>

#include "common/line_reader.h"
#include "display/caller_line.h"
#include "scan/line_kinds.h"
#include "scan/scan_file.h"

namespace daytally {

namespace {

// A board keeps one reader open for every node: small blocks keep its memory flat.
constexpr std::size_t partBlockSize = 16 * 1024;

// Characters 1-5 of a logon line as one number that orders as the bytes do: each byte in turn,
// a shorter text before a longer one it begins.
std::uint64_t timeKey(std::string_view logonLine) {
    const std::string_view time = logonLine.substr(0, 5);
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < 5; ++i)
        key = key << 8 | (i < time.size() ? static_cast<unsigned char>(time[i]) : 0U);
    return key << 8 | time.size();
}

// One node in the merge: its part of the scan file read up to its next caller line, which
// waits to be written.
class NodeCursor {
 public:
    NodeCursor(const BoardNode& node, const ScanPart& part, ScannedDay& day, ProgressTally& tally)
        : part_(day.scanFile.get(), part.start, part.length, partBlockSize),
          callers_(day.counters, day.today, node.settings.showLocals, tally,
                   [this](std::string_view line) {
                       waiting_.assign(line);
                       hasWaiting_ = true;
                   }) {
        part_.describeAs(std::string("scan file ") + scanFileName);
    }
    NodeCursor(const NodeCursor&) = delete;
    NodeCursor& operator=(const NodeCursor&) = delete;

    // Reads on to the node's next caller line, handling every sign-off line on the way as its
    // own run would; false when its part has no more.
    bool advance() {
        hasWaiting_ = false;
        std::string_view line;
        while (!hasWaiting_) {
            // The line before is looked at where the reader holds it, and kept aside only when
            // the reader must read on, which may move it.
            if (!part_.nextLineBuffered()) previous_ = kept_.assign(previous_);
            if (!part_.nextLine(line)) break;
            if (!begun_) startDate_.assign(dateField(line));
            begun_ = true;
            if (const auto kind = signOffKindOf(line)) {
                callers_.writeCallerLine(previous_, line, *kind);
                if (hasWaiting_) key_ = timeKey(previous_);
            }
            previous_ = line;
        }
        return hasWaiting_;
    }

    std::uint64_t key() const { return key_; }
    const std::string& waitingLine() const { return waiting_; }
    const std::string& logonDate() const { return callers_.logonDate(); }
    bool begun() const { return begun_; }
    const std::string& startDate() const { return startDate_; }

 private:
    LineReader part_;
    CallerLines callers_;
    std::string_view previous_;  // the line before the current one; empty before the start line
    std::string kept_;
    std::string waiting_;
    bool hasWaiting_ = false;
    std::uint64_t key_ = 0;
    bool begun_ = false;
    std::string startDate_;  // the date field of the part's start line
};

// A waiting node: its logon time, then its place in the order given.
struct Waiting {
    std::uint64_t key;
    std::size_t node;
    bool operator>(const Waiting& other) const {
        return key != other.key ? key > other.key : node > other.node;
    }
};

}  // namespace

std::string mergeCallerLines(const std::vector<BoardNode>& nodes, ScannedDay& day,
                             ProgressTally& tally, const LineSink& writeLine) {
    std::vector<std::unique_ptr<NodeCursor>> cursors;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (day.parts[i].length > 0)
            cursors.push_back(std::make_unique<NodeCursor>(nodes[i], day.parts[i], day, tally));
    }
    std::priority_queue<Waiting, std::vector<Waiting>, std::greater<>> waiting;
    for (std::size_t i = 0; i < cursors.size(); ++i) {
        if (cursors[i]->advance()) waiting.push({cursors[i]->key(), i});
    }
    std::optional<std::string> lastDate;
    while (!waiting.empty()) {
        const std::size_t next = waiting.top().node;
        waiting.pop();
        NodeCursor& cursor = *cursors[next];
        writeLine(cursor.waitingLine());
        lastDate = cursor.logonDate();
        if (cursor.advance()) waiting.push({cursor.key(), next});
    }
    if (lastDate) return *lastDate;
    for (const auto& cursor : cursors) {
        if (cursor->begun()) return cursor->startDate();
    }
    return {};
}

}  // namespace daytally
