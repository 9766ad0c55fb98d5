#include "display/board_merge.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/line_reader.h"
#include "display/caller_line.h"
#include "scan/line_kinds.h"
#include "scan/scan_file.h"

namespace daytally {

namespace {

// A board keeps one reader open for every node: they share one large block between them, so
// memory stays flat however many nodes there are, down to a small block each.
constexpr std::size_t smallestPartBlock = 16 * 1024;

std::size_t partBlockSize(std::size_t parts) {
    return std::max(LineReader::defaultBlockSize / std::max<std::size_t>(parts, 1),
                    smallestPartBlock);
}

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
// waits to be written; or, once no other node waits, its caller lines written as they come.
class NodeCursor {
 public:
    NodeCursor(const BoardNode& node, const ScanPart& part, ScannedDay& day, ProgressTally& tally,
               std::size_t blockSize)
        : part_(day.scanFile.get(), part.start, part.length, blockSize),
          callers_(day, node.settings.showLocals, tally,
                   [this](std::string_view line) { take(line); }) {
        part_.describeAs(std::string("scan file ") + scanFileName);
        part_.beforeReading([&tally] { tally.show(); });
    }
    NodeCursor(const NodeCursor&) = delete;
    NodeCursor& operator=(const NodeCursor&) = delete;

    // Reads on to the node's next caller line, handling every sign-off line on the way as its
    // own run would; false when its part has no more.
    bool advance() {
        hasWaiting_ = false;
        std::string_view line;
        if (!begun_) {
            begun_ = true;
            if (!part_.nextLine(line)) return false;
            startDate_.assign(dateField(line));
            handle(line);
        }
        while (!hasWaiting_) {
            // The line before is looked at where the reader holds it, and kept aside only when
            // the reader must read on, which may move it.
            if (!part_.nextLineBuffered()) previous_ = kept_.assign(previous_);
            if (!part_.nextLine(line)) break;
            handle(line);
        }
        return hasWaiting_;
    }

    // Writes the rest of the node's caller lines to `writeLine` as they come; true when it
    // wrote any.
    bool writeRestTo(const LineSink& writeLine) {
        out_ = &writeLine;
        advance();
        return wroteRest_;
    }

    std::uint64_t key() const { return key_; }
    const std::string& waitingLine() const { return waiting_; }
    // The logon date of the call last handed on: waiting, or written by writeRestTo.
    std::string_view logonDate() const { return logonDate_.view(); }
    const std::string& startDate() const { return startDate_; }

 private:
    void handle(std::string_view line) {
        if (const auto kind = signOffKindOf(line)) callers_.writeCallerLine(previous_, line, *kind);
        previous_ = line;
    }
    // A caller line of the node's, from its logon line `previous_`.
    void take(std::string_view line) {
        logonDate_.assign(callers_.logonDate());
        if (out_ != nullptr) {
            (*out_)(line);
            wroteRest_ = true;
            return;
        }
        waiting_.assign(line);
        hasWaiting_ = true;
        key_ = timeKey(previous_);
    }

    LineReader part_;
    CallerLines callers_;
    std::string_view previous_;  // the line before the current one; empty before the start line
    std::string kept_;
    std::string waiting_;
    bool hasWaiting_ = false;
    std::uint64_t key_ = 0;
    DateText logonDate_;
    const LineSink* out_ = nullptr;
    bool wroteRest_ = false;
    bool begun_ = false;
    std::string startDate_;  // the date field of the part's start line
};

// The nodes whose caller lines wait, earliest first: a binary heap of their logon times, where
// the node that wrote takes the top's place with its next line, a few compares for each line.
// One sift down in place: std::pop_heap and std::push_heap, a sift each, cost a 32-node board 2 %.
class WaitingNodes {
 public:
    bool empty() const { return heap_.empty(); }
    std::size_t size() const { return heap_.size(); }
    std::size_t first() const { return heap_.front().node; }
    void add(std::uint64_t key, std::size_t node) {
        heap_.push_back({key, node});
        for (std::size_t at = heap_.size() - 1; at > 0 && heap_[at] < heap_[(at - 1) / 2];
             at = (at - 1) / 2)
            std::swap(heap_[at], heap_[(at - 1) / 2]);
    }
    // The first node waits again with its next line's time.
    void replaceFirst(std::uint64_t key) {
        heap_.front().key = key;
        siftDown();
    }
    void dropFirst() {
        heap_.front() = heap_.back();
        heap_.pop_back();
        siftDown();
    }

 private:
    // A logon time, then the place in the order given.
    struct Entry {
        std::uint64_t key;
        std::size_t node;
        bool operator<(const Entry& other) const {
            return key != other.key ? key < other.key : node < other.node;
        }
    };

    void siftDown() {
        const std::size_t size = heap_.size();
        for (std::size_t at = 0;;) {
            std::size_t least = at;
            for (const std::size_t child : {2 * at + 1, 2 * at + 2}) {
                if (child < size && heap_[child] < heap_[least]) least = child;
            }
            if (least == at) return;
            std::swap(heap_[at], heap_[least]);
            at = least;
        }
    }

    std::vector<Entry> heap_;
};

}  // namespace

std::string mergeCallerLines(const std::vector<BoardNode>& nodes, ScannedDay& day,
                             ProgressTally& tally, const LineSink& writeLine) {
    const std::size_t blockSize = partBlockSize(static_cast<std::size_t>(
        std::ranges::count_if(day.parts, [](const ScanPart& part) { return part.length > 0; })));
    std::vector<std::unique_ptr<NodeCursor>> cursors;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (day.parts[i].length > 0)
            cursors.push_back(
                std::make_unique<NodeCursor>(nodes[i], day.parts[i], day, tally, blockSize));
    }
    WaitingNodes waiting;
    for (std::size_t i = 0; i < cursors.size(); ++i) {
        if (cursors[i]->advance()) waiting.add(cursors[i]->key(), i);
    }
    std::optional<std::string> lastDate;
    while (!waiting.empty()) {
        NodeCursor& cursor = *cursors[waiting.first()];
        writeLine(cursor.waitingLine());
        lastDate = std::string(cursor.logonDate());
        // The last node waiting has no other to wait for.
        if (waiting.size() == 1) {
            if (cursor.writeRestTo(writeLine)) lastDate = std::string(cursor.logonDate());
            break;
        }
        if (cursor.advance()) {
            waiting.replaceFirst(cursor.key());
        } else {
            waiting.dropFirst();
        }
    }
    // A day asked for is its own heading, as its start line has it.
    if (lastDate && !day.wholeDay) return *lastDate;
    // Every part begins with its start line, which the first advance has read.
    return cursors.empty() ? std::string() : cursors.front()->startDate();
}

}  // namespace daytally
