#pragma once

#include <string>
#include <vector>

#include "console/key_source.h"
#include "console/screen.h"

namespace daytally {

// Where the screen model is shown: a terminal, or nothing.
class Mirror {
 public:
    virtual ~Mirror() = default;
    // Repaints from the model; without `now`, only when the last repaint is old enough.
    virtual void paint(const Screen& screen, bool now) = 0;
    // While required, a mirror that cannot show the whole screen shows a request for a larger
    // one instead, and no key comes through until the screen is shown whole again.
    virtual void requireWholeScreen(bool required) = 0;
    virtual void bell() = 0;
};

struct Tone {
    int frequency;
    double duration;  // timer ticks, 18.2 a second
    bool operator==(const Tone&) const = default;
};

// The screen model, the keys and the speaker of one run.
class Console {
 public:
    explicit Console(KeySource& keys, Mirror* mirror = nullptr) : keys_(keys), mirror_(mirror) {}

    Screen screen;
    // Every tone played, in order; tests read it.
    std::vector<Tone> tones;

    std::string readKey() { return keys_.readKey(); }
    // Shows the screen as it is, then waits for a key without using the CPU.
    void waitForKey();
    void playTone(int frequency, double duration);
    // For screens that are typed into: a part of one is no use (see Mirror).
    void requireWholeScreen(bool required) {
        if (mirror_ != nullptr) mirror_->requireWholeScreen(required);
    }
    // Lets the mirror catch up, at its own pace; cheap enough to call for every log line.
    void present() {
        if (mirror_ != nullptr && screen.version() != presented_) presentSlow();
    }
    // Shows the screen as it stands at once: before anything that waits, and at the end.
    void presentNow();

 private:
    void presentSlow();

    KeySource& keys_;
    Mirror* mirror_;
    std::uint64_t presented_ = 0;
};

}  // namespace daytally
