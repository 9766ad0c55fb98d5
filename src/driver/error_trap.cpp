#include "driver/error_trap.h"

#include "common/text.h"

namespace daytally {

namespace {
constexpr const char* missingFile =
    ".CFG file not specified on command line or not found! Use DAYTALLY /C to"
    " create a .CFG configuration file.";
}  // namespace

std::string errorMessage(int errorCode) {
    switch (errorCode) {
        case 24:
            return "DEVICE TIME OUT";
        case 25:
            return "DEVICE FAULT!";
        case 27:
            return "OUT OF PAPER!";
        case 53:
        case 64:
            return missingFile;
        case 57:
            return "DEVICE I/O ERROR!";
        case 61:
            return "DISK FULL!";
        case 62:
            return "You are missing a line from your .CFG file! Or, no records meeting today's "
                   "date were found!";
        case 67:
            return "TOO MANY FILES!";
        case 68:
            return "DEVICE NOT AVAILABLE!";
        case 70:
            return "DISK WRITE PROTECTED!";
        case 71:
            return "DISK NOT READY!";
        case 72:
            return "MEDIA ERROR!";
        case 75:
            return "PATH / FILE ACCESS ERROR!";
        case 76:
            return "PATH NOT FOUND!";
        default:
            return numberText(errorCode);
    }
}

void reportError(Screen& screen, int errorCode) {
    screen.clearScreen();
    screen.printText("ERROR  --  ERROR  --  ERROR!");
    screen.newLine();
    screen.printText("The following error has occured! ");
    screen.printNumber(errorCode);
    screen.newLine();
    screen.printText(errorMessage(errorCode));
    screen.newLine();
}

}  // namespace daytally
