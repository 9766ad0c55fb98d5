#include "display/body_thread.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/display_file.h"
#include "display_fixture.h"
#include "scan/scan_fixture.h"
#include "scan/today_filter.h"
#include "support/e2e.h"

namespace daytally {
namespace {

using testing::carrierSignOff;
using testing::crlf;
using testing::DisplayFixture;
using testing::exceededSignOff;
using testing::localLogonLine;
using testing::logonLine;
using testing::normalSignOff;

// A scan file of many calls of every kind, with malformed pairs, local logons and a call of
// another day among them.
std::vector<std::string> scanLines(int calls) {
    std::vector<std::string> lines = {"---------- Monday 12/21/92"};
    const std::string signOffs[] = {std::string(normalSignOff), std::string(carrierSignOff),
                                    std::string(exceededSignOff)};
    for (int i = 0; i < calls; ++i) {
        switch (i % 5) {
            case 0:
                lines.push_back(logonLine("CALLER " + std::to_string(i)));
                break;
            case 1:
                lines.push_back(logonLine("NEW " + std::to_string(i), "NEWUSER"));
                break;
            case 2:
                lines.push_back(localLogonLine("SYSOP"));
                break;
            case 3:
                lines.push_back(logonLine("OLD", "REGULAR", "X", "12/20/92"));
                break;
            default:
                lines.emplace_back("14:02 NO BRACKET");
                break;
        }
        lines.push_back(signOffs[i % 3]);
    }
    return lines;
}

// Runs the writing phase in a directory of its own, once as before and once with the lines
// made ahead while the scan file is written out in pieces.
class BodyThreadTest : public testing::InTempDirectory {
 protected:
    // Hands the scan file to `body` as the scan would, `pieces` bytes at a time.
    void follow(BodyThread& body, const std::string& bytes, std::size_t pieces) {
        const int fd = ::open("ACTSCAN.DAT", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        body.scanFileOpened(dir.file("ACTSCAN.DAT"), fd);
        for (std::size_t at = 0; at < bytes.size(); at += pieces) {
            const std::size_t size = std::min(pieces, bytes.size() - at);
            ASSERT_EQ(::write(fd, bytes.data() + at, size), static_cast<ssize_t>(size));
            body.scanFileWritten(static_cast<off_t>(at + size), false);
        }
        body.scanFileWritten(static_cast<off_t>(bytes.size()), true);
        ::close(fd);
    }
};

TEST_F(BodyThreadTest, MakesTheBulletinTheWritingPhaseMakes) {
    const std::string bytes = crlf(scanLines(3000));
    DisplayFixture before, ahead;
    before.settings.displayFilePath = "BEFORE.BBS";
    ahead.settings.displayFilePath = "AHEAD.BBS";
    before.counters.bulletinsRead = ahead.counters.bulletinsRead = 7;
    dir.write("ACTSCAN.DAT", bytes);
    writeDisplayFile(before.settings, before.counters, before.progress, before.console,
                     before.clock);
    {
        BodyThread body(ahead.settings, ahead.clock);
        follow(body, bytes, 1000);
        ASSERT_TRUE(body.ahead());
        writeDisplayFile(ahead.settings, ahead.counters, ahead.progress, ahead.console, ahead.clock,
                         &body);
    }
    EXPECT_EQ(dir.read("AHEAD.BBS"), dir.read("BEFORE.BBS"));
    EXPECT_GT(before.counters.callCount, 0);
    EXPECT_EQ(ahead.counters, before.counters);
    EXPECT_EQ(ahead.progress.progressCount, before.progress.progressCount);
    EXPECT_EQ(ahead.console.screen.rowBytes(2), before.console.screen.rowBytes(2));
    // The spool has no name: only the scan file and the two bulletins are there.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"ACTSCAN.DAT", "AHEAD.BBS", "BEFORE.BBS"}));
}

// A scan file that is not a regular file is not followed: the writing phase does it all.
TEST_F(BodyThreadTest, FollowsOnlyARegularFile) {
    DisplayFixture f;
    BodyThread body(f.settings, f.clock);
    const int fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    body.scanFileOpened("/dev/null", fd);
    body.scanFileWritten(0, true);
    ::close(fd);
    EXPECT_FALSE(body.ahead());
}

// A scan that fails before the scan file is complete leaves a thread that ends with its owner.
TEST_F(BodyThreadTest, EndsWithItsOwnerWhenTheScanStopsHalfway) {
    DisplayFixture f;
    const std::string bytes = crlf(scanLines(100));
    {
        BodyThread body(f.settings, f.clock);
        const int fd = ::open("ACTSCAN.DAT", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        body.scanFileOpened(dir.file("ACTSCAN.DAT"), fd);
        ASSERT_EQ(::write(fd, bytes.data(), bytes.size() / 2),
                  static_cast<ssize_t>(bytes.size() / 2));
        body.scanFileWritten(static_cast<off_t>(bytes.size() / 2), false);
        ::close(fd);
        EXPECT_TRUE(body.ahead());
    }
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"ACTSCAN.DAT"}));
}

}  // namespace
}  // namespace daytally
