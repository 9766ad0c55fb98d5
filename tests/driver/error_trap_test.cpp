#include "driver/error_trap.h"

#include <gtest/gtest.h>

#include "console/plain_output.h"

namespace daytally {
namespace {

TEST(ReportError, WritesThreeLinesInTheColoursInForce) {
    struct Case {
        int code;
        std::string text;
    } cases[] = {
        {53,
         "ERROR  --  ERROR  --  ERROR!\n"
         "The following error has occured!  53\n"
         ".CFG file not specified on command line or not found! Use DAYTALLY /C to create\n"
         "a .CFG configuration file.\n"},
        {62,
         "ERROR  --  ERROR  --  ERROR!\n"
         "The following error has occured!  62\n"
         "You are missing a line from your .CFG file! Or, no records meeting today's date\n"
         "were found!\n"},
        {5,
         "ERROR  --  ERROR  --  ERROR!\n"
         "The following error has occured!  5\n"
         " 5\n"},
    };
    for (const auto& c : cases) {
        Screen screen;
        screen.printText("left over");
        screen.setColours(14, 2);
        reportError(screen, c.code);
        EXPECT_EQ(screenAsText(screen), c.text) << c.code;
        EXPECT_EQ(screen.rowBytes(2).substr(0, 37), "The following error has occured!  " +
                                                        std::to_string(c.code).substr(0, 2) +
                                                        (c.code < 10 ? "  " : " "));
        EXPECT_EQ(screen.at(25, 80), (Cell{' ', 14, 2, false}));
        EXPECT_EQ(screen.at(1, 1), (Cell{'E', 14, 2, false}));
    }
}

TEST(ErrorMessage, NamesEveryCodeOfTheTable) {
    struct Case {
        int code;
        std::string message;
    } cases[] = {{24, "DEVICE TIME OUT"},
                 {25, "DEVICE FAULT!"},
                 {27, "OUT OF PAPER!"},
                 {57, "DEVICE I/O ERROR!"},
                 {61, "DISK FULL!"},
                 {67, "TOO MANY FILES!"},
                 {68, "DEVICE NOT AVAILABLE!"},
                 {70, "DISK WRITE PROTECTED!"},
                 {71, "DISK NOT READY!"},
                 {72, "MEDIA ERROR!"},
                 {75, "PATH / FILE ACCESS ERROR!"},
                 {76, "PATH NOT FOUND!"},
                 {99, " 99"}};
    for (const auto& c : cases)
        EXPECT_EQ(errorMessage(c.code), c.message) << c.code;
    EXPECT_EQ(errorMessage(64), errorMessage(53));
}

}  // namespace
}  // namespace daytally
