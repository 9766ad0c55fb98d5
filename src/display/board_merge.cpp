#include "display/board_merge.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/line_reader.h"
#include "common/run_error.h"
#include "common/text.h"
#include "display/caller_line.h"
#include "display/display_file.h"
#include "display/display_lines.h"
#include "display/display_target.h"
#include "scan/line_kinds.h"
#include "scan/scan_file.h"

namespace daytally {

namespace {

// The lines of one node's part of the scan file, which the scan wrote each ended by CR LF,
// read through a small buffer of its own: a board keeps one of these open for every node.
class PartReader {
 public:
    PartReader(int fd, off_t start, off_t length)
        : fd_(fd), position_(start), end_(start + length), buffer_(initialRoom) {}

    // The next line, valid until the next call; false at the end of the part.
    bool nextLine(std::string_view& line) {
        for (;;) {
            const char* const from = buffer_.data() + begin_;
            if (const void* lf = std::memchr(from, '\n', filled_ - begin_)) {
                const auto* end = static_cast<const char*>(lf);
                begin_ = static_cast<std::size_t>(end - buffer_.data()) + 1;
                if (end > from && end[-1] == '\r') --end;
                line = {from, static_cast<std::size_t>(end - from)};
                return true;
            }
            if (!fill()) {
                // A last line without its end, which the scan never writes.
                if (begin_ == filled_) return false;
                line = {from, filled_ - begin_};
                begin_ = filled_;
                return true;
            }
        }
    }

 private:
    static constexpr std::size_t initialRoom = 16 * 1024;

    // Reads more of the part behind the unread bytes, making room for a line as long as the
    // longest the scan writes; false at the part's end.
    bool fill() {
        if (position_ >= end_) return false;
        if (begin_ > 0) {
            std::memmove(buffer_.data(), buffer_.data() + begin_, filled_ - begin_);
            filled_ -= begin_;
            begin_ = 0;
        }
        if (filled_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
        const auto room = static_cast<off_t>(buffer_.size() - filled_);
        ssize_t got;
        do {
            got = pread(fd_, buffer_.data() + filled_,
                        static_cast<std::size_t>(std::min(room, end_ - position_)), position_);
        } while (got < 0 && errno == EINTR);
        if (got < 0) {
            RunError failure{errorCodeFor(errno), errno};
            failure.subject = std::string("scan file ") + scanFileName;
            throw failure;
        }
        if (got == 0) {
            // The scan file is shorter than the scan left it.
            end_ = position_;
            return false;
        }
        filled_ += static_cast<std::size_t>(got);
        position_ += got;
        return true;
    }

    int fd_;
    off_t position_;
    off_t end_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;
    std::size_t filled_ = 0;
};

// One node in the merge: its part of the scan file read up to its next caller line, which
// waits to be written.
class NodeCursor {
 public:
    NodeCursor(Run& run, const BoardNode& node)
        : node_(node),
          part_(run.scanFile.get(), node.partStart, node.partLength),
          callers_(run, [this](std::string_view line) {
              waiting_.assign(line);
              hasWaiting_ = true;
          }) {}
    NodeCursor(const NodeCursor&) = delete;
    NodeCursor& operator=(const NodeCursor&) = delete;

    // Reads on to the node's next caller line, handling every sign-off line on the way as its
    // own run would; false when its part has no more.
    bool advance() {
        hasWaiting_ = false;
        std::string_view line;
        while (!hasWaiting_ && part_.nextLine(line)) {
            if (!begun_) startDate_.assign(dateField(line));
            begun_ = true;
            if (const auto kind = signOffKindOf(line)) {
                callers_.writeCallerLine(previous_, line, *kind);
                if (hasWaiting_) {
                    logonTime_.assign(firstChars(previous_, 5));
                    logonDate_ = callers_.logonDate();
                }
            }
            previous_.assign(line);
        }
        return hasWaiting_;
    }

    const BoardNode& node() const { return node_; }
    bool waits() const { return hasWaiting_; }
    const std::string& waitingLine() const { return waiting_; }
    const std::string& logonTime() const { return logonTime_; }
    const std::string& logonDate() const { return logonDate_; }
    const std::string& startDate() const { return startDate_; }

 private:
    const BoardNode& node_;
    PartReader part_;
    CallerLines callers_;
    std::string previous_;  // the line before the current one; empty before the start line
    std::string waiting_;
    bool hasWaiting_ = false;
    std::string logonTime_;
    std::string logonDate_;
    bool begun_ = false;
    std::string startDate_;  // the date field of the part's start line
};

// The run's own files, which the bulletin must never be: every node's, as its own run has them.
OwnFiles boardOwnFiles(Run& run, const std::vector<BoardNode>& nodes) {
    OwnFiles own;
    for (const BoardNode& node : nodes) {
        enterNode(run, node);
        addOwnFiles(own, run);
    }
    return own;
}

// The cursor whose waiting line has the smallest logon time, the first in the order given
// where times are equal; null when none waits.
NodeCursor* earliest(const std::vector<std::unique_ptr<NodeCursor>>& cursors) {
    NodeCursor* first = nullptr;
    for (const auto& cursor : cursors) {
        if (cursor->waits() && (first == nullptr || cursor->logonTime() < first->logonTime()))
            first = cursor.get();
    }
    return first;
}

}  // namespace

void writeBoardDisplayFile(Run& run, const std::vector<BoardNode>& nodes) {
    const BoardNode& head = nodes.front();
    const OwnFiles own = boardOwnFiles(run, nodes);
    enterNode(run, head);
    noteDisplayFile(run, head.settings);
    DisplayTarget target(displayPathOf(run, head.settings), own);
    target.beforeWritingDirectly([&run] { run.console.presentNow(); });
    for (const auto& line : headLines(head.settings))
        target.writeLine(line);

    std::vector<std::unique_ptr<NodeCursor>> cursors;
    for (const BoardNode& node : nodes) {
        if (node.partLength > 0) cursors.push_back(std::make_unique<NodeCursor>(run, node));
    }
    // The caller lines read a node's own settings (its line 5) from the run.
    const BoardNode* current = nullptr;
    const auto advance = [&](NodeCursor& cursor) {
        if (current != &cursor.node()) enterNode(run, *(current = &cursor.node()));
        cursor.advance();
    };
    for (const auto& cursor : cursors)
        advance(*cursor);
    std::optional<std::string> lastDate;
    while (NodeCursor* next = earliest(cursors)) {
        target.writeLine(next->waitingLine());
        lastDate = next->logonDate();
        advance(*next);
    }
    // Every cursor's part begins with its start line, which its first advance has read.
    if (!lastDate) lastDate = cursors.empty() ? "" : cursors.front()->startDate();
    for (const auto& line : tailLines(run.counters, *lastDate))
        target.writeLine(line);
    run.scanFile.reset();
    target.commit();
}

}  // namespace daytally
