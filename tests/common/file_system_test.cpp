/*
 * Checks how names written in DOS style find files on a case-sensitive file system, and which
 * error codes the failures become. The tests build small trees in a temporary directory and
 * compare the resolved paths or the code that a RunError carries.
 */
#include "common/file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

#include "common/run_error.h"
#include "support/e2e.h"

namespace daytally {
namespace {

using testing::TempDir;

// Gives 0 when the file opens, else the code of the RunError. An exception of another type passes
// through and fails the test.
int failureCode(const std::string& name) {
    try {
        openForReading(name);
    } catch (const RunError& e) {
        return e.code;
    }
    return 0;
}

// Directories are matched in any case as well, and a backslash separates them as "/" does.
TEST(ResolvePath, FindsTheExactNameFirstThenAnyCase) {
    TempDir dir;
    dir.write("Logs/node1.log", "x");
    dir.write("Logs/NODE1.LOG", "y");
    dir.write("other/Only.Log", "z");
    const std::string base = dir.path.string() + "/";
    EXPECT_EQ(resolvePath(base + "Logs/node1.log"), base + "Logs/node1.log");
    // No exact match: the first match in byte order wins ("NODE1.LOG" < "node1.log").
    EXPECT_EQ(resolvePath(base + "LOGS/Node1.Log"), base + "Logs/NODE1.LOG");
    EXPECT_EQ(resolvePath(base + "OTHER\\ONLY.LOG"), base + "other/Only.Log");
    // A name with no match is kept as given, for creating it.
    EXPECT_EQ(resolvePath(base + "OTHER\\NEW.CFG"), base + "other/NEW.CFG");
    // With no directory to match, the name keeps its case and only the separator changes.
    EXPECT_EQ(resolvePath(base + "MISSING\\NEW.CFG"), base + "MISSING/NEW.CFG");
}

// A name the SysOp wrote: as written, then upper-cased, then matched; each component likewise.
TEST(ResolveWrittenPath, TheNameAsWrittenComesFirst) {
    TempDir dir;
    // "x-\xC3\xA4.log" (x-ä.log) and "x-\xC3\xA5.log" (x-å.log) upper-case alike.
    for (const char* name : {"node1.cfg", "NODE1.CFG", "Node2.Cfg", "NODE3.CFG", "x-\xC3\xA4.log",
                             "x-\xC3\xA5.log", "LOGS/x-\xC3\xA4.log", "LOGS/x-\xC3\xA5.log"}) {
        dir.write(name, name);
    }
    // With both node1.cfg and NODE1.CFG there, the spelling asked for decides. The two accented
    // names differ in one byte that upper-casing loses, so only trying the written name first can
    // pick the right one. A name found nowhere comes back upper-cased, "logs/new.log" as
    // "LOGS/NEW.LOG", where resolvePath would keep its case.
    const std::string base = dir.path.string() + "/";
    const struct {
        const char *written, *resolved;
    } cases[] = {
        {"node1.cfg", "node1.cfg"},           {"NODE1.CFG", "NODE1.CFG"},
        {"node3.cfg", "NODE3.CFG"},           {"node2.cfg", "Node2.Cfg"},
        {"x-\xC3\xA5.log", "x-\xC3\xA5.log"}, {"logs\\x-\xC3\xA5.log", "LOGS/x-\xC3\xA5.log"},
        {"logs/new.log", "LOGS/NEW.LOG"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(resolveWrittenPath(base + c.written), base + c.resolved) << c.written;
    }
    EXPECT_EQ(resolveWrittenPath(""), "");
}

// A missing file gives 53, but a missing directory on the way gives 76, as does a file used as a
// directory. Opening a directory itself gives 75. A device such as /dev/null opens, so the file
// need not be a regular one.
TEST(OpenForReading, MapsFailuresToTheirCodes) {
    TempDir dir;
    dir.write("a/file.txt", "x");
    const std::string base = dir.path.string() + "/";
    EXPECT_EQ(failureCode(base + "A\\FILE.TXT"), 0);
    EXPECT_EQ(failureCode(""), 64);
    EXPECT_EQ(failureCode(base + "a/none.txt"), 53);
    EXPECT_EQ(failureCode(base + "nodir/none.txt"), 76);
    EXPECT_EQ(failureCode(base + "a/file.txt/x"), 76);
    EXPECT_EQ(failureCode(base + "a"), 75);
    EXPECT_EQ(failureCode("/dev/null"), 0);
}

// Several system errors share a code: a full disk, a used-up quota and a file grown too large are
// all 61, and both limits on open files are 67.
TEST(ErrorCodeFor, CoversThePlatformFailures) {
    struct Case {
        int systemError, code;
    } cases[] = {{ENOENT, 53}, {ENOTDIR, 76}, {EACCES, 75}, {EISDIR, 75}, {ENOSPC, 61},
                 {EDQUOT, 61}, {EFBIG, 61},   {EROFS, 70},  {EMFILE, 67}, {ENFILE, 67},
                 {EIO, 57},    {ENXIO, 68},   {ENODEV, 68}, {EPERM, 75}};
    for (const auto& c : cases)
        EXPECT_EQ(errorCodeFor(c.systemError), c.code) << c.systemError;
}

TEST(DeleteFile, IgnoresAFileThatIsGone) {
    TempDir dir;
    dir.write("ACTSCAN.DAT", "x");
    // The lower-case name has to reach the upper-case file; the second call then finds nothing and
    // must not throw.
    deleteFile(dir.file("actscan.dat"));
    EXPECT_FALSE(dir.exists("ACTSCAN.DAT"));
    EXPECT_NO_THROW(deleteFile(dir.file("ACTSCAN.DAT")));
}

}  // namespace
}  // namespace daytally
