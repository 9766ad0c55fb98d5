// bulletin-view: shows a display file the way the BBS shows it to a caller, or writes it as a
// web page.

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "common/clock.h"
#include "common/file_system.h"
#include "common/release.h"
#include "view/bulletin_view.h"
#include "view/bulletin_view_sauce.h"

namespace {

constexpr const char* usage =
    "usage: bulletin-view [--html | --ans] FILE\n"
    "       bulletin-view --help | --version\n"
    "Shows a BBS display file (colour codes, @CLS@, @PAUSE@, code page 437) on the terminal;\n"
    "with --html, writes it to standard output as a web page instead, titled with the BBS\n"
    "name of the bulletin's title line, and with --ans as an ANSI art file (.ANS) with a\n"
    "SAUCE record. FILE is found as daytally finds names: as written, else regardless of\n"
    "letter case, with \"\\\" separating directories as well as \"/\".\n";

constexpr const char* pausePrompt =
    "\x1b[0m\x1b"
    "7(press any key)";
constexpr const char* pauseErase =
    "\x1b"
    "8\x1b[K";

bool readWhole(const char* name, std::string& bytes) {
    const int fd = open(name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char block[65536];
    ssize_t n = 0;
    while ((n = read(fd, block, sizeof block)) > 0)
        bytes.append(block, static_cast<std::size_t>(n));
    const int readError = errno;
    close(fd);
    errno = readError;
    return n == 0;
}

// Waits for one key on the terminal; false when it is Ctrl+C, which ends the showing.
bool waitForKey() {
    const int fd = open("/dev/tty", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return true;
    termios saved{};
    if (tcgetattr(fd, &saved) != 0) {
        close(fd);
        return true;
    }
    // Without ISIG, Ctrl+C arrives as a key, so the terminal is always restored below.
    termios raw = saved;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(fd, TCSANOW, &raw);
    char key = 0;
    const bool got = read(fd, &key, 1) == 1;
    // The rest of a key's escape sequence follows within a moment; it is not a second key.
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 1;
    tcsetattr(fd, TCSANOW, &raw);
    char rest[64];
    while (read(fd, rest, sizeof rest) > 0) {
    }
    tcsetattr(fd, TCSANOW, &saved);
    close(fd);
    return !(got && key == '\x03');
}

bool put(const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
}

// Writes the pieces between pauses, waiting for a key at each pause on a terminal.
int show(const std::vector<std::string>& pieces) {
    const bool terminal = isatty(STDOUT_FILENO) != 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (!put(pieces[i])) return 1;
        if (!terminal || i + 1 == pieces.size()) continue;
        std::fputs(pausePrompt, stdout);
        std::fflush(stdout);
        const bool goOn = waitForKey();
        std::fputs(pauseErase, stdout);
        if (!goOn) {
            std::fputs("\n", stdout);
            return 130;
        }
    }
    return 0;
}

enum class Output { Terminal, Html, Ans };

// The ANSI art file with the bulletin's BBS name and SysOp and today's date in its record.
std::string ansiArt(const std::vector<daytally::ViewStep>& steps, std::string_view bytes) {
    daytally::SauceInfo sauce = daytally::bulletinCredits(bytes);
    sauce.date = daytally::sauceDate(daytally::SystemClock{});
    return daytally::renderAnsiArt(steps, sauce);
}

}  // namespace

int main(int argc, char** argv) {
    Output output = Output::Terminal;
    const char* name = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (word == "--help" || word == "-h") {
            std::fputs(usage, stdout);
            return 0;
        }
        if (word == "--version") {
            std::printf("bulletin-view %.*s\n", static_cast<int>(daytally::releaseVersion.size()),
                        daytally::releaseVersion.data());
            return 0;
        }
        const Output wanted = word == "--html" ? Output::Html : Output::Ans;
        if ((word == "--html" || word == "--ans") &&
            (output == Output::Terminal || output == wanted)) {
            output = wanted;
        } else if (name == nullptr && !word.starts_with("--")) {
            name = argv[i];
        } else {
            std::fputs(usage, stderr);
            return 2;
        }
    }
    if (name == nullptr) {
        std::fputs(usage, stderr);
        return 2;
    }

    const std::string path = daytally::resolvePath(name);
    std::string bytes;
    if (!readWhole(path.c_str(), bytes)) {
        std::fprintf(stderr, "bulletin-view: %s: %s\n", name, std::strerror(errno));
        return 1;
    }
    const auto steps = daytally::playDisplayFile(bytes);
    int status = 0;
    if (output == Output::Html) {
        const std::string file = std::filesystem::path(path).filename().string();
        status = put(daytally::renderHtml(steps, daytally::pageTitle(bytes, file))) ? 0 : 1;
    } else if (output == Output::Ans) {
        status = put(ansiArt(steps, bytes)) ? 0 : 1;
    } else {
        status = show(daytally::renderAnsi(steps));
    }
    // Status 1 here is a failed write, whether it failed at once or only at the flush.
    if (std::fflush(stdout) != 0 || status == 1) {
        std::fprintf(stderr, "bulletin-view: cannot write: %s\n", std::strerror(errno));
        status = 1;
    }
    return status;
}
