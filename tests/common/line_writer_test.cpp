/*
 * Checks the bytes a LineWriter puts into a descriptor and the errors it raises when that
 * descriptor takes no more. The writer is handed only the descriptor's number, so each test keeps
 * the owning FileDescriptor alive for as long as the writer. Text goes in by writeLine or write,
 * and flush comes before the file is read back or a failure is looked for. The failure tests use a
 * full device and a pipe nobody reads.
 */
#include "common/line_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>

#include "common/file_descriptor.h"
#include "common/run_error.h"
#include "support/e2e.h"

namespace daytally {
namespace {

using testing::TempDir;
using namespace std::string_literals;

// Empties a file that is already there. A failed open is only recorded, so the caller still gets a
// descriptor, one that is not open.
FileDescriptor created(const std::string& path) {
    FileDescriptor file(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    EXPECT_TRUE(file.open()) << path;
    return file;
}

TEST(LineWriter, WritesEachLineWithCrLfExactlyAsGiven) {
    TempDir dir;
    const FileDescriptor file = created(dir.file("out"));
    LineWriter writer(file.get());
    writer.writeLine("one");
    writer.writeLine("");
    // The s suffix keeps the NUL, at which a plain literal would end. The LF inside the text stays
    // as it is and CR LF still follows.
    writer.writeLine("a\0\xB3\n"s);
    writer.write("no end");
    writer.flush();
    EXPECT_EQ(dir.read("out"), "one\r\n\r\na\0\xB3\n\r\nno end"s);
}

// A file bound for the disk gets the same bytes, over several full buffers.
TEST(LineWriter, AFileForcedToDiskGetsTheSameBytes) {
    TempDir dir;
    std::string expected;
    for (const bool forced : {false, true}) {
        const std::string name = forced ? "forced" : "plain";
        const FileDescriptor file = created(dir.file(name));
        LineWriter writer(file.get(), forced);
        for (int i = 0; i < 20000; ++i) {
            const std::string line =
                std::to_string(i) + std::string(static_cast<std::size_t>(i % 97), 'x');
            writer.writeLine(line);
            // Built in the unforced pass alone, which runs first; the forced pass is compared with
            // the same text.
            if (!forced) expected += line + "\r\n";
        }
        writer.flush();
        EXPECT_EQ(dir.read(name), expected) << name;
    }
}

// Small and large writes mixed, so that the buffer fills, overflows and is bypassed.
TEST(LineWriter, KeepsTheOrderOfSmallAndLargeWrites) {
    TempDir dir;
    std::string expected;
    {
        const FileDescriptor file = created(dir.file("out"));
        LineWriter writer(file.get());
        for (int i = 0; i < 3000; ++i) {
            const std::size_t size =
                i % 500 == 7 ? 300 * 1024 + static_cast<std::size_t>(i) : i % 300;
            const std::string line(size, static_cast<char>('a' + i % 26));
            writer.writeLine(line);
            expected += line + "\r\n";
        }
        writer.flush();
    }
    EXPECT_EQ(dir.read("out"), expected);
}

TEST(LineWriter, AFullDiskIsError61) {
    const FileDescriptor file = created("/dev/full");
    LineWriter writer(file.get());
    // Stands outside the try: the error is expected from flush, and one thrown here would fail the
    // test.
    writer.writeLine("one");
    try {
        writer.flush();
        ADD_FAILURE() << "writing to a full device succeeded";
    } catch (const RunError& e) {
        EXPECT_EQ(e.code, error::diskFull);
    }
}

// A FIFO or device written without blocking: a reader that takes bytes keeps the writing going
// however slowly, one that takes none for the bound ends it with 24 and says so.
TEST(LineWriter, AReaderThatReadsNothingForTheBoundIs24) {
    using namespace std::chrono_literals;
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC | O_NONBLOCK), 0);
    // The reading end stays open though nobody reads it; were it closed, writing would fail with a
    // broken pipe instead of waiting.
    const FileDescriptor reading(ends[0]), writing(ends[1]);
    const std::string line(1000, 'x');
    LineWriter writer(writing.get());
    writer.giveUpAfter(200ms);
    writer.describeAs("display file NODE1.BBS");
    const auto start = std::chrono::steady_clock::now();
    try {
        for (int i = 0; i < 1000; ++i)
            writer.writeLine(line);
        writer.flush();
        ADD_FAILURE() << "a megabyte went into a pipe nobody reads";
    } catch (const RunError& e) {
        EXPECT_EQ(e.code, error::deviceTimeOut);
        EXPECT_EQ(e.subject, "display file NODE1.BBS");
        // The 200 ms bound is worded as 1 s.
        EXPECT_EQ(e.words, "its reader read nothing for 1 s");
    }
    EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms);
}

}  // namespace
}  // namespace daytally
