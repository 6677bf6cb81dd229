#pragma once

// What a demonstration did with each line of its script, in order, with
// optional actions run after each played line and once the lines end.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "demo/demo_player.h"

namespace kalvenor::testing {

class LineLog final : public DemoObserver {
public:
    struct Played {
        int number = 0;
        ClickOutcome first;
        ClickOutcome second;
    };

    void lineSkipped(const StepLine& line, Skip why) override;
    void linePlayed(const StepLine& line, ClickOutcome first, ClickOutcome second) override;
    void linesEnded() override;

    // Line numbers and reasons of the skipped lines.
    std::vector<std::pair<int, Skip>> skipped;
    std::vector<Played> played;
    // The step lines the played lines write, as the step box shows them.
    std::string playedSteps;
    int ended = 0;
    std::function<void()> afterLine;
    std::function<void()> atEnd;
};

}  // namespace kalvenor::testing
