// The whole run on a 4 million line log and on a log of one 1 GB line: it finishes, reads
// every line, and its memory stays under 8 MiB however big the log.
#include <gtest/gtest.h>

#include <sys/ptrace.h>

#include <fstream>

#include "reliability.h"

namespace daytally::testing {
namespace {

constexpr long memoryBoundKiB = 8 * 1024;

struct Measured {
    int status = -1;
    long peakKiB = -1;  // -1 when it could not be measured
    std::string out;
};

// The program's own peak resident memory (VmHWM), read as it exits: the figure that wait4
// gives would include the memory of this test process, copied by fork.
Measured runMeasured(const TempDir& dir) {
    Measured result;
    Child run(dir.path, {"NODE1.CFG"}, {.traced = true});
    int status = 0;
    waitpid(run.pid(), &status, 0);  // stopped at the exec
    if (WIFSTOPPED(status)) {
        ptrace(PTRACE_SETOPTIONS, run.pid(), nullptr, PTRACE_O_TRACEEXIT);
        ptrace(PTRACE_CONT, run.pid(), nullptr, nullptr);
        while (waitpid(run.pid(), &status, 0) == run.pid() && WIFSTOPPED(status)) {
            if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
                const std::string info = slurp("/proc/" + std::to_string(run.pid()) + "/status");
                const auto at = info.find("VmHWM:");
                if (at != std::string::npos) result.peakKiB = std::stol(info.substr(at + 6));
                ptrace(PTRACE_CONT, run.pid(), nullptr, nullptr);
            } else {
                ptrace(PTRACE_CONT, run.pid(), nullptr, WSTOPSIG(status));
            }
        }
    }
    const Outcome outcome = run.reaped(status);
    result.status = WIFEXITED(status) ? outcome.status : -1;
    result.out = outcome.out;
    return result;
}

// The count after "Reading Line:" on the final screen.
long readingCount(const std::string& screen) {
    const auto at = screen.find("Reading Line: ");
    return at == std::string::npos ? -1 : std::stol(screen.substr(at + 14));
}

std::size_t callerLineCount(const std::string& bulletin) {
    return crlfLines(bulletin).size() - 8 - 14;
}

const char* const details[] = {
    "      Bulletin #2 read",        "      Listed new files",    "      Viewed Stats",
    "      DOOR #3 entered",         "      Paged sysop",         "      NOTES.TXT UPLOADED",
    "      A.ZIP downloaded from 1", "      2 line message left", "      Newsletter file read",
};

// A log of `calls` calls of 40 lines each: logon, 38 detail lines, sign-off.
void writeBigLog(const std::string& path, std::size_t calls) {
    std::ofstream out(path, std::ios::binary);
    const std::string date = todayLogDate();
    out << "---------- " << date << "\r\n";
    std::string call;
    for (std::size_t i = 0; i < calls; ++i) {
        Call c;
        c.name = "CALLER " + std::to_string(i);
        call = logonLine(c, date) + "\r\n";
        for (int d = 0; d < 38; ++d)
            call.append(details[(i + d) % 9]).append("\r\n");
        call += signOffLine(c) + "\r\n";
        out << call;
    }
}

class Load : public ::testing::Test {
 protected:
    void SetUp() override {
        if (sanitized) GTEST_SKIP() << "memory is not measured under AddressSanitizer";
        TempDir small;
        writeConfiguration(small, Node{});
        small.write("ACTIVITY.LOG", dayLog({Call{}}, todayLogDate()));
        const Measured result = runMeasured(small);
        // 125: this machine does not let a test trace its child.
        if (result.status == 125 || result.peakKiB < 0)
            GTEST_SKIP() << "the program's memory cannot be measured here";
        ASSERT_EQ(result.status, 0);
        baselineKiB = result.peakKiB;
    }

    // The bound holds, and the run takes no more memory than for a log of one call, give or
    // take a MiB.
    void expectBounded(const Measured& result) const {
        EXPECT_LT(result.peakKiB, memoryBoundKiB);
        EXPECT_LT(result.peakKiB, baselineKiB + 1024) << "baseline " << baselineKiB << " KiB";
        std::cout << "peak memory " << result.peakKiB << " KiB (a log of one call: " << baselineKiB
                  << " KiB)\n";
    }

    long baselineKiB = 0;
};

TEST_F(Load, FourMillionLines) {
    TempDir dir;
    writeConfiguration(dir, Node{});
    writeBigLog(dir.file("ACTIVITY.LOG"), 100'000);
    const Measured result = runMeasured(dir);
    ASSERT_EQ(result.status, 0);
    // Every line was read: 4,000,001 lines and the extra count after the start line.
    EXPECT_EQ(readingCount(result.out), 4'000'002);
    EXPECT_EQ(callerLineCount(dir.read("TODAY.BBS")), 100'000u);
    expectBounded(result);
}

// One line of 1 GB (a sparse file of NUL bytes, so it costs no disk) between two calls.
TEST_F(Load, OneLineOfAGigabyte) {
    TempDir dir;
    writeConfiguration(dir, Node{});
    const std::string date = todayLogDate();
    Call first, last;
    last.on = "23:00";
    last.name = "AFTER THE GIANT";
    const std::string head = crlf(
        {"---------- " + date, logonLine(first, date), signOffLine(first), logonLine(last, date)});
    const std::string tail = "\r\n" + signOffLine(last) + "\r\n";
    constexpr std::size_t giant = std::size_t{1} << 30;
    dir.write("ACTIVITY.LOG", head);
    std::filesystem::resize_file(dir.file("ACTIVITY.LOG"), head.size() + giant);
    {
        std::ofstream out(dir.file("ACTIVITY.LOG"), std::ios::binary | std::ios::app);
        out << tail;
    }
    ASSERT_EQ(std::filesystem::file_size(dir.file("ACTIVITY.LOG")),
              head.size() + giant + tail.size());
    const Measured result = runMeasured(dir);
    ASSERT_EQ(result.status, 0);
    // The giant line is not copied and sits between a logon and its sign-off, which stay a
    // pair: both calls are listed.
    const auto bulletin = crlfLines(dir.read("TODAY.BBS"));
    ASSERT_EQ(bulletin.size(), 8u + 2u + 14u);
    EXPECT_EQ(bulletin[8], regularCallerLine(first, date));
    EXPECT_EQ(bulletin[9], regularCallerLine(last, date));
    expectBounded(result);
}

}  // namespace
}  // namespace daytally::testing
