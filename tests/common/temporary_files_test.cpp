/*
 * Covers the life of a temporary file's name: a prefix made from the target's name, six random
 * characters after it, and the later removal of leftovers recognised by that pattern. Whether a
 * leftover is still in use is told by a lock on the whole file, so the lock is tested here too.
 * The removal test fills a directory with names that each fail one condition and compares what
 * remains.
 */
#include "common/temporary_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "common/file_descriptor.h"
#include "common/file_lock.h"
#include "support/e2e.h"

namespace daytally {
namespace {

using testing::TempDir;

// The name between a dot and a dot.
std::string dotted(std::string name) {
    name.insert(name.begin(), '.');
    name += '.';
    return name;
}

// The count is of repetitions, not bytes: 124 times a two-byte character gives 248 bytes.
std::string repeated(std::string_view text, int times) {
    std::string result;
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}

TEST(TemporaryPrefix, FitsTheNameLimitWithoutCuttingACharacter) {
    // Two dots and six random characters take 8 bytes of the limit, so 255 leaves 247 for the name
    // and 20 leaves 12. The two-byte case keeps 123 characters, 246 bytes, one below what would
    // fit.
    const struct {
        std::string name;
        long nameMax;
        std::string prefix;
    } cases[] = {
        {"CALLERS.BBS", 255, ".CALLERS.BBS."},
        {repeated("B", 247), 255, dotted(repeated("B", 247))},
        {repeated("B", 248), 255, dotted(repeated("B", 247))},
        {repeated("B", 255), 255, dotted(repeated("B", 247))},
        {repeated("B", 14), 20, dotted(repeated("B", 12))},
        // 124 two-byte characters: 247 bytes would end inside the last one kept.
        {repeated("\xC3\xA4", 124), 255, dotted(repeated("\xC3\xA4", 123))},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(temporaryPrefix(c.name, c.nameMax), c.prefix) << c.name.size();
        EXPECT_LE(temporaryName(temporaryPrefix(c.name, c.nameMax)).size(),
                  static_cast<std::size_t>(c.nameMax));
    }
}

TEST(TemporaryName, IsThePrefixAndSixFreshLettersOrDigits) {
    const std::string first = temporaryName(".BULL.ANS.");
    const std::string second = temporaryName(".BULL.ANS.");
    EXPECT_TRUE(isTemporaryName(first, ".BULL.ANS."));
    EXPECT_NE(first, second);
    // In turn: five characters, seven, a character that is neither letter nor digit, no prefix, a
    // different prefix, and a slash after a good name.
    for (const char* other : {".BULL.ANS.abcde", ".BULL.ANS.abcdefg", ".BULL.ANS.abc-ef",
                              "BULL.ANS", ".BULL.AN.abcdef", ".BULL.ANS.Ab12Cd/"}) {
        EXPECT_FALSE(isTemporaryName(other, ".BULL.ANS.")) << other;
    }
    EXPECT_TRUE(isTemporaryName(".BULL.ANS.Ab12Cd", ".BULL.ANS."));
}

// Only what no run holds goes: a temporary locked through another open file stays, as do
// names of another pattern, directories and another user's files.
TEST(RemoveStaleTemporaries, RemovesOnlyFinishedRunsOfThisUser) {
    TempDir dir;
    for (const char* name : {".BULL.ANS.Killed", ".BULL.ANS.Going1", ".BULL.ANS.keep",
                             ".OTHER.ANS.Killed", "BULL.ANS"}) {
        dir.write(name, "x");
    }
    // "Direct" has six letters, so the name fits the pattern and only its being a directory keeps
    // it. By contrast ".BULL.ANS.keep" is two characters short.
    std::filesystem::create_directory(dir.file(".BULL.ANS.Direct"));
    const bool root = geteuid() == 0;
    if (root) {
        dir.write(".BULL.ANS.Others", "x");
        ASSERT_EQ(chown(dir.file(".BULL.ANS.Others").c_str(), 4102, 4100), 0);
    }
    // This descriptor has to stay open until after the removal, since closing it would give up the
    // lock.
    const FileDescriptor going(open(dir.file(".BULL.ANS.Going1").c_str(), O_RDWR | O_CLOEXEC));
    ASSERT_EQ(lockWholeFile(going.get(), true), FileLock::Taken);
    const FileDescriptor directory(open(dir.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));

    removeStaleTemporaries(directory.get(), ".BULL.ANS.");

    std::vector<std::string> kept{".BULL.ANS.Direct", ".BULL.ANS.Going1", ".BULL.ANS.keep",
                                  ".OTHER.ANS.Killed", "BULL.ANS"};
    // The list is in byte order, where capitals come before small letters: "Others" belongs after
    // "Going1" and before "keep".
    if (root) kept.insert(kept.begin() + 2, ".BULL.ANS.Others");
    EXPECT_EQ(dir.names(), kept);
}

TEST(LockWholeFile, ExcludesAnotherOpenFileUntilClosed) {
    TempDir dir;
    dir.write("f", "x");
    FileDescriptor first(open(dir.file("f").c_str(), O_RDWR | O_CLOEXEC));
    const FileDescriptor second(open(dir.file("f").c_str(), O_RDONLY | O_CLOEXEC));
    EXPECT_EQ(lockWholeFile(first.get(), true), FileLock::Taken);
    // Both descriptors belong to this one process, so the lock must go with the open file; locks
    // owned by a process would not conflict here.
    EXPECT_EQ(lockWholeFile(second.get(), false), FileLock::Held);
    first.reset();
    EXPECT_EQ(lockWholeFile(second.get(), false), FileLock::Taken);
}

}  // namespace
}  // namespace daytally
