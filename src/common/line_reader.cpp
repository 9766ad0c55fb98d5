#include "common/line_reader.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "common/file_system.h"
#include "common/run_error.h"

namespace daytally {

namespace {
constexpr std::size_t blockSize = 256 * 1024;
constexpr std::size_t room = blockSize + LineReader::maxLineLength + 1;
// The line ends are marked 64 bytes at a time; the last word may reach past the bytes read.
constexpr std::size_t overRead = 64;
constexpr char endOfFileMark = 26;

// Bit i set when bytes[i] is a CR or an LF, for the 64 bytes from `bytes`.
std::uint64_t lineEndsOf(const char* bytes) {
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    std::uint64_t ends = 0;
    for (unsigned part = 0; part < 4; ++part) {
        const __m128i sixteen =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * part));
        const auto found = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi8(sixteen, cr), _mm_cmpeq_epi8(sixteen, lf))));
        ends |= std::uint64_t{found} << (16 * part);
    }
    return ends;
#else
    std::uint64_t ends = 0;
    for (unsigned i = 0; i < 64; ++i) {
        if (bytes[i] == '\r' || bytes[i] == '\n') ends |= std::uint64_t{1} << i;
    }
    return ends;
#endif
}
#if defined(__x86_64__) && defined(__GNUC__)
// The same for `words` runs of 64 bytes, 32 bytes at a time, where the processor allows.
__attribute__((target("avx2"))) void markLineEndsWide(const char* bytes, std::uint64_t* ends,
                                                      std::size_t words) {
    const __m256i cr = _mm256_set1_epi8('\r');
    const __m256i lf = _mm256_set1_epi8('\n');
    for (std::size_t word = 0; word < words; ++word) {
        const char* const at = bytes + 64 * word;
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32));
        const auto lowEnds = static_cast<std::uint32_t>(_mm256_movemask_epi8(
            _mm256_or_si256(_mm256_cmpeq_epi8(low, cr), _mm256_cmpeq_epi8(low, lf))));
        const auto highEnds = static_cast<std::uint32_t>(_mm256_movemask_epi8(
            _mm256_or_si256(_mm256_cmpeq_epi8(high, cr), _mm256_cmpeq_epi8(high, lf))));
        ends[word] = std::uint64_t{lowEnds} | std::uint64_t{highEnds} << 32;
    }
}

// Asked once as the program starts.
const bool wideMarking = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
#endif

void markLineEnds(const char* bytes, std::uint64_t* ends, std::size_t words) {
#if defined(__x86_64__) && defined(__GNUC__)
    if (wideMarking) {
        markLineEndsWide(bytes, ends, words);
        return;
    }
#endif
    for (std::size_t word = 0; word < words; ++word)
        ends[word] = lineEndsOf(bytes + 64 * word);
}

}  // namespace

LineReader::LineReader(std::string_view name)
    : owned_(openForReading(name)),
      fd_(owned_.get()),
      buffer_(room + overRead),
      ends_(room / 64 + 1) {
    // A log the BBS appends to during the run is read as it stood when the run began. The
    // kernel's pseudo-files show the size 0 whatever they hold: they are read to their end.
    struct stat info {};
    if (fstat(fd_, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        sizeAtOpen_ = info.st_size;
    }
    mayWait_ = fstat(fd_, &info) == 0 && !S_ISREG(info.st_mode);
}

LineReader::LineReader(int fd, off_t length)
    : fd_(fd), buffer_(room + overRead), ends_(room / 64 + 1), sizeAtOpen_(length) {}

void LineReader::close() {
    owned_.reset();
    fd_ = -1;
}

// Up to `room` bytes at the reader's position; 0 at the end. A borrowed descriptor is read at
// the reader's own offset, as its owner may have moved it.
ssize_t LineReader::readMore(char* into, std::size_t room) {
    if (beforeReading_) beforeReading_();
    ssize_t got;
    if (sizeAtOpen_ >= 0) {
        if (position_ >= sizeAtOpen_) return 0;
        room = std::min(room, static_cast<std::size_t>(sizeAtOpen_ - position_));
    }
    if (mayWait_ && beforeWaiting_) {
        pollfd ready{fd_, POLLIN, 0};
        if (poll(&ready, 1, 0) == 0) beforeWaiting_();
    }
    do {
        got = owned_.open() ? ::read(fd_, into, room) : ::pread(fd_, into, room, position_);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        RunError failure{errorCodeFor(errno), errno};
        failure.subject = subject_;
        throw failure;
    }
    return got;
}

// Reads more bytes behind the unread ones; false when the file has none left.
bool LineReader::fill() {
    if (eof_) return false;
    std::size_t marked = end_;  // the bytes before it have their line ends marked
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
        marked = 0;
    }
    ssize_t got = readMore(buffer_.data() + end_, room - end_);
    if (got == 0) {
        eof_ = true;
        return false;
    }
    const char* mark = static_cast<const char*>(
        std::memchr(buffer_.data() + end_, endOfFileMark, static_cast<std::size_t>(got)));
    if (mark != nullptr) {
        got = mark - (buffer_.data() + end_);
        eof_ = true;
    }
    end_ += static_cast<std::size_t>(got);
    position_ += static_cast<off_t>(got);
    const std::size_t first = marked / 64;
    markLineEnds(buffer_.data() + first * 64, ends_.data() + first, (end_ + 63) / 64 - first);
    return got > 0;
}

bool LineReader::moreLines() {
    for (;;) {
        if (skipLf_ && begin_ < end_) {
            skipLf_ = false;
            if (buffer_[begin_] == '\n') ++begin_;
        }
        if (begin_ < end_ && !skipLf_) return true;
        if (!fill() && begin_ >= end_) return false;
    }
}

std::string_view LineReader::readLine() {
    if (!moreLines()) throw RunError{error::readPastEnd};
    return takeLine();
}

// Where the first CR or LF at `from` or after it lies, or `limit` when there is none before it.
std::size_t LineReader::nextEnd(std::size_t from, std::size_t limit) const {
    std::size_t word = from / 64;
    std::uint64_t ends = ends_[word] & (~std::uint64_t{0} << (from % 64));
    while (ends == 0) {
        if (++word * 64 >= limit) return limit;
        ends = ends_[word];
    }
    return std::min(word * 64 + static_cast<std::size_t>(std::countr_zero(ends)), limit);
}

// The line that moreLines() has found to follow: up to the first CR or LF, searched no further
// than the longest line.
std::string_view LineReader::takeLine() {
    for (;;) {
        const char* from = buffer_.data() + begin_;
        const std::size_t window = std::min(end_ - begin_, maxLineLength + 1);
        const std::size_t length = nextEnd(begin_, begin_ + window) - begin_;
        // A line of exactly maxLineLength followed by its end comes out whole, not as a piece
        // and an empty line.
        if (length < window) {
            passLineEnd(begin_ + length);
            return {from, length};
        }
        if (end_ - begin_ <= maxLineLength && fill()) continue;
        // A piece of an overlong line, or the last line without an end; a fill that found no
        // more bytes may still have moved the unread ones.
        const std::string_view line(buffer_.data() + begin_,
                                    std::min(end_ - begin_, maxLineLength));
        begin_ += line.size();
        return line;
    }
}

}  // namespace daytally
