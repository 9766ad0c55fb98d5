#include "common/line_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <thread>

#include "common/run_error.h"
#include "support/e2e.h"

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

TEST(LineReader, SplitsLinesAtCarriageReturns) {
    using Lines = std::vector<std::string>;
    const struct {
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"one\r\ntwo\r\n", {"one", "two"}},
        {"one\r\ntwo", {"one", "two"}},      // last line without CR LF
        {"one\rtwo\r", {"one", "two"}},      // a CR alone ends a line
        {"one\ntwo\r\n", {"one\ntwo"}},      // an LF alone is part of the line
        {"one\r\n\ntwo", {"one", "\ntwo"}},  // only one LF after a CR is skipped
        {"one\r\n\r\n\r\ntwo", {"one", "", "", "two"}},
        {"\r\n", {""}},
        {"\r", {""}},
        {"one\r\r\n", {"one", ""}},
        {"one\r\n\x1A", {"one"}},  // a 26 at the start of a line: no line
        {"\x1A", {}},
        {"one\r\ntw\x1Ao\r\nthree\r\n", {"one", "tw"}},  // text before the 26 is the last line
        {"one\r\x1A\ntwo", {"one"}},
        {"one\r\n\x1A\r\n", {"one"}},
        {std::string("a\0b\r\n", 5), {std::string("a\0b", 3)}},
        {"\xB3\xC4\xFF\r\n", {"\xB3\xC4\xFF"}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(readBytes(cases[i].bytes), cases[i].lines) << "case " << i;
    }
}

TEST(LineReader, ReadingPastTheLastLineIsError62) {
    for (const std::string bytes : {"", "one\r\n", "one", "\x1A", "one\r\n\x1Atwo"}) {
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

// Lines of every length around the block boundaries, shifted one byte at a time, so that a
// CR, its LF and every line end fall on each side of the boundaries at some shift.
TEST(LineReader, LinesAcrossBlockBoundariesComeOutWhole) {
    TempDir dir;
    std::vector<std::string> lines;
    std::string bytes;
    for (int i = 0; bytes.size() < 700 * 1024; ++i) {
        std::string line =
            std::to_string(i) + ":" + std::string(static_cast<std::size_t>(i % 97), 'x');
        if (i % 5 == 0) line += "\nlf";
        lines.push_back(line);
        bytes += line + "\r\n";
    }
    for (std::size_t shift = 0; shift < 103; ++shift) {
        const std::string prefix(shift, 'p');
        dir.write("f", prefix + "\r\n" + bytes);
        std::vector<std::string> got = readAll(dir.file("f"));
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got.front(), prefix);
        got.erase(got.begin());
        ASSERT_EQ(got, lines) << "shift " << shift;
    }
}

TEST(LineReader, ALineOfTheLongestLengthComesOutWhole) {
    const std::size_t longest = LineReader::maxLineLength;
    const struct {
        std::size_t length;
        std::vector<std::size_t> pieces;
    } cases[] = {
        {longest - 1, {longest - 1, 3}},
        {longest, {longest, 3}},
        {longest + 1, {longest, 1, 3}},
        {2 * longest, {longest, longest, 3}},
        {2 * longest + 5, {longest, longest, 5, 3}},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> got = readBytes(std::string(c.length, 'a') + "\r\nend\r\n");
        std::vector<std::size_t> lengths;
        for (const auto& line : got)
            lengths.push_back(line.size());
        EXPECT_EQ(lengths, c.pieces) << c.length;
        EXPECT_EQ(got.back(), "end");
    }
}

TEST(LineReader, AFileWithoutLineEndsComesInBoundedPieces) {
    TempDir dir;
    std::string bytes;
    for (int i = 0; bytes.size() < 3 * 1024 * 1024; ++i)
        bytes += static_cast<char>('a' + i % 26);
    dir.write("f", bytes);
    LineReader reader(dir.file("f"));
    std::string joined;
    while (reader.moreLines()) {
        const std::string_view piece = reader.readLine();
        ASSERT_LE(piece.size(), LineReader::maxLineLength);
        joined += piece;
    }
    EXPECT_EQ(joined, bytes);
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

}  // namespace
}  // namespace daytally
