// A configuration file that is missing, empty, binary, a directory or unreadable, and a run
// that may not open files: each ends with its code and report, and the directory is untouched.
#include <gtest/gtest.h>

#include <functional>

#include "reliability.h"

namespace daytally::testing {
namespace {

// Bytes that hold no CR, no LF and no byte 26, so the reader sees one endless line.
std::string noLineEnds(std::size_t size) {
    std::string bytes(size, '\0');
    unsigned state = 12345;
    for (auto& b : bytes) {
        state = state * 1103515245 + 12345;
        unsigned char c = static_cast<unsigned char>(state >> 16);
        if (c == '\r' || c == '\n' || c == 26) c = 'x';
        b = static_cast<char>(c);
    }
    return bytes;
}

struct Case {
    const char* what;
    std::function<void(const TempDir&)> setup;
    std::vector<std::string> args;
    int status;
};

TEST(ConfigurationFaults, EndWithTheirReportAndTouchNothing) {
    std::string everyByte;
    for (int round = 0; round < 4; ++round)
        for (int b = 0; b < 256; ++b)
            everyByte += static_cast<char>(b);
    const Case cases[] = {
        {"no argument", [](const TempDir&) {}, {}, 64},
        {"missing file", [](const TempDir&) {}, {"NONE.CFG"}, 53},
        {"missing directory", [](const TempDir&) {}, {"NOWHERE\\NODE1.CFG"}, 76},
        {"a directory",
         [](const TempDir& d) { std::filesystem::create_directory(d.file("NODE1.CFG")); },
         {"NODE1.CFG"},
         75},
        {"empty", [](const TempDir& d) { d.write("NODE1.CFG", ""); }, {"NODE1.CFG"}, 62},
        {"four lines",
         [](const TempDir& d) {
             d.write("NODE1.CFG", crlf({"ACTIVITY.LOG", "BBS", "SysOp", "TODAY.BBS"}));
         },
         {"NODE1.CFG"},
         62},
        // The CR at byte 13 ends the first line and the byte 26 ends the file.
        {"every byte value",
         [&](const TempDir& d) { d.write("NODE1.CFG", everyByte); },
         {"NODE1.CFG"},
         62},
        // Four pieces of the longest line the reader hands out, and then the end.
        {"binary without line ends",
         [](const TempDir& d) { d.write("NODE1.CFG", noLineEnds(4 * 65536)); },
         {"NODE1.CFG"},
         62},
        {"only a byte 26",
         [](const TempDir& d) {
             d.write("NODE1.CFG", std::string(1, 26).append(crlf({"A", "B", "C", "D", "E"})));
         },
         {"NODE1.CFG"},
         62},
        // Reading this file fails with an input/output error at its first byte.
        {"a device that fails to read", [](const TempDir&) {}, {"/proc/self/mem"}, 57},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("ACTIVITY.LOG", dayLog({Call{}}, todayLogDate()));
        dir.write("TODAY.BBS", "the old bulletin\r\n");
        c.setup(dir);
        const auto before = snapshot(dir.path);
        const Outcome result = runIn(dir.path, c.args);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.err, reportFor(c.status));
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(snapshot(dir.path), before);
    }
}

// Binary bytes without a line end, however many, are one overlong line: a file of fewer than
// five lines, which fails with 62 and creates nothing.
TEST(ConfigurationFaults, AnEndlessBinaryLineIsOneLine) {
    for (const std::size_t size : {5 * 65536 + 10, 6 * 65536}) {
        SCOPED_TRACE(size);
        TempDir dir;
        dir.write("NODE1.CFG", noLineEnds(size));
        dir.write("TODAY.BBS", "the old bulletin\r\n");
        const auto before = snapshot(dir.path);
        const Outcome result = runIn(dir.path, {"NODE1.CFG"});
        EXPECT_EQ(result.status, 62);
        EXPECT_EQ(result.err, reportFor(result.status));
        EXPECT_EQ(snapshot(dir.path), before);
    }
}

}  // namespace
}  // namespace daytally::testing
