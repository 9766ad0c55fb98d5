/*
 * Finds out which instruction sets the processor has and keeps, apart from that, the set in force
 * that processor() hands out. A chosen level goes through limitProcessor, which cuts it down to
 * what the hardware has, so a setting can lower the level but not switch on a missing instruction.
 * The set in force is a plain global without a lock: change it while no other thread reads it.
 */
#include "common/processor.h"

#include "common/run_error.h"
#include "common/text.h"

namespace daytally {

namespace {
Processor asked() {
    Processor found;
#if defined(__x86_64__) && defined(__GNUC__)
    __builtin_cpu_init();
    found.sse2 = __builtin_cpu_supports("sse2") != 0;
    found.ssse3 = __builtin_cpu_supports("ssse3") != 0;
    found.avx2 = __builtin_cpu_supports("avx2") != 0;
#elif defined(__aarch64__) && defined(__ARM_NEON)
    // Every arm64 processor has Advanced SIMD.
    found.neon = true;
#endif
    return found;
}

Processor both(const Processor& a, const Processor& b) {
    // Filled by position, so the order must stay that of the members of Processor.
    return {a.sse2 && b.sse2, a.ssse3 && b.ssse3, a.avx2 && b.avx2, a.neon && b.neon};
}

// "avx2, ssse3, sse2 or plain".
std::string levelNames() {
    std::string names;
    for (std::size_t i = 0; i < processorLevelTable.size(); ++i) {
        // With four levels, entries 1 and 2 follow ", " and entry 3 follows " or ".
        if (i > 0) names += i + 1 == processorLevelTable.size() ? " or " : ", ";
        names += processorLevelTable[i].name;
    }
    return names;
}

const ProcessorLevel* levelNamed(std::string_view name) {
    for (const ProcessorLevel& level : processorLevelTable) {
        if (level.name == name) return &level;
    }
    return nullptr;
}

bool asksNothing(const char* setting) {
    return setting == nullptr || *setting == '\0';
}
}  // namespace

bool allowsLevel(const Processor& levels, const Processor& needs) {
    // A flag counts against `levels` only where it is needed: sse2 alone fails a need of sse2 and
    // ssse3, and "plain", needing nothing, passes for any levels.
    return (levels.sse2 || !needs.sse2) && (levels.ssse3 || !needs.ssse3) &&
           (levels.avx2 || !needs.avx2) && (levels.neon || !needs.neon);
}

Processor processorLevels() {
    // Set on first call, so it is ready even while inForce below is being initialised.
    static const Processor levels = asked();
    return levels;
}

Processor processor_detail::inForce = processorLevels();

std::string_view levelName(const Processor& levels) {
    for (const ProcessorLevel& level : processorLevelTable) {
        if (allowsLevel(levels, level.needs)) return level.name;
    }
    return processorLevelTable.back().name;
}

Processor limitProcessor(const Processor& levels) {
    const Processor before = processor_detail::inForce;
    // Cut against the hardware's levels, not those in force, so that handing back the returned
    // value can raise the level again.
    processor_detail::inForce = both(levels, processorLevels());
    return before;
}

void chooseProcessorLevel(const char* setting) {
    if (asksNothing(setting)) return;
    const ProcessorLevel* level = levelNamed(setting);
    if (level == nullptr) {
        RunError failure{error::illegalArgument};
        failure.subject = "DAYTALLY_PROCESSOR=" + shownText(setting);
        failure.words = "no such processor level; this program's are " + levelNames();
        throw failure;
    }
    limitProcessor(level->needs);
}

std::string processorLevelLine(const char* setting) {
    const std::string_view has = levelName(processorLevels());
    std::string line = "processor level: " + std::string(levelName(processor()));
    if (asksNothing(setting)) return line + " (the fastest this processor has)";
    line += " (DAYTALLY_PROCESSOR=" + std::string(setting);
    // Asked for avx2, a processor that stops at ssse3 runs at ssse3; the names differ, and the
    // line says why.
    if (levelName(processor()) != std::string_view(setting))
        line += "; this processor has no more than " + std::string(has);
    return line + ")";
}

}  // namespace daytally
