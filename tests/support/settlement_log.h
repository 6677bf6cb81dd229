#pragma once

// What each settlement reported, captured before its message box shows.

#include <string>
#include <string_view>
#include <vector>

#include "engine/game.h"

namespace kalvenor::testing {

// The last line of a won game's report, after one blank line.
inline constexpr std::string_view kVictoryLine = "\r\n\r\n您已消去全部方格，获得了最终的胜利！！！";

class SettlementLog final : public GameObserver {
public:
    struct Report {
        GameStats stats;
        int tilesLeft = 0;
        std::string message;
        bool victory() const { return message.ends_with(kVictoryLine); }
    };

    void settled(const GameStats& stats, int tilesLeft, std::string_view message) override
    {
        reports.push_back({stats, tilesLeft, std::string(message)});
    }

    std::vector<Report> reports;
};

}  // namespace kalvenor::testing
