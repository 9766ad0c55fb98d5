/*
 * Checks the texts that tell a user why a file could not be replaced and which command helps. The
 * tests pass a directory descriptor, a file name and a stat record they fill in by hand, so owner
 * and mode can be chosen without changing a real file's. The expected texts are put together from
 * the canonical directory path and the names the system has for the users involved.
 */
#include "common/owner_advice.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

namespace daytally {
namespace {

TEST(UserName, LoginNameOrNumber) {
    if (const passwd* root = getpwuid(0)) {
        EXPECT_EQ(userName(0), root->pw_name);
    }
    // Any number may have a name on some machine, so the search goes up from 4100 to the first one
    // without; if 4100 is free, the text is "uid 4100".
    uid_t unnamed = 4100;
    while (getpwuid(unnamed) != nullptr)
        ++unnamed;
    EXPECT_EQ(userName(unnamed), "uid " + std::to_string(unnamed));
}

// The file's own directory names it in the command; a refusal that its mode bits do not
// explain keeps the system's words.
TEST(WriteRefusal, ReadOnlyFileOfThisUser) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("daytally-advice-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "CALLERS.BBS").string();
    std::ofstream(path) << "old\r\n";
    const int directory = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(directory, 0);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // Owner and mode are set in the record alone. The file on disk keeps its own, so the outcome
    // does not depend on the umask or on running as root.
    info.st_uid = geteuid();
    info.st_mode = S_IFREG | 0444;
    RunError refused = writeRefusal(EACCES, directory, "CALLERS.BBS", info);
    EXPECT_EQ(refused.code, error::accessDenied);
    EXPECT_EQ(refused.words, "CALLERS.BBS is read-only: make it writable (chmod u+w " +
                                 std::filesystem::canonical(dir).string() +
                                 "/CALLERS.BBS) to have it replaced");
    // Now the owner may write, so the mode no longer accounts for the refusal: the words stay
    // empty and the error number is carried instead.
    info.st_mode = S_IFREG | 0644;
    refused = writeRefusal(EPERM, directory, "CALLERS.BBS", info);
    EXPECT_EQ(refused.code, error::accessDenied);
    EXPECT_EQ(refused.systemError, EPERM);
    EXPECT_EQ(refused.words, "");
    EXPECT_EQ(writeRefusal(EROFS, directory, "CALLERS.BBS", info).code, error::writeProtected);
    close(directory);
    std::filesystem::remove_all(dir);
}

// Another user's file: whose it is, what a run as this user would do with it, and the command
// that gives it to this user.
TEST(OthersFileAdvice, WhoseItIsAndHowToMendIt) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("daytally-others-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const int directory = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(directory, 0);
    // The number must also differ from the user running the test, who may be nameless too;
    // otherwise the file would not be another user's.
    uid_t other = 4100;
    while (getpwuid(other) != nullptr || other == geteuid())
        ++other;
    struct stat info {};
    info.st_uid = other;
    info.st_mode = S_IFREG | 0666;
    const std::string runner = userName(geteuid());
    // The chown command takes a bare number where there is no login name: a runner shown as "uid
    // 4100" appears as "chown 4100".
    const std::string chownAs = runner.starts_with("uid ") ? std::to_string(geteuid()) : runner;
    const std::string mend = ": give it to " + runner + " (chown " + chownAs + " " +
                             std::filesystem::canonical(dir).string() +
                             "/CALLERS.BBS) or run as its owner";
    // No CALLERS.BBS exists in this directory; the advice comes from the record and the
    // descriptor. The last argument selects between a file that may not be written and one that
    // the run would replace with its own.
    EXPECT_EQ(othersFileAdvice(directory, "CALLERS.BBS", info, false),
              "CALLERS.BBS belongs to uid " + std::to_string(other) +
                  " and may not be written by " + runner + mend);
    EXPECT_EQ(othersFileAdvice(directory, "CALLERS.BBS", info, true),
              "CALLERS.BBS belongs to uid " + std::to_string(other) + ", and a run as " + runner +
                  " makes the new one its own" + mend);
    close(directory);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace daytally
