#include "common/line_writer.h"

#include <gtest/gtest.h>

#include "common/run_error.h"
#include "support/e2e.h"

namespace daytally {
namespace {

using testing::TempDir;
using namespace std::string_literals;

int createCode(const std::string& path) {
    try {
        LineWriter writer(LineWriter::createFile(path));
    } catch (const RunError& e) {
        return e.code;
    }
    return 0;
}

TEST(LineWriter, WritesEachLineWithCrLfExactlyAsGiven) {
    TempDir dir;
    LineWriter writer(LineWriter::createFile(dir.file("out")));
    writer.writeLine("one");
    writer.writeLine("");
    writer.writeLine("a\0\xB3\n"s);
    writer.write("no end");
    writer.close();
    EXPECT_EQ(dir.read("out"), "one\r\n\r\na\0\xB3\n\r\nno end"s);
}

// A file bound for the disk gets the same bytes, over several full buffers.
TEST(LineWriter, AFileForcedToDiskGetsTheSameBytes) {
    TempDir dir;
    std::string expected;
    for (const bool forced : {false, true}) {
        const std::string name = forced ? "forced" : "plain";
        LineWriter writer(LineWriter::createFile(dir.file(name)), forced);
        for (int i = 0; i < 20000; ++i) {
            const std::string line =
                std::to_string(i) + std::string(static_cast<std::size_t>(i % 97), 'x');
            writer.writeLine(line);
            if (!forced) expected += line + "\r\n";
        }
        writer.close(forced);
        EXPECT_EQ(dir.read(name), expected) << name;
    }
}

TEST(LineWriter, ReplacesAnExistingFile) {
    TempDir dir;
    dir.write("out", "old contents that are longer\r\n");
    LineWriter writer(LineWriter::createFile(dir.file("out")));
    writer.writeLine("new");
    writer.close();
    EXPECT_EQ(dir.read("out"), "new\r\n");
}

// Small and large writes mixed, so that the buffer fills, overflows and is bypassed.
TEST(LineWriter, KeepsTheOrderOfSmallAndLargeWrites) {
    TempDir dir;
    std::string expected;
    {
        LineWriter writer(LineWriter::createFile(dir.file("out")));
        for (int i = 0; i < 3000; ++i) {
            const std::size_t size =
                i % 500 == 7 ? 300 * 1024 + static_cast<std::size_t>(i) : i % 300;
            const std::string line(size, static_cast<char>('a' + i % 26));
            writer.writeLine(line);
            expected += line + "\r\n";
        }
        writer.close();
    }
    EXPECT_EQ(dir.read("out"), expected);
}

TEST(LineWriter, CreationFailsWithTheCodeOfTheFailure) {
    TempDir dir;
    dir.write("sub/file", "");
    EXPECT_EQ(createCode(""), error::badFileName);
    EXPECT_EQ(createCode(dir.file("missing/out")), error::pathNotFound);
    EXPECT_EQ(createCode(dir.file("sub")), error::accessDenied);
}

TEST(LineWriter, AFullDiskIsError61) {
    LineWriter writer(LineWriter::createFile("/dev/full"));
    writer.writeLine("one");
    try {
        writer.close();
        ADD_FAILURE() << "writing to a full device succeeded";
    } catch (const RunError& e) {
        EXPECT_EQ(e.code, error::diskFull);
    }
}

}  // namespace
}  // namespace daytally
