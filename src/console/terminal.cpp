#include "console/terminal.h"

namespace daytally {

// Placeholder until the ncurses mirror lands: behaves as if there were no terminal.
std::unique_ptr<Terminal> Terminal::open() {
    return nullptr;
}
Terminal::~Terminal() = default;
void Terminal::paint(const Screen&, bool) {}
void Terminal::bell() {}
std::string Terminal::readKey() {
    return {};
}
void Terminal::waitForKey() {}
void Terminal::finish(const Screen&, bool) {
    finished_ = true;
}

}  // namespace daytally
