#include "common/line_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/mman.h>
#include <sys/syscall.h>

#include <atomic>
#include <thread>

#include "common/run_error.h"
#include "support/e2e.h"
#include "support/fifo_wait.h"
#include "support/kernel_cases.h"

namespace daytally {
namespace {

using testing::TempDir;

std::vector<std::string> readAll(const std::string& name) {
    LineReader reader(name);
    std::vector<std::string> lines;
    while (reader.moreLines())
        lines.emplace_back(reader.readLine());
    return lines;
}

std::vector<std::string> readBytes(const std::string& bytes) {
    TempDir dir;
    dir.write("f", bytes);
    return readAll(dir.file("f"));
}

int readPastEndCode(const std::string& bytes) {
    TempDir dir;
    dir.write("f", bytes);
    LineReader reader(dir.file("f"));
    while (reader.moreLines())
        reader.readLine();
    try {
        reader.readLine();
    } catch (const RunError& e) {
        return e.code;
    }
    return 0;
}

TEST(LineReader, EndsLinesAtCrLfAtCrAndAtLf) {
    using Lines = std::vector<std::string>;
    const struct {
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"one\r\ntwo\r\n", {"one", "two"}},  // CR LF is one line end
        {"one\rtwo\r", {"one", "two"}},      // so is a CR alone
        {"one\ntwo\n", {"one", "two"}},      // and an LF alone
        {"one\r\ntwo", {"one", "two"}},      // a last line without an end
        {"one\ntwo", {"one", "two"}},
        {"one\rtwo", {"one", "two"}},
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},  // mixed in one file
        {"a\n\rb", {"a", "", "b"}},              // LF then CR: two ends, an empty line between
        {"a\r\r\nb", {"a", "", "b"}},            // CR then CR LF
        {"a\r\n\nb", {"a", "", "b"}},            // only one LF after a CR is skipped
        {"a\n\n\nb", {"a", "", "", "b"}},
        {"one\r\n\r\n\r\ntwo", {"one", "", "", "two"}},
        {"\r\n", {""}},
        {"\r", {""}},
        {"\n", {""}},
        {"\n\r\n", {"", ""}},
        {"one\r\n\x1A", {"one"}},  // a 26 at the start of a line: no line
        {"one\n\x1A", {"one"}},
        {"\x1A", {}},
        {"one\r\ntw\x1Ao\r\nthree\r\n", {"one", "tw"}},  // text before the 26 is the last line
        {"one\ntw\x1Ao\nthree\n", {"one", "tw"}},
        {"one\r\x1A\ntwo", {"one"}},
        {"one\r\n\x1A\r\n", {"one"}},
        {std::string("a\0b\r\n", 5), {std::string("a\0b", 3)}},
        {"\xB3\xC4\xFF\n", {"\xB3\xC4\xFF"}},
        // A last line without an end, longer than what came before it: the reader moves it
        // to the front of its buffer while it looks for more.
        {"ab\rlast line without an end", {"ab", "last line without an end"}},
        {"ab\r\nlast line without an end", {"ab", "last line without an end"}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(readBytes(cases[i].bytes), cases[i].lines) << "case " << i;
    }
}

TEST(LineReader, ReadingPastTheLastLineIsError62) {
    for (const std::string bytes :
         {"", "one\r\n", "one", "\x1A", "one\r\n\x1Atwo", "one\n", "one\r", "one\n\x1Atwo"}) {
        EXPECT_EQ(readPastEndCode(bytes), error::readPastEnd) << bytes;
    }
}

TEST(LineReader, OpeningFailsWithTheCodeOfTheFailure) {
    TempDir dir;
    dir.write("sub/file", "");
    const struct {
        std::string name;
        int code;
    } cases[] = {
        {dir.file("missing.log"), error::fileNotFound},
        {dir.file("missing/file"), error::pathNotFound},
        {dir.file("sub"), error::accessDenied},
        {"", error::badFileName},
    };
    for (const auto& c : cases) {
        int code = 0;
        try {
            LineReader reader(c.name);
        } catch (const RunError& e) {
            code = e.code;
        }
        EXPECT_EQ(code, c.code) << c.name;
    }
}

// Lines of every length around the block boundaries, shifted one byte at a time, so that each
// kind of line end (and both bytes of a CR LF) falls on each side of the boundaries at some shift.
TEST(LineReader, LinesAcrossBlockBoundariesComeOutWhole) {
    TempDir dir;
    const std::vector<std::vector<std::string>> endings = {
        {"\r\n"}, {"\r"}, {"\n"}, {"\r\n", "\n", "\r", "\r\n", "\n\r"}};
    for (const auto& ends : endings) {
        std::vector<std::string> lines;
        std::string bytes;
        for (std::size_t i = 0; bytes.size() < 700 * 1024; ++i) {
            const std::string& end = ends[i % ends.size()];
            lines.push_back(std::to_string(i) + ":" + std::string(i % 97, 'x'));
            bytes += lines.back() + end;
            if (end == "\n\r") lines.emplace_back();  // LF CR is two ends
        }
        for (std::size_t shift = 0; shift < 103; ++shift) {
            const std::string prefix(shift, 'p');
            dir.write("f", prefix + "\r\n" + bytes);
            std::vector<std::string> got = readAll(dir.file("f"));
            ASSERT_FALSE(got.empty());
            EXPECT_EQ(got.front(), prefix);
            got.erase(got.begin());
            ASSERT_EQ(got, lines) << "ends " << ends.size() << ", shift " << shift;
        }
    }
}

// A line of up to maxLineLength bytes comes out whole; a longer one is one line of its first
// maxLineLength bytes, its rest dropped however long it is, and the next line comes whole after it.
TEST(LineReader, ALineOverTheLongestLengthIsOneLineOfItsFirstBytes) {
    const std::size_t longest = LineReader::maxLineLength;
    const std::size_t lengths[] = {longest - 1,     longest,        longest + 1,    2 * longest,
                                   2 * longest + 5, 256 * 1024 - 1, 256 * 1024 + 7, 1 << 20};
    for (const std::string end : {"\r\n", "\r", "\n"}) {
        for (const std::size_t length : lengths) {
            std::string line;
            for (std::size_t i = 0; i < length; ++i)
                line += static_cast<char>('a' + i % 26);
            const std::vector<std::string> got = readBytes(line + end + "end" + end);
            const std::vector<std::string> expected = {line.substr(0, longest), "end"};
            EXPECT_EQ(got, expected) << length << " " << end.size();
        }
    }
}

TEST(LineReader, AFileWithoutLineEndsIsOneBoundedLine) {
    TempDir dir;
    std::string bytes;
    for (int i = 0; bytes.size() < 3 * 1024 * 1024; ++i)
        bytes += static_cast<char>('a' + i % 26);
    dir.write("f", bytes);
    LineReader reader(dir.file("f"));
    ASSERT_TRUE(reader.moreLines());
    EXPECT_EQ(reader.readLine(), std::string_view(bytes).substr(0, LineReader::maxLineLength));
    EXPECT_FALSE(reader.moreLines());
}

// A pipe hands out bytes as they are written: the LF of a line arrives in a later read than
// its CR, and the line after it must not begin with that LF.
TEST(LineReader, AnLfInALaterReadThanItsCrIsSkipped) {
    TempDir dir;
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    int writer = -1;
    std::thread opener([&] { writer = open(fifo.c_str(), O_WRONLY); });
    LineReader reader(fifo);
    opener.join();
    ASSERT_GE(writer, 0);
    ASSERT_EQ(write(writer, "first\r", 6), 6);
    EXPECT_EQ(reader.readLine(), "first");
    ASSERT_EQ(write(writer, "\nsecond\r", 8), 8);
    EXPECT_EQ(reader.readLine(), "second");
    ASSERT_EQ(write(writer, "\n", 1), 1);
    close(writer);
    EXPECT_FALSE(reader.moreLines());
}

// Opened before anyone writes to it, a FIFO is not an empty file: the open waits for the writer
// and the lines it writes are read to their end.
TEST(LineReader, AFifoOpenedBeforeItsWriterWaitsForIt) {
    if (!testing::waitChannelsKnown()) GTEST_SKIP() << "the kernel names no wait channels";
    TempDir dir;
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::atomic<pid_t> readerTask = 0;
    std::atomic<bool> done = false;
    std::vector<std::string> lines;
    std::thread reader([&] {
        readerTask = static_cast<pid_t>(syscall(SYS_gettid));
        lines = readAll(fifo);
        done = true;
    });
    while (readerTask == 0 || (!done && !testing::waitsForFifoPartner(getpid(), readerTask))) {
    }
    if (done) {
        reader.join();
        FAIL() << "the reader ended without waiting for a writer";
    }
    const int writer = open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    EXPECT_EQ(write(writer, "one\r\ntwo\nthree", 14), 14);
    close(writer);
    reader.join();
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three"}));
}

// What is appended to a regular file after it was opened waits for the next reading, whether
// it lands before the first read or halfway through.
// A FIFO's writer that holds its end open and writes nothing for the bound ends the reading
// with 24; lines that came before it are read.
TEST(LineReader, AWriterThatWritesNothingForTheBoundIs24) {
    using namespace std::chrono_literals;
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    FileDescriptor reading(ends[0]);
    const FileDescriptor writing(ends[1]);
    ASSERT_EQ(write(writing.get(), "first\r\n", 7), 7);
    LineReader reader(std::move(reading));
    reader.giveUpAfter(200ms);
    reader.describeAs("activity log NODE1.LOG");
    std::string_view line;
    ASSERT_TRUE(reader.nextLine(line));
    EXPECT_EQ(line, "first");
    try {
        reader.nextLine(line);
        ADD_FAILURE() << "a line came from a silent writer";
    } catch (const RunError& e) {
        EXPECT_EQ(e.code, error::deviceTimeOut);
        EXPECT_EQ(e.subject, "activity log NODE1.LOG");
        EXPECT_EQ(e.words, "its writer wrote nothing for 1 s");
    }
}

TEST(LineReader, AFileIsReadAsItStoodWhenOpened) {
    const struct {
        std::size_t readBeforeAppend;
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {0, "one\r\ntwo\r\n", {"one", "two"}},
        {1, "one\r\ntwo\r\n", {"one", "two"}},
        {2, "one\r\ntwo\r\n", {"one", "two"}},
        {1, "one\ntwo", {"one", "two"}},  // the appended bytes do not lengthen the last line
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.write("f", c.bytes);
        LineReader reader(dir.file("f"));
        std::vector<std::string> got;
        for (std::size_t i = 0; i < c.readBeforeAppend; ++i)
            got.emplace_back(reader.readLine());
        {
            std::ofstream append(dir.file("f"), std::ios::binary | std::ios::app);
            append << "late\r\nlater\r\n";
        }
        while (reader.moreLines())
            got.emplace_back(reader.readLine());
        EXPECT_EQ(got, c.lines) << c.bytes << " " << c.readBeforeAppend;
    }
}

// The size is that of the opening, however far the file has grown past the first block.
TEST(LineReader, ALargeFileAppendedToWhileReadEndsWhereItStood) {
    TempDir dir;
    std::string bytes;
    for (int i = 0; bytes.size() < 2 * 1024 * 1024; ++i)
        bytes += "line " + std::to_string(i) + "\r\n";
    dir.write("f", bytes);
    LineReader reader(dir.file("f"));
    std::string joined;
    joined += reader.readLine();
    joined += "\r\n";
    {
        std::ofstream append(dir.file("f"), std::ios::binary | std::ios::app);
        append << std::string(1024 * 1024, 'z') << "\r\n";
    }
    while (reader.moreLines()) {
        joined += reader.readLine();
        joined += "\r\n";
    }
    EXPECT_TRUE(joined == bytes);
}

// The lines of `bytes` by the reader's rules, a byte at a time.
std::vector<std::string> modelLines(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\x1A'));
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') {
            line += bytes[i];
            continue;
        }
        lines.push_back(std::move(line));
        line.clear();
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// Where the lines of a file holding `bytes`, taken by nextLine and, from a second reader, by
// readLine, first differ from `expected`; empty where they never do.
std::string firstDifference(std::string_view bytes, const std::vector<std::string>& expected) {
    const int fd = memfd_create("lines", MFD_CLOEXEC);
    if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        throw std::runtime_error("no file in memory");
    std::string difference;
    for (const bool byNextLine : {true, false}) {
        LineReader reader(fd);
        std::size_t count = 0;
        for (std::string_view line;; ++count) {
            const bool more = byNextLine ? reader.nextLine(line) : reader.moreLines();
            if (more && !byNextLine) line = reader.readLine();
            if (!more || count >= expected.size() || line != expected[count]) {
                if (more || count != expected.size())
                    difference = (byNextLine ? "nextLine" : "readLine") + std::string(", line ") +
                                 std::to_string(count);
                break;
            }
        }
        if (!difference.empty()) break;
    }
    close(fd);
    return difference;
}

// A line that brings the file's length to `offset` past a 64-byte boundary.
void padTo(std::string& bytes, std::size_t offset) {
    bytes.append((offset + 127 - bytes.size() % 64) % 64, 'p');
    bytes += '\n';
}

constexpr std::string_view filler = "Call 7\r\n\xB3 ab\rcd\n";

// The levels at which line ends are marked differently.
std::vector<Processor> markingLevels() {
    std::vector<Processor> levels;
    for (const Processor& level : testing::levelsToTry()) {
        if (!level.ssse3) levels.push_back(level);
    }
    return levels;
}

// Lines of every length 0-300 standing at every offset 0-63 from the boundaries of the words
// of line ends, with each kind of line end and a byte over 127 at every place, at each
// processor level: both ways of taking lines give the lines of the plain rules.
TEST(LineReader, TakesLinesOfEveryLengthAtEveryOffsetAtEveryLevel) {
    for (const std::string_view special : {"\r", "\n", "\r\n", "\xFF"}) {
        for (std::size_t phase = 0; phase < testing::spacing; ++phase) {
            std::string bytes;
            for (std::size_t offset = 0; offset < testing::offsets; ++offset) {
                for (std::size_t length = 0; length <= testing::longestCase; ++length) {
                    padTo(bytes, offset);
                    bytes += testing::caseBytes(filler, length, special, phase);
                }
            }
            const std::vector<std::string> expected = modelLines(bytes);
            for (const Processor& level : markingLevels()) {
                const testing::LevelInForce inForce(level);
                ASSERT_EQ(firstDifference(bytes, expected), "")
                    << testing::nameOf(level) << " " << special.size() << " phase " << phase;
            }
        }
    }
}

// Byte 26 at every place of a text from every offset ends the file there, whatever the words
// of line ends hold behind it.
TEST(LineReader, Byte26EndsTheFileAtEveryPlaceAndOffsetAtEveryLevel) {
    for (const Processor& level : markingLevels()) {
        const testing::LevelInForce inForce(level);
        for (std::size_t offset = 0; offset < testing::offsets; ++offset) {
            for (std::size_t place = 0; place <= 130; ++place) {
                std::string bytes;
                padTo(bytes, offset);
                bytes += testing::caseBytes(filler, 200, "\r\n", place % testing::spacing);
                bytes[bytes.size() - 200 + place] = '\x1A';
                ASSERT_EQ(firstDifference(bytes, modelLines(bytes)), "")
                    << testing::nameOf(level) << " offset " << offset << " place " << place;
            }
        }
    }
}

// A byte range of a file reads as a file of only those bytes would, whatever the block size and
// wherever the range lies in the file: a board merge reads each node's part of the scan file so.
TEST(LineReader, AByteRangeReadsAsAFileOfItsBytes) {
    std::string bytes;
    std::vector<std::size_t> starts{0};
    for (int i = 0; i < 400; ++i) {
        bytes +=
            std::to_string(i) + std::string(static_cast<std::size_t>(i * 7 % 300), 'x') + "\r\n";
        starts.push_back(bytes.size());
    }
    const int fd = memfd_create("range", MFD_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    const struct {
        std::size_t first, last;  // the lines the range holds, by their starts
    } ranges[] = {{0, 400}, {0, 1}, {17, 18}, {17, 250}, {399, 400}, {120, 120}};
    for (const std::size_t block :
         {std::size_t{1}, std::size_t{63}, std::size_t{4096}, LineReader::defaultBlockSize}) {
        for (const auto& r : ranges) {
            SCOPED_TRACE(std::to_string(block) + " " + std::to_string(r.first) + "-" +
                         std::to_string(r.last));
            const auto start = static_cast<off_t>(starts[r.first]);
            const auto length = static_cast<off_t>(starts[r.last] - starts[r.first]);
            LineReader reader(fd, start, length, block);
            std::vector<std::string> lines;
            for (std::string_view line; reader.nextLine(line);)
                lines.emplace_back(line);
            EXPECT_EQ(lines, modelLines(std::string_view(bytes).substr(
                                 starts[r.first], starts[r.last] - starts[r.first])));
        }
    }
    close(fd);
}

}  // namespace
}  // namespace daytally
