#pragma once

#include <array>
#include <string>
#include <string_view>

// What the processor can run beyond plain C++, asked once as the program starts; every fast
// kernel chooses its version from this and from nothing else.
namespace daytally {

struct Processor {
    bool sse2 = false;
    bool ssse3 = false;
    bool avx2 = false;
    bool neon = false;
};

// The levels this build knows, fastest first, each with all it needs: the names the
// DAYTALLY_PROCESSOR setting takes and the check shows.
struct ProcessorLevel {
    std::string_view name;
    Processor needs;
};

#if defined(__x86_64__) && defined(__GNUC__)
inline constexpr std::array<ProcessorLevel, 4> processorLevelTable = {{
    {"avx2", {.sse2 = true, .ssse3 = true, .avx2 = true}},
    {"ssse3", {.sse2 = true, .ssse3 = true}},
    {"sse2", {.sse2 = true}},
    {"plain", {}},
}};
#elif defined(__aarch64__) && defined(__ARM_NEON)
inline constexpr std::array<ProcessorLevel, 2> processorLevelTable = {{
    {"neon", {.neon = true}},
    {"plain", {}},
}};
#else
inline constexpr std::array<ProcessorLevel, 1> processorLevelTable = {{{"plain", {}}}};
#endif
static_assert(processorLevelTable.back().name == "plain", "every build can run plain C++");

namespace processor_detail {
// Read for every line, hence inline. Before it is asked it holds no level: plain C++ only.
extern Processor inForce;
}  // namespace processor_detail

inline const Processor& processor() {
    return processor_detail::inForce;
}

// The levels the processor has, whatever is in force.
Processor processorLevels();

// Whether `levels` hold all that a level `needs`.
bool allowsLevel(const Processor& levels, const Processor& needs);

// The name of the fastest level of the table that `levels` allow.
std::string_view levelName(const Processor& levels);

// The kernels run at no more than `levels` (what the processor lacks stays off). Returns the
// levels in force before, to be given back.
Processor limitProcessor(const Processor& levels);

// The level a DAYTALLY_PROCESSOR setting asks for (null or empty: none asked), put in force
// at no more than the processor has; a name the table does not know fails with error 5.
void chooseProcessorLevel(const char* setting);

// The check's line of the level in force: "processor level: sse2 (...)".
std::string processorLevelLine(const char* setting);

}  // namespace daytally
