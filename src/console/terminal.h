#pragma once

#include <memory>
#include <string>

#include "console/console.h"

namespace daytally {

// The real terminal: mirrors the screen model with ncursesw and reads its keys.
class Terminal : public Mirror, public KeySource {
 public:
    // Null when standard output is no terminal or the terminal cannot be set up.
    static std::unique_ptr<Terminal> open();
    ~Terminal() override;

    void paint(const Screen& screen, bool now) override;
    void bell() override;
    std::string readKey() override;
    void waitForKey() override;
    // Shows the last screen (unless `repaint` is false), restores the terminal and leaves the
    // screen visible with the shell's prompt below it at the cursor's row.
    void finish(const Screen& screen, bool repaint);

 private:
    Terminal() = default;
    bool finished_ = false;
};

}  // namespace daytally
