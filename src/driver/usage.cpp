/*
 * Decides whether a command line asks for nothing but the help or the version text, and holds both
 * texts. The arguments are first reduced to a single word, which is then compared exactly with the
 * accepted spellings; any other command line yields nullopt. The views handed back point at texts
 * of static storage, so they stay valid after the call.
 */
#include "driver/usage.h"

#include <string>

#include "common/release.h"

namespace daytally {

namespace {

constexpr std::string_view usageText =
    "Usage: daytally CONFIG-FILE\n"
    "       daytally /C\n"
    "       daytally --check CONFIG-FILE\n"
    "       daytally CONFIG-FILE CONFIG-FILE...\n"
    "       daytally [--day DAY] [--bulletin PATH] [--check] CONFIG-FILE...\n"
    "\n"
    "Writes today's callers bulletin of one BBS node, as its configuration file (for\n"
    "example NODE1.CFG) says; run it once per node. Given several configuration\n"
    "files, writes one bulletin for the whole board at the first one's display file:\n"
    "every node's callers of today by logon time, the statistics summed. With /C,\n"
    "shows a form in the terminal that writes a new configuration file. With --check,\n"
    "tells what a run would find, writing nothing, and ends with the status the run\n"
    "would end with (of several files, of the board run). With --day, writes the\n"
    "bulletin of that whole day (yesterday, today, MM/DD/YY or YYYY-MM-DD) instead\n"
    "of today's; with --bulletin, writes it at PATH instead of line 4's display file.\n"
    "The options come before the configuration file names.\n"
    "\n"
    "A configuration file has five lines, each ended by CR LF, LF or CR:\n"
    "  1  the node's activity log (path and file name)\n"
    "  2  the name of the BBS\n"
    "  3  the SysOp's full name\n"
    "  4  the display file to write (the bulletin, replaced at each run)\n"
    "  5  Y to list local logons; anything else leaves them out\n"
    "\n"
    "The exit status is 0, or the code of the error that ended the run.\n"
    "The manual tells the rest: man daytally (docs/daytally.1 in the source tree).\n";

// Kept at namespace scope because informationText returns a view of it; a string built inside that
// function would be gone when the caller reads it.
const std::string versionText = std::string("daytally ").append(releaseVersion).append("\n");

// True for an empty argument too, since the search then finds nothing. Only the space counts as
// blank: a tab makes this false.
bool onlyBlanks(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

// The tail without its leading blanks when that is one word: the last argument, after
// arguments that are blank and so join into leading blanks; empty otherwise.
std::string_view soleWord(int argc, const char* const* argv) {
    if (argc < 2) return {};
    // Skips the program name and stops before the last argument: "" then " --help" gives "--help",
    // while "--check" then "--help" gives nothing.
    for (int i = 1; i + 1 < argc; ++i) {
        if (!onlyBlanks(argv[i])) return {};
    }
    const std::string_view last = argv[argc - 1];
    const auto start = last.find_first_not_of(' ');
    // Trailing blanks stay in the word, so "--help " matches no spelling.
    return start == std::string_view::npos ? std::string_view{} : last.substr(start);
}

}  // namespace

std::optional<std::string_view> informationText(int argc, const char* const* argv) {
    const std::string_view word = soleWord(argc, argv);
    if (word == "--help" || word == "-h" || word == "/?") return usageText;
    if (word == "--version") return versionText;
    return std::nullopt;
}

}  // namespace daytally
