/*
 * Reads the option words that stand before the configuration file names, stopping at the first
 * word that is none of them. Nothing is thrown: a mistake is left as words in the result for the
 * caller to act on.
 */
#include "driver/options.h"

#include <string_view>

namespace daytally {

namespace {

// The value of `name` in the word at `at`: the rest of "--name=VALUE", or the next word after
// "--name", whose word it then takes too. Nothing where the word is not that option.
std::optional<std::string> valueOf(std::string_view name, int argc, const char* const* argv,
                                   int& at, bool& missing) {
    // "--days" starts with "--day" but has no "=" next, so it is no option and begins the names.
    // "--day=" gives an empty value, which is not the same as a missing one.
    const std::string_view word = argv[at];
    if (word.size() > name.size() && word.starts_with(name) && word[name.size()] == '=')
        return std::string(word.substr(name.size() + 1));
    if (word != name) return std::nullopt;
    if (at + 1 >= argc) {
        missing = true;
        return std::string();
    }
    return std::string(argv[++at]);
}

}  // namespace

CommandOptions readOptions(int argc, const char* const* argv) {
    CommandOptions options;
    const auto fault = [&options](std::string words) {
        // Only the first fault is kept; later ones are dropped.
        if (options.fault.empty()) options.fault = std::move(words);
    };
    int at = 1;
    for (; at < argc; ++at) {
        if (std::string_view(argv[at]) == "--check") {
            options.check = true;
            continue;
        }
        bool missing = false;
        if (const auto day = valueOf("--day", argc, argv, at, missing)) {
            if (options.day) fault("--day is given twice");
            options.day = parseDay(*day);
            if (!options.day || missing) {
                fault("--day " + (missing ? std::string("without a day") : "\"" + *day + "\"") +
                      ": the day is written " + std::string(dayForms));
            }
            // Keeps the option marked as given although its value could not be read; the fault is
            // already recorded.
            if (!options.day) options.day = AskedDay{};
            continue;
        }
        if (const auto path = valueOf("--bulletin", argc, argv, at, missing)) {
            if (options.bulletin) fault("--bulletin is given twice");
            if (missing) fault("--bulletin without a path: the bulletin's path follows it");
            options.bulletin = *path;
            continue;
        }
        break;
    }
    // For "--check --day X A.CFG" the loop stops at 4, so 3 words are skipped and argv[4] is the
    // first name.
    options.skipped = at - 1;
    return options;
}

}  // namespace daytally
