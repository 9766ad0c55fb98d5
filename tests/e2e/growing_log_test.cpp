// The real program with no terminal on a log that is still being written: a FIFO, whichever
// side opens it first, and a regular file that the BBS appends to while the run reads it.
#include <gtest/gtest.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>

#include <cerrno>

#include "support/e2e.h"
#include "support/fifo_wait.h"

namespace daytally::testing {
namespace {

const std::string logName = "ACTIVITY.LOG";
const std::string fifoName = "LOG.FIFO";
const std::string today = todayLogDate();

std::string configuration(const std::string& log) {
    return crlf({log, "Growing Log BBS", "Sam SysOp", "TODAY.BBS", "Y"});
}

std::string call(const std::string& time, const std::string& name) {
    return crlf({time + " " + name + " [REGULAR] - SPRINGFIELD, IL at 2400 bps " + today,
                 "      Bulletin #3 read",
                 time.substr(0, 3) + "30 Signed off NORMALLY - Time Logged: 30 with 30 left"});
}

std::string dayLog() {
    return crlf({"---------- " + today}) + call("10:00", "FIRST CALLER") +
           call("11:00", "SECOND CALLER");
}

// The bulletin of a run on the log as a regular file.
std::string bulletinOf(const std::string& log) {
    TempDir dir;
    dir.write(logName, log);
    dir.write("NODE1.CFG", configuration(logName));
    const RunResult result = runProgram(dir, {"node1.cfg"});
    EXPECT_EQ(result.status, 0) << result.err;
    return dir.read("TODAY.BBS");
}

// Waits until the process waits in the open of a FIFO nobody else has opened; false if it
// ended first, or never got there.
template <typename Ended>
bool waitUntilWaitingForFifo(pid_t pid, Ended ended) {
    bool gone = false;
    return waitUntil([&] { return waitsForFifoPartner(pid) || (gone = ended()); }) && !gone;
}

void writeAll(int fd, const std::string& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        ASSERT_GT(n, 0);
        done += static_cast<std::size_t>(n);
    }
}

TEST(ProgramGrowingLog, AFifoWhoseWriterComesLateIsReadToItsEnd) {
    if (!waitChannelsKnown()) GTEST_SKIP() << "the kernel names no wait channels";
    const std::string expected = bulletinOf(dayLog());
    TempDir dir;
    ASSERT_EQ(mkfifo(dir.file(fifoName).c_str(), 0600), 0);
    dir.write("NODE1.CFG", configuration(fifoName));
    Child run(dir.path, {"node1.cfg"});
    ASSERT_TRUE(waitUntilWaitingForFifo(run.pid(), [&] { return run.ended(); }))
        << "the run never waited for a writer; it ended with " << run.wait().status;
    // The run waits as reader, so this open neither waits nor fails.
    const int writer = open(dir.file(fifoName).c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(writer, 0) << errno;
    fcntl(writer, F_SETFL, 0);
    writeAll(writer, dayLog());
    close(writer);
    EXPECT_EQ(run.wait().status, 0);
    EXPECT_EQ(dir.read("TODAY.BBS"), expected);
}

TEST(ProgramGrowingLog, AFifoWhoseWriterCameFirstIsReadToItsEnd) {
    if (!waitChannelsKnown()) GTEST_SKIP() << "the kernel names no wait channels";
    const std::string expected = bulletinOf(dayLog());
    TempDir dir;
    const std::string fifo = dir.file(fifoName);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    dir.write("NODE1.CFG", configuration(fifoName));
    const std::string log = dayLog();
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        const int fd = open(fifo.c_str(), O_WRONLY);
        for (std::size_t done = 0; fd >= 0 && done < log.size();) {
            const ssize_t n = write(fd, log.data() + done, log.size() - done);
            if (n <= 0) _exit(1);
            done += static_cast<std::size_t>(n);
        }
        _exit(fd >= 0 ? 0 : 1);
    }
    int writerStatus = -1;
    const bool waiting = waitUntilWaitingForFifo(
        writer, [&] { return waitpid(writer, &writerStatus, WNOHANG) == writer; });
    if (!waiting && writerStatus == -1) kill(writer, SIGKILL);
    ASSERT_TRUE(waiting) << "the writer never waited for a reader: " << writerStatus;
    const RunResult result = runProgram(dir, {"node1.cfg"});
    EXPECT_EQ(waitpid(writer, &writerStatus, 0), writer);
    EXPECT_TRUE(WIFEXITED(writerStatus) && WEXITSTATUS(writerStatus) == 0) << writerStatus;
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(dir.read("TODAY.BBS"), expected);
}

// A run that waits for its FIFO's writer ends at once by Ctrl+C or SIGTERM, as anywhere else:
// by the signal, the old bulletin in place, nothing made.
TEST(ProgramGrowingLog, ASignalEndsTheWaitForAFifosWriter) {
    if (!waitChannelsKnown()) GTEST_SKIP() << "the kernel names no wait channels";
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        TempDir dir;
        ASSERT_EQ(mkfifo(dir.file(fifoName).c_str(), 0600), 0);
        dir.write("NODE1.CFG", configuration(fifoName));
        dir.write("TODAY.BBS", "the old bulletin\r\n");
        Child run(dir.path, {"node1.cfg"});
        ASSERT_TRUE(waitUntilWaitingForFifo(run.pid(), [&] { return run.ended(); }))
            << "the run never waited for a writer; it ended with " << run.wait().status;
        run.signal(signal);
        EXPECT_EQ(run.wait().status, 128 + signal);
        EXPECT_EQ(dir.read("TODAY.BBS"), "the old bulletin\r\n");
        EXPECT_EQ(dir.names(), (std::vector<std::string>{fifoName, "NODE1.CFG", "TODAY.BBS"}));
    }
}

// The program started under this process's trace stopped at its start; false where tracing
// is not allowed.
bool stoppedAtStart(Child& run) {
    int status = 0;
    if (waitpid(run.pid(), &status, 0) != run.pid()) return false;
    if (!WIFSTOPPED(status)) {
        run.reaped(status);
        return false;
    }
    ptrace(PTRACE_SETOPTIONS, run.pid(), nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    return true;
}

// True when the stopped process is about to read from the file `path`.
bool aboutToRead(pid_t pid, const std::string& path) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
    long number = -1;
    std::string fd;
    in >> number >> fd;
    if (number != SYS_read && number != SYS_pread64 && number != SYS_readv) return false;
    std::error_code error;
    const auto target = std::filesystem::read_symlink(
        "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(std::stol(fd, nullptr, 16)),
        error);
    return !error && target == path;
}

// Runs the traced process until it is about to read `path` for the first time, then lets
// `during` happen and the run go on untraced. False if it ended before reading the file.
template <typename During>
bool atFirstRead(Child& run, const std::string& path, During during) {
    const pid_t pid = run.pid();
    int signal = 0;
    for (;;) {
        int status = 0;
        if (ptrace(PTRACE_SYSCALL, pid, nullptr, signal) != 0) return false;
        if (waitpid(pid, &status, 0) != pid) return false;
        if (!WIFSTOPPED(status)) {
            run.reaped(status);
            return false;
        }
        signal = 0;
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            signal = WSTOPSIG(status);  // a signal for the program: it gets it
        } else if (aboutToRead(pid, path)) {
            during();
            return ptrace(PTRACE_DETACH, pid, nullptr, 0) == 0;
        }
    }
}

// Lines the BBS writes while the run reads the log wait for the next run: the run lists the
// calls the log held when it was opened, and the next run lists the new one too.
TEST(ProgramGrowingLog, LinesAppendedDuringTheRunWaitForTheNextRun) {
    const std::string late = call("12:00", "LATE CALLER");
    const std::string before = bulletinOf(dayLog());
    const std::string after = bulletinOf(dayLog() + late);
    ASSERT_EQ(before.find("LATE CALLER"), std::string::npos);
    ASSERT_NE(after.find("LATE CALLER"), std::string::npos);

    TempDir dir;
    dir.write(logName, dayLog());
    dir.write("NODE1.CFG", configuration(logName));
    Child run(dir.path, {"node1.cfg"}, {.traced = true});
    if (!stoppedAtStart(run)) GTEST_SKIP() << "this machine does not allow tracing the program";
    // The run has opened the log and taken its size; its first read is still to come.
    const bool appended = atFirstRead(run, std::filesystem::canonical(dir.file(logName)), [&] {
        std::ofstream(dir.file(logName), std::ios::binary | std::ios::app) << late;
    });
    EXPECT_TRUE(appended);
    EXPECT_EQ(run.wait().status, 0);
    EXPECT_EQ(dir.read(logName), dayLog() + late);
    EXPECT_EQ(dir.read("TODAY.BBS"), before);

    EXPECT_EQ(runProgram(dir, {"node1.cfg"}).status, 0);
    EXPECT_EQ(dir.read("TODAY.BBS"), after);
}

}  // namespace
}  // namespace daytally::testing
