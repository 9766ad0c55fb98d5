#pragma once

// What the processor can run beyond plain C++, asked once as the program starts; every fast
// kernel chooses its version from this and from nothing else.
namespace daytally {

struct Processor {
    bool sse2 = false;
    bool avx2 = false;
};

namespace processor_detail {
// Read for every line, hence inline. Before it is asked it holds no level: plain C++ only.
extern Processor inForce;
}  // namespace processor_detail

inline const Processor& processor() {
    return processor_detail::inForce;
}

// The levels the processor has, whatever is in force.
Processor processorLevels();

// Tests: the kernels run at no more than `levels` (what the processor lacks stays off).
// Returns the levels in force before, to be given back.
Processor limitProcessor(const Processor& levels);

}  // namespace daytally
