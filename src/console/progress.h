#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.h"

namespace daytally {

// The status rows of a run: a phase's title at column 1 with the spinner between its brackets
// at column 11, and its label and line count at column 40. It alone writes them.
class Progress {
 public:
    explicit Progress(Console& console) : console_(console) {}
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // Shows `title` at column 1 of `row` in the colours in force; the count starts again at 1
    // after `label`, while the spinner goes on from where the last phase left it.
    void beginPhase(int row, std::string_view title, std::string_view label);
    // Blanks the current phase's title in the colours in force; its count stays on the screen.
    void clearTitle();
    // Draws the spinner and the label with the count, then advances both.
    void step();
    // As `times` calls of step(), drawn once.
    void step(long long times);

    long long count() const { return count_; }
    int spinnerPhase() const { return spinnerPhase_; }

 private:
    bool drawnBefore() const;
    void drawSlowly();
    bool carryInPlace();

    Console& console_;
    int spinnerPhase_ = 1;  // 1 to 8
    long long count_ = 1;
    int row_ = 1;
    std::size_t titleWidth_ = 0;
    std::string label_ = "Reading Line:";

    // What the last step drew, and where and how, so that the next count is its digits counted
    // up rather than converted and drawn afresh for every line.
    struct Shown {
        std::string text;           // the label followed by the number text of the count
        std::uint64_t version = 0;  // the screen's version right after the drawing
        std::uint8_t colours = 0;
        bool roomForADigit = false;   // the row is not the last, and the count can grow in it
        std::size_t spinnerCell = 0;  // where the spinner and the count's last digit stand
        std::size_t lastDigitCell = 0;
    } shown_;
};

// Steps of a progress counted as lines go by, and drawn every `stride` of them and wherever its
// owner shows them (before anything waits or may fail, and where the counting ends): the screen
// then holds what as many calls of step() would have drawn, at a small part of the cost. A tally
// without a progress counts and draws nothing, for a check that shows no screen.
class ProgressTally {
 public:
    ProgressTally() = default;
    explicit ProgressTally(Progress& progress, long long stride = everyFewLines)
        : progress_(&progress), stride_(stride), untilShown_(stride) {}
    ProgressTally(const ProgressTally&) = delete;
    ProgressTally& operator=(const ProgressTally&) = delete;
    ~ProgressTally() = default;

    // Counted down, one step for every line.
    void step() {
        if (--untilShown_ == 0) show();
    }
    void show() {
        if (progress_ != nullptr) progress_->step(stride_ - untilShown_);
        untilShown_ = stride_;
    }

    // Not a multiple of the spinner's eight phases, so that each drawing shows another phase.
    static constexpr long long everyFewLines = 255;

 private:
    Progress* progress_ = nullptr;
    long long stride_ = everyFewLines;
    // The steps before the next drawing: the stride less those pending.
    long long untilShown_ = everyFewLines;
};

}  // namespace daytally
