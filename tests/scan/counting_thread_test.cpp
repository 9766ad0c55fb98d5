/*
 * Checks that a CountingThread fed by a scan of a log file ends with the same counters as calling
 * countEvents on the lines in place. Two helpers make the log, countedInPlace gives the reference,
 * and scanWithThread plays the scan: it reads lines, reports each with the bytes taken so far,
 * then calls finish, which has to come before the counters are read. The last two tests drive the
 * thread directly, for a log that grows and a thread that is never finished.
 */
#include "scan/counting_thread.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "scan/event_counting.h"
#include "support/e2e.h"

namespace daytally {
namespace {

using testing::TempDir;

// Lines of a log with the counted phrases here and there, enough for many blocks of reading.
std::vector<std::string> manyLines(std::size_t count) {
    // The fixed seed gives the same lines on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<std::string> lines;
    for (std::size_t n = 0; n < count; ++n) {
        std::string line = "   line ";
        line += std::to_string(n);
        // A line gets zero, one or two phrases; the same phrase drawn twice must still count once.
        for (std::size_t i = random() % 3; i > 0; --i) {
            line += ' ';
            line += countedPhrases[random() % countedPhrases.size()].phrase;
        }
        line.append(random() % 40, '.');
        lines.push_back(line);
    }
    return lines;
}

std::string fileOf(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

DailyCounters countedInPlace(const std::vector<std::string>& lines, std::size_t from = 0) {
    DailyCounters counters;
    for (std::size_t i = from; i < lines.size(); ++i)
        countEvents(lines[i], counters);
    return counters;
}

// Scans a file as the today filter does: the thread starts at line `start`.
DailyCounters scanWithThread(const std::string& name, std::size_t start, bool onThread = true) {
    DailyCounters counters;
    counters.callCount = 3;  // left alone
    LineReader log(name);
    for (std::size_t i = 0; i < start; ++i)
        log.readLine();
    // The lines before this one are read but never reported to the thread, so their phrases must
    // stay out of the counters.
    const std::string_view startLine = log.readLine();
    CountingThread thread(counters, log, onThread);
    thread.scanned(startLine, log.bytesTaken());
    while (log.moreLines()) {
        const std::string_view line = log.readLine();
        thread.scanned(line, log.bytesTaken());
    }
    thread.finish(log.bytesTaken());
    return counters;
}

TEST(CountingThread, CountsWhatCountingInPlaceCountsFromTheStartLineOn) {
    const TempDir dir;
    const std::vector<std::string> lines = manyLines(60000);  // some 15 blocks
    dir.write("log", fileOf(lines));
    for (const std::size_t start : {std::size_t{0}, std::size_t{1}, std::size_t{31000}}) {
        SCOPED_TRACE(start);
        DailyCounters expected = countedInPlace(lines, start);
        // The reference starts from zeroed counters, so callCount is set to the 3 that
        // scanWithThread puts there; comparing the whole struct then shows that the thread kept
        // it.
        expected.callCount = 3;
        EXPECT_EQ(scanWithThread(dir.file("log"), start), expected);
        EXPECT_EQ(scanWithThread(dir.file("log"), start, false), expected);
    }
}

// Lines longer than the longest (read in pieces), a last line without its line end, and byte
// 26 ending the file: the thread sees the lines the scan saw.
TEST(CountingThread, SeesTheLinesTheScanSaw) {
    const TempDir dir;
    std::string longLine(3 * LineReader::maxLineLength, 'x');
    // The phrase has as many characters as it replaces, so the length holds; it lands at 100,
    // 20111, 40122 and so on.
    for (std::size_t at = 100; at < longLine.size(); at += 20011)
        longLine.replace(at, 8, "Bulletin");
    // The text after byte 26 is a literal of its own because a hex escape takes in every hex digit
    // that follows, and the B of "Bulletin" is one.
    const std::string log =
        "Bulletin 1\r\n" + longLine + "\r\nDOOR #\r\n\nUPLOADED\x1A" + "Bulletin after the end\r\n";
    dir.write("log", log);
    LineReader reader(dir.file("log"));
    std::vector<std::string> lines;
    while (reader.moreLines())
        lines.emplace_back(reader.readLine());
    EXPECT_EQ(scanWithThread(dir.file("log"), 0), [&] {
        DailyCounters expected = countedInPlace(lines);
        expected.callCount = 3;
        return expected;
    }());
    // Shows that the line cut off by byte 26 is itself still counted, so the comparison above
    // covers it.
    EXPECT_EQ(countedInPlace(lines).filesUploaded, 1);
    dir.write("log", "no end " + std::string(countedPhrases[6].phrase));
    // Relies on entry 6 of countedPhrases being counted as bulletinsRead; reordering that table
    // breaks this check.
    EXPECT_EQ(scanWithThread(dir.file("log"), 0).bulletinsRead, 1);
}

// Lines added to the log after the scan has read to its end are not counted.
TEST(CountingThread, CountsNothingBeyondWhatTheScanTookIn) {
    const TempDir dir;
    dir.write("log", "Bulletin\r\nBulletin\r\n");
    DailyCounters counters;
    LineReader log(dir.file("log"));
    const std::string_view first = log.readLine();
    CountingThread thread(counters, log);
    thread.scanned(first, log.bytesTaken());
    while (log.moreLines())
        thread.scanned(log.readLine(), log.bytesTaken());
    // The temporary stream is closed at the end of this statement, so the third line is in the
    // file before finish is called with the scan's smaller byte count.
    std::ofstream(dir.file("log"), std::ios::app | std::ios::binary) << "Bulletin\r\n";
    thread.finish(log.bytesTaken());
    EXPECT_EQ(counters.bulletinsRead, 2);
}

// The thread is declared after the reader and the counters, so it is destroyed before both. The
// counters must still be zero then, although thousands of lines were reported: only finish may add
// to them.
TEST(CountingThread, EndsWithoutFinishingAndAddsNothing) {
    const TempDir dir;
    dir.write("log", fileOf(manyLines(20000)));
    DailyCounters counters;
    {
        LineReader log(dir.file("log"));
        const std::string_view first = log.readLine();
        CountingThread thread(counters, log);
        thread.scanned(first, log.bytesTaken());
        for (int i = 0; i < 10000; ++i)
            thread.scanned(log.readLine(), log.bytesTaken());
    }
    EXPECT_EQ(counters, DailyCounters{});
}

}  // namespace
}  // namespace daytally
