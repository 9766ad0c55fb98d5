#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string_view>

#include "common/clock.h"
#include "common/interrupt.h"
#include "common/processor.h"
#include "common/run_error.h"
#include "console/plain_output.h"
#include "console/terminal.h"
#include "driver/check.h"
#include "driver/error_trap.h"
#include "driver/options.h"
#include "driver/run_sequence.h"
#include "driver/usage.h"

using namespace daytally;

namespace {

// `argc` and `argv` past the options: argv[1] is the first configuration file name.
int runCheck(int argc, char** argv, const CommandOptions& options, const Clock& clock) {
    // The run's first step, so the check's first line.
    const CheckResult level = checkProcessorLevel(std::getenv("DAYTALLY_PROCESSOR"));
    std::fwrite(level.report.data(), 1, level.report.size(), stdout);
    if (level.status != 0) return level.status;
    const CheckResult result = check(argc, argv, clock, options);
    std::fwrite(result.report.data(), 1, result.report.size(), stdout);
    return result.status;
}

}  // namespace

int main(int argc, char** argv) {
    // Help and version are answered before the terminal is opened, so nothing is drawn.
    if (const auto text = informationText(argc, argv)) {
        std::fwrite(text->data(), 1, text->size(), stdout);
        return 0;
    }
    installInterruptHandlers();
    const SystemClock clock;
    // The check writes nothing and draws nothing: its lines go to standard output.
    const CommandOptions options = readOptions(argc, argv);
    // The configuration file names, as the words after the options.
    const int names = argc - options.skipped;
    char** const named = argv + options.skipped;
    if (options.check) return runCheck(names, named, options, clock);
    std::string whyNoTerminal;
    std::unique_ptr<Terminal> terminal = Terminal::open(&whyNoTerminal);
    NoKeys noKeys(whyNoTerminal);
    Console console(terminal ? static_cast<KeySource&>(*terminal) : noKeys, terminal.get());

    int status = 0;
    bool show = true;
    FailureNote note;
    std::string words;
    // The one error trap of the run.
    try {
        chooseProcessorLevel(std::getenv("DAYTALLY_PROCESSOR"));
        if (!options.fault.empty()) throw failureTold(error::badFileName, options.fault);
        runDaytally(runConfigurations(names, named), console, clock, note, options);
    } catch (const RunError& failure) {
        status = failure.code;
        show = failure.code != error::outOfMemory;
        if (show) reportError(console.screen, failure.code);
        words = failureLine(failure, note);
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
    // Below the final screen, or after the report's rows: cron mail tells which node failed.
    if (!words.empty()) std::fprintf(stderr, "%s\n", words.c_str());
    return status;
}
