/*
 * Resolves paths through chains of symbolic links and checks which directory and which final name
 * come out, or which error code. The tests lay out real files and links in a temporary directory,
 * and reach turns each outcome, success or RunError, into one comparable value. Directories are
 * compared by identity, so the same directory reached by different routes counts as equal. The
 * second test changes the owners of links, which takes root.
 */
#include "common/parent_directory.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "common/file_system.h"
#include "common/run_error.h"
#include "support/e2e.h"

namespace daytally {
namespace {

using testing::TempDir;

// The directory a path leads to, by its identity, and the name in it; or the failure's code.
struct Reached {
    FileIdentity directory;
    std::string name;
    int code = 0;
    bool operator==(const Reached&) const = default;
};

// On success the code stays 0, and the identity is taken while the parent's descriptor is still
// held. On failure the directory and name stay empty, so an expected failure needs just its code.
Reached reach(const std::string& path) {
    try {
        const ParentDirectory parent = openParentDirectory(path);
        return {identityOf(parent.directory.get()), parent.name};
    } catch (const RunError& e) {
        return {{}, {}, e.code};
    }
}

FileIdentity identityOfPath(const std::string& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return identityOf(info);
}

TEST(OpenParentDirectory, FollowsTheUsersOwnLinksToTheFileTheyName) {
    TempDir dir;
    dir.write("real/BULL.ANS", "x");
    std::filesystem::create_symlink("real/BULL.ANS", dir.file("LINK.ANS"));
    std::filesystem::create_symlink("real", dir.file("OUT"));
    // CHAIN takes the longest way: OUT/LINK2 leads through OUT to real/LINK2, whose target
    // ../LINK.ANS is relative to real and so means LINK.ANS at the top, which leads to
    // real/BULL.ANS.
    std::filesystem::create_symlink("OUT/LINK2", dir.file("CHAIN"));
    std::filesystem::create_symlink("../LINK.ANS", dir.file("real/LINK2"));
    const FileIdentity real = identityOfPath(dir.file("real"));
    const FileIdentity top = identityOfPath(dir.file(""));
    const struct {
        std::string path;
        Reached reached;
    } cases[] = {
        {dir.file("real/BULL.ANS"), {real, "BULL.ANS"}},
        {dir.file("LINK.ANS"), {real, "BULL.ANS"}},
        {dir.file("OUT/NEW.ANS"), {real, "NEW.ANS"}},
        {dir.file("CHAIN"), {real, "BULL.ANS"}},
        {dir.file("real/../NEW.ANS"), {top, "NEW.ANS"}},
        {dir.file("./real/./BULL.ANS"), {real, "BULL.ANS"}},
        {dir.file("MISSING/NEW.ANS"), {{}, {}, error::pathNotFound}},
        {dir.file("real/BULL.ANS/NEW.ANS"), {{}, {}, error::pathNotFound}},
        {dir.file("OUT/.."), {{}, {}, error::accessDenied}},
        {"", {{}, {}, error::badFileName}},
    };
    // A missing last name is no error, as NEW.ANS shows, but a missing directory or a file in a
    // directory's place is. A path ending in ".." names no file to create and is refused.
    for (const auto& c : cases) {
        EXPECT_EQ(reach(c.path), c.reached) << c.path;
    }
}

// The rule the kernel applies to links in shared sticky directories, everywhere: a link of
// another user is not followed, wherever it stands on the way.
TEST(OpenParentDirectory, RefusesLinksOfOtherUsers) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can make links of other users";
    TempDir dir;
    dir.write("real/BULL.ANS", "x");
    const struct {
        const char* link;
        const char* target;
        std::string path;
    } cases[] = {
        {"BULL.ANS", "real/BULL.ANS", dir.file("BULL.ANS")},
        {"DANGLING", "real/NEW.ANS", dir.file("DANGLING")},
        {"OUT", "real", dir.file("OUT/BULL.ANS")},
        {"MINE", "OUT/BULL.ANS", dir.file("MINE")},
    };
    for (const auto& c : cases) {
        std::filesystem::create_symlink(c.target, dir.file(c.link));
        // MINE stays root's own, so its refusal must come from OUT, the foreign link in the middle
        // of its target. DANGLING shows that a link is refused even where its target does not
        // exist.
        if (std::string(c.link) != "MINE") {
            // lchown changes the link itself; chown would follow it and change the target, or fail
            // on DANGLING.
            ASSERT_EQ(lchown(dir.file(c.link).c_str(), 4102, 4100), 0);
        }
    }
    for (const auto& c : cases) {
        EXPECT_EQ(reach(c.path).code, error::accessDenied) << c.link;
    }
    // Root's own links are followed for every user.
    ASSERT_EQ(lchown(dir.file("OUT").c_str(), 0, 0), 0);
    // Same path as the refused OUT case: the link's owner alone has changed, and that decides.
    EXPECT_EQ(reach(dir.file("OUT/BULL.ANS")).name, "BULL.ANS");
}

}  // namespace
}  // namespace daytally
