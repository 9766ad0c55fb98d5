/*
 * Asks the processor for its levels and keeps a separate copy in force, which limitProcessor can
 * lower and later restore.
 */
#include "common/processor.h"

namespace daytally {

namespace {
Processor asked() {
    Processor found;
#if defined(__x86_64__) && defined(__GNUC__)
    __builtin_cpu_init();
    found.sse2 = __builtin_cpu_supports("sse2") != 0;
    found.avx2 = __builtin_cpu_supports("avx2") != 0;
#endif
    return found;
}
}  // namespace

Processor processorLevels() {
    // Set up at the first call, so static initialisers may ask in whatever order they run.
    static const Processor levels = asked();
    return levels;
}

Processor processor_detail::inForce = processorLevels();

Processor limitProcessor(const Processor& levels) {
    const Processor before = processor_detail::inForce;
    const Processor actual = processorLevels();
    // Compared with the real levels, not those in force, or a lowered level could not come back.
    processor_detail::inForce = {levels.sse2 && actual.sse2, levels.avx2 && actual.avx2};
    return before;
}

}  // namespace daytally
