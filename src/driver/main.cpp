#include <unistd.h>

#include <cstdio>
#include <new>

#include "common/clock.h"
#include "common/interrupt.h"
#include "common/run_error.h"
#include "console/plain_output.h"
#include "console/terminal.h"
#include "driver/error_trap.h"
#include "driver/run_sequence.h"
#include "driver/usage.h"

using namespace daytally;

int main(int argc, char** argv) {
    // Help and version are answered before the terminal is opened, so nothing is drawn.
    if (const auto text = informationText(argc, argv)) {
        std::fwrite(text->data(), 1, text->size(), stdout);
        return 0;
    }
    installInterruptHandlers();
    std::unique_ptr<Terminal> terminal = Terminal::open();
    NoKeys noKeys;
    Console console(terminal ? static_cast<KeySource&>(*terminal) : noKeys, terminal.get());
    const SystemClock clock;

    int status = 0;
    bool show = true;
    // The one error trap of the run.
    try {
        runDaytally(writtenArgument(commandTail(argc, argv)), console, clock);
    } catch (const RunError& failure) {
        status = failure.code;
        show = failure.code != error::outOfMemory;
        if (show) reportError(console.screen, failure.code);
    } catch (const std::bad_alloc&) {
        status = error::outOfMemory;
        show = false;
    }

    if (terminal) {
        terminal->finish(console.screen, show);
    } else if (show) {
        const std::string text = screenAsText(console.screen);
        std::fputs(text.c_str(), status == 0 ? stdout : stderr);
    }
    return status;
}
