/*
 * Supplies the key sources that end in an error instead of waiting, and keeps the mirror in step
 * with the screen model by noting the version last handed to it.
 */
#include "console/console.h"

#include "common/run_error.h"

namespace daytally {

std::string NoKeys::readKey() {
    RunError failure{error::deviceUnavailable};
    failure.detail = why_.empty() ? "the form needs a terminal to be typed into" : why_;
    throw failure;
}

std::string ScriptedKeys::readKey() {
    if (next >= keys.size()) throw RunError{error::deviceUnavailable};
    return keys[next++];
}

void Console::waitForKey() {
    // Painted at once, or changes the mirror had put off would stay unseen during the wait.
    presentNow();
    keys_.waitForKey();
}

void Console::playTone(int frequency, double duration) {
    tones.push_back({frequency, duration});
    if (mirror_ != nullptr) mirror_->bell();
}

// Needs a mirror; present() checks for one before calling.
void Console::presentSlow() {
    mirror_->paint(screen, false);
    presented_ = screen.version();
}

void Console::presentNow() {
    if (mirror_ == nullptr) return;
    mirror_->paint(screen, true);
    presented_ = screen.version();
}

}  // namespace daytally
