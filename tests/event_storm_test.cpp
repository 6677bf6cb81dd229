// A seeded storm of everything a player, the clipboard and the system can do,
// delivered to the assembled game over the in-memory toolkit: tile clicks,
// right clicks and hovers on live tiles, on tiles that are gone and on empty
// cells; every menu command through the popup or directly; the demonstration
// buttons; Ctrl+B with random clipboard texts; message boxes answered at
// random. Events arrive between handlers and inside waits (posted for random
// moments of the virtual clock) and inside open message boxes, nested up to a
// bound. After every event the board and the counters must be consistent and
// no destroyed tile may have been touched (the fake toolkit fails the test on
// any dead-ref access).
//
// The rules checked, anywhere and between handlers, are the game's board
// rules of support/board_rules.h.
//
// Tile events go to live tiles only, as a real toolkit delivers them, but
// also to a resting (disabled) tile 100, whose clicks the real window gives
// to its surface instead: a superset of what the player can do.
//
// A failing storm names its seed and event; rerun it alone with
//   KALVENOR_STORM_SEED=<seed> ./event_storm_test
// KALVENOR_STORM_EVENTS sets the events per seed (default 100000).

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/application.h"
#include "demo/builtin_solutions.h"
#include "demo/step_script.h"
#include "engine/board.h"
#include "support/board_rules.h"
#include "support/fake_toolkit.h"
#include "support/settlement_log.h"
#include "support/watching_toolkit.h"
#include "ui/ui_texts.h"

namespace kalvenor {
namespace {

constexpr std::int64_t kDefaultEvents = 100'000;
constexpr std::array<std::uint64_t, 4> kDefaultSeeds = {20240901, 7, 1919, 424242};
// A message box opened this deep in nested events is answered at once, with
// nothing done while it is open; the storm's own events are posted for later
// only from the top level and the first level below it. Events posted for
// later arrive inside whatever wait runs when they come due, however deep.
constexpr int kMaxDepth = 4;
// Events posted for later land this far ahead of the virtual clock at most
// (a clearing move waits about 1.7 s).
constexpr int kLatestPostMs = 2500;
constexpr std::size_t kTrailLength = 40;

std::optional<std::uint64_t> environmentNumber(const char* name)
{
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0')
        return std::nullopt;
    return std::strtoull(text, nullptr, 10);
}

std::vector<std::uint64_t> stormSeeds()
{
    if (const auto seed = environmentNumber("KALVENOR_STORM_SEED"))
        return {*seed};
    return {kDefaultSeeds.begin(), kDefaultSeeds.end()};
}

std::int64_t stormEvents()
{
    const auto events = environmentNumber("KALVENOR_STORM_EVENTS");
    return events ? static_cast<std::int64_t>(*events) : kDefaultEvents;
}

using StormToolkit = testing::WatchingToolkit<testing::FakeToolkit>;

enum class Action {
    LeftClick,
    RightClick,
    Hover,
    ClickGoneTile,
    ClickEmptyCell,
    WindowRightClick,
    TrayEvent,
    MenuCommand,
    CtrlB,
    DemoButton,
};

struct Weighted {
    Action action;
    int weight;
};

constexpr std::array<Weighted, 10> kActions{{
    {Action::LeftClick, 34},
    {Action::RightClick, 6},
    {Action::Hover, 16},
    {Action::ClickGoneTile, 5},
    {Action::ClickEmptyCell, 4},
    {Action::WindowRightClick, 6},
    {Action::TrayEvent, 3},
    {Action::MenuCommand, 5},
    {Action::CtrlB, 2},
    {Action::DemoButton, 10},
}};

struct WeightedItem {
    MenuId item;
    int weight;
};

// What the player picks when a popup opens ("退出" is left to the end).
constexpr std::array<WeightedItem, 18> kMenuPicks{{
    {MenuId::None, 20},
    {MenuId::CancelMenu, 5},
    {MenuId::NewGame, 14},
    {MenuId::Settle, 14},
    {MenuId::QuietMode, 8},
    {MenuId::KeepOnTop, 8},
    {MenuId::Rules, 4},
    {MenuId::About, 3},
    {MenuId::ReleasePage, 3},
    {MenuId::MyStepsHelp, 3},
    {solutionMenuItem(1), 1},
    {solutionMenuItem(2), 1},
    {solutionMenuItem(3), 1},
    {MenuId::Separator, 2},
    {MenuId::File, 1},
    {MenuId::Solutions, 1},
    {MenuId::Hint, 2},
    {MenuId::AutoComplete, 1},
}};

template <typename Table>
auto pickWeighted(std::mt19937_64& random, const Table& table)
{
    int total = 0;
    for (const auto& row : table)
        total += row.weight;
    int roll = std::uniform_int_distribution<int>(0, total - 1)(random);
    for (const auto& row : table) {
        if (roll < row.weight)
            return row;
        roll -= row.weight;
    }
    return table.back();
}

const char* actionName(Action action)
{
    switch (action) {
    case Action::LeftClick: return "left click";
    case Action::RightClick: return "right click";
    case Action::Hover: return "hover";
    case Action::ClickGoneTile: return "click on a gone tile";
    case Action::ClickEmptyCell: return "click on an empty cell";
    case Action::WindowRightClick: return "window right click";
    case Action::TrayEvent: return "tray event";
    case Action::MenuCommand: return "menu command";
    case Action::CtrlB: return "Ctrl+B";
    case Action::DemoButton: return "demo button";
    }
    return "?";
}

// The counts a storm reports when it ends.
struct StormTally {
    std::int64_t events = 0;
    std::int64_t nested = 0;
    std::int64_t moves = 0;
    std::int64_t demonstrations = 0;
    std::int64_t settlements = 0;
    std::int64_t boxes = 0;
    std::int64_t victories = 0;
    int deepest = 0;
};

class Storm {
public:
    Storm(std::uint64_t seed, std::int64_t events) : seed_(seed), random_(seed), budget_(events)
    {
        // Every third storm runs with a settings store that cannot be written:
        // the rules then come at every set-up, a message box inside each rebuild.
        const bool storeWritable = seed % 3 != 0;
        tk_.setSettingsWritable(storeWritable);
        if (storeWritable)
            tk_.writeSetting(texts::kFirstRunMark, texts::kFirstRunDone);
        tk_.onMessageBox = [this](const std::string& text, MessageButtons buttons) {
            return answerBox(text, buttons);
        };
        // Hints and 自动完成 search briefly: the storm is about what happens around them.
        app_.assist().setTimeLimit(std::chrono::milliseconds(20));
        tk_.onPopupMenu = [this](const std::vector<MenuEntry>&, Point) { return pickFromPopup(); };
        tk_.whenIdle = [this] { comeBackToAPausedDemonstration(); };
    }

    // Runs the whole storm; false once a rule was broken.
    bool run()
    {
        app_.start();
        noteTiles();
        checkTopLevel("after start-up");
        while (delivered_ < budget_ && !failed()) {
            stepAtTopLevel();
        }
        // Whatever is still posted arrives; then the player leaves.
        quiet_ = true;
        tk_.drainEvents();
        checkTopLevel("after the storm");
        if (!failed())
            exitDuringSomething();
        return !failed();
    }

    const StormTally& tally() const { return tally_; }
    std::string trail() const
    {
        std::ostringstream out;
        for (const std::string& line : trail_)
            out << "  " << line << "\n";
        return out.str();
    }

private:
    bool failed() const { return ::testing::Test::HasFailure(); }
    bool spent() const { return quiet_ || delivered_ >= budget_; }

    int roll(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
    bool chance(int percent) { return roll(0, 99) < percent; }

    // The start of a UTF-8 text, cut between characters.
    static std::string firstCharacters(const std::string& text, int count)
    {
        std::size_t end = 0;
        for (int i = 0; i < count && end < text.size(); ++i) {
            ++end;
            while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0U) == 0x80U)
                ++end;
        }
        return text.substr(0, end);
    }

    void note(std::string what)
    {
        std::string line(static_cast<std::size_t>(depth_) * 2, ' ');
        line += "#" + std::to_string(delivered_) + " t=" + std::to_string(tk_.uptimeMs()) + " " + what;
        trail_.push_back(std::move(line));
        if (trail_.size() > kTrailLength)
            trail_.pop_front();
    }

    // ---- The top level: between handlers --------------------------------------------

    void stepAtTopLevel()
    {
        // Some events are posted to arrive later, inside whatever waits then.
        const int posts = chance(50) ? roll(1, 2) : 0;
        for (int i = 0; i < posts; ++i)
            postForLater();
        if (chance(15)) {
            // The player waits: the event loop delivers what has come due.
            tk_.setNow(tk_.uptimeMs() + roll(1, kLatestPostMs));
            tk_.processEvents();
            return;
        }
        deliver();
    }

    void postForLater()
    {
        const std::int64_t at = tk_.uptimeMs() + roll(0, kLatestPostMs);
        tk_.postAt(at, [this] { deliver(); });
    }

    // ---- One event, at any depth ----------------------------------------------------

    void deliver()
    {
        if (failed())
            return;
        if (spent()) {
            // The storm is over: posted events that still arrive do nothing.
            return;
        }
        ++delivered_;
        ++tally_.events;
        if (depth_ > 0)
            ++tally_.nested;
        ++depth_;
        tally_.deepest = std::max(tally_.deepest, depth_);
        const std::int64_t index = delivered_;
        const Action action = pickWeighted(random_, kActions).action;
        perform(action);
        --depth_;
        if (depth_ == 0)
            checkTopLevel(eventLabel(index, action).c_str());
        else
            checkAnywhere(eventLabel(index, action).c_str());
        noteTiles();
    }

    std::string eventLabel(std::int64_t index, Action action) const
    {
        return "event " + std::to_string(index) + " (" + actionName(action) + ")";
    }

    void perform(Action action)
    {
        switch (action) {
        case Action::LeftClick: leftClick(); break;
        case Action::RightClick: rightClick(); break;
        case Action::Hover: hover(); break;
        case Action::ClickGoneTile: clickGoneTile(); break;
        case Action::ClickEmptyCell: clickEmptyCell(); break;
        case Action::WindowRightClick:
            note("window right click");
            app_.windowRightReleased();
            break;
        case Action::TrayEvent: {
            const bool left = chance(50);
            note(left ? "tray left release" : "tray right release");
            app_.trayEvent(left ? TrayAction::LeftRelease : TrayAction::RightRelease);
            break;
        }
        case Action::MenuCommand: menuCommand(); break;
        case Action::CtrlB: ctrlB(); break;
        case Action::DemoButton: demoButton(); break;
        }
        if (depth_ == 1 && chance(20))
            postForLater();
    }

    std::vector<TileRef> liveTiles() { return findTiles(app_.game(), 1, kTileCount); }

    std::optional<TileRef> randomLiveTile()
    {
        const std::vector<TileRef> tiles = liveTiles();
        if (tiles.empty())
            return std::nullopt;
        return tiles[static_cast<std::size_t>(roll(0, static_cast<int>(tiles.size()) - 1))];
    }

    // A live tile, often one on the selected tile's row or column, so that
    // pairs are legal as often as a player would make them.
    std::optional<TileRef> tileToClick()
    {
        const Game& game = app_.game();
        const TileRef selected = game.engine.selectedTile;
        if (game.engine.firstSelected && tileExists(game, selected) && chance(60)) {
            const Rect at = tk_.geometry(selected);
            std::vector<TileRef> partners;
            for (const TileRef tile : liveTiles()) {
                const Rect other = tk_.geometry(tile);
                if (other.left == at.left || other.top == at.top)
                    partners.push_back(tile);
            }
            if (!partners.empty())
                return partners[static_cast<std::size_t>(roll(0, static_cast<int>(partners.size()) - 1))];
        }
        return randomLiveTile();
    }

    std::string describe(TileRef tile) const
    {
        const auto* control = tk_.find(tile);
        return control ? "tile " + control->tag : "gone tile";
    }

    void leftClick()
    {
        const std::optional<TileRef> tile = tileToClick();
        if (!tile) {
            note("left click on the empty board");
            return;
        }
        note("left click on " + describe(*tile));
        ++tally_.moves;
        tk_.dispatchFrom(*tile, [&] { app_.tileLeftReleased(*tile); });
    }

    void rightClick()
    {
        const Game& game = app_.game();
        // Often the selected tile: the right click that cancels a selection.
        std::optional<TileRef> tile = randomLiveTile();
        if (game.engine.firstSelected && tileExists(game, game.engine.selectedTile) && chance(50))
            tile = game.engine.selectedTile;
        if (!tile) {
            note("right click on the empty board");
            app_.windowRightReleased();
            return;
        }
        note("right click on " + describe(*tile));
        tk_.dispatchFrom(*tile, [&] { app_.tileRightReleased(*tile); });
    }

    void hover()
    {
        const std::optional<TileRef> tile = randomLiveTile();
        if (!tile)
            return;
        note("hover on " + describe(*tile));
        tk_.dispatchFrom(*tile, [&] { app_.tileMouseMoved(*tile); });
    }

    // The toolkit delivers nothing for a control that is gone: the mouse is
    // over the window's free surface then, where only a right click counts.
    void clickGoneTile()
    {
        std::vector<TileRef> gone;
        for (const TileRef tile : seenTiles_)
            if (!tile.isNull() && !tk_.exists(tile))
                gone.push_back(tile);
        if (gone.empty())
            return;
        const int kind = roll(0, 2);
        note(std::string(kind == 0 ? "right" : kind == 1 ? "left" : "hover") + " on a gone tile");
        if (kind == 0)
            app_.windowRightReleased();
    }

    // A cell no tile stands on: the same free surface.
    void clickEmptyCell()
    {
        std::set<std::pair<int, int>> taken;
        for (const TileRef tile : liveTiles()) {
            const Rect at = tk_.geometry(tile);
            taken.insert({at.left, at.top});
        }
        if (taken.size() >= static_cast<std::size_t>(kTileCount))
            return;
        const int kind = roll(0, 2);
        note(std::string(kind == 0 ? "right" : kind == 1 ? "left" : "hover") + " on an empty cell");
        if (kind == 0)
            app_.windowRightReleased();
    }

    MenuId randomMenuItem() { return pickWeighted(random_, kMenuPicks).item; }

    MenuId pickFromPopup()
    {
        const MenuId item = randomMenuItem();
        note("popup: picks item " + std::to_string(static_cast<int>(item)));
        countCommand(item);
        return item;
    }

    void countCommand(MenuId item)
    {
        if (solutionNumber(item) != 0)
            ++tally_.demonstrations;
    }

    // A command run as the menu would run it: a grayed item cannot be picked.
    void menuCommand()
    {
        const MenuId item = randomMenuItem();
        if (tk_.menuDisabled(item))
            return;
        note("menu command " + std::to_string(static_cast<int>(item)));
        countCommand(item);
        app_.runMenuCommand(item);
    }

    void ctrlB()
    {
        std::string clipboard = randomClipboard();
        note("Ctrl+B with " + std::to_string(clipboard.size()) + " bytes");
        tk_.setClipboardGbk(std::move(clipboard));
        ++tally_.demonstrations;
        app_.stepBoxKeyDown(KeyCombination::CtrlB);
    }

    // The control window's buttons reach the game only while it stands.
    void demoButton()
    {
        const Ref window = app_.player().controlWindow();
        if (!tk_.exists(window))
            return;
        const ButtonId button = chance(65) ? ButtonId::PauseContinue : ButtonId::Stop;
        note(button == ButtonId::Stop ? "stop button" : "pause/continue button");
        app_.buttonClicked(button);
    }

    // A player who paused a demonstration comes back to it sooner or later.
    void comeBackToAPausedDemonstration()
    {
        if (app_.player().state() != DemoState::Paused || !tk_.exists(app_.player().controlWindow()))
            return;
        const ButtonId button = chance(70) ? ButtonId::PauseContinue : ButtonId::Stop;
        tk_.postAt(tk_.uptimeMs() + roll(10, 3000), [this, button] {
            if (!tk_.exists(app_.player().controlWindow()))
                return;
            note("back at the paused demonstration");
            app_.buttonClicked(button);
        });
    }

    // ---- Clipboard texts ------------------------------------------------------------------

    std::string randomClipboard()
    {
        switch (roll(0, 9)) {
        case 0: return {};
        case 1:
        case 2: return randomBytes();
        case 3: {
            // The start of a built-in solution.
            const std::vector<std::string> lines = splitText(solutionScript(roll(1, kSolutionCount)), "\r\n");
            const int count = roll(1, static_cast<int>(lines.size()));
            std::string script;
            for (int i = 0; i < count; ++i)
                script += lines[static_cast<std::size_t>(i)] + "\r\n";
            return script;
        }
        default: return randomScript();
        }
    }

    std::string randomBytes()
    {
        std::string bytes(static_cast<std::size_t>(roll(0, 200)), '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(roll(0, 255));
        for (int i = roll(0, 6); i > 0 && !bytes.empty(); --i) {
            const std::size_t at = static_cast<std::size_t>(roll(0, static_cast<int>(bytes.size()) - 1));
            bytes.insert(at, chance(50) ? "\r\n" : ",");
        }
        return bytes;
    }

    // Lines a player might paste: pairs on one line of the current board,
    // random pairs, values out of range, garbage and empty lines.
    std::string randomScript()
    {
        std::string script;
        const int count = roll(1, 20);
        for (int i = 0; i < count; ++i) {
            switch (roll(0, 9)) {
            case 0: break;  // empty line
            case 1: script += std::to_string(roll(-5, 130)) + "," + std::to_string(roll(-5, 130)); break;
            case 2: script += chance(50) ? "abc,5" : "1e20,7.5,x"; break;
            default: script += legalLookingPair(); break;
            }
            script += "\r\n";
        }
        if (chance(30))
            script.resize(script.size() - 2);  // no line break after the last line
        return script;
    }

    std::string legalLookingPair()
    {
        const std::optional<TileRef> first = randomLiveTile();
        if (!first)
            return "1,91";
        const Rect at = tk_.geometry(*first);
        std::vector<TileRef> partners;
        for (const TileRef tile : liveTiles()) {
            const Rect other = tk_.geometry(tile);
            if (tile != *first && (other.left == at.left || other.top == at.top))
                partners.push_back(tile);
        }
        const TileRef second = partners.empty()
            ? *first
            : partners[static_cast<std::size_t>(roll(0, static_cast<int>(partners.size()) - 1))];
        return tk_.tag(*first) + "," + tk_.tag(second);
    }

    // ---- Message boxes --------------------------------------------------------------------

    MessageAnswer answerBox(const std::string& text, MessageButtons buttons)
    {
        ++tally_.boxes;
        if (text.starts_with("总共走了"))
            ++tally_.settlements;
        if (text.ends_with(testing::kVictoryLine))
            ++tally_.victories;
        note("box: " + firstCharacters(text, 12));
        // The player may do other things while the box is open.
        if (depth_ < kMaxDepth && !spent()) {
            for (int i = roll(0, 2); i > 0; --i)
                deliver();
        }
        switch (buttons) {
        case MessageButtons::OkCancel: return chance(50) ? MessageAnswer::Ok : MessageAnswer::Cancel;
        case MessageButtons::YesNo: return chance(70) ? MessageAnswer::Yes : MessageAnswer::No;
        case MessageButtons::Ok: break;
        }
        return MessageAnswer::Ok;
    }

    // ---- Rules ---------------------------------------------------------------------------

    // Remembers a few tiles of the board as it stands, to click on once
    // they are gone.
    void noteTiles()
    {
        for (int i = 0; i < 2; ++i)
            if (const std::optional<TileRef> tile = randomLiveTile())
                seenTiles_[static_cast<std::size_t>(roll(0, static_cast<int>(seenTiles_.size()) - 1))] =
                    *tile;
    }

    void fail(const std::string& where, const std::string& what)
    {
        ADD_FAILURE() << "seed " << seed_ << ", " << where << ": " << what
                      << "\nreplay: KALVENOR_STORM_SEED=" << seed_ << "\nlast events:\n"
                      << trail();
    }

    void checkAnywhere(const std::string& where)
    {
        if (const auto broken = testing::brokenRuleAnywhere(app_, tk_))
            return fail(where, *broken);
        if (tk_.deadRefTouches() != 0)
            return fail(where, "a destroyed tile was touched");
    }

    void checkTopLevel(const std::string& where)
    {
        if (tk_.deadRefTouches() != 0)
            return fail(where, "a destroyed tile was touched");
        if (const auto broken = testing::brokenRuleBetweenHandlers(app_, tk_))
            return fail(where, *broken);
        if (tk_.controlWindowLeft())
            return fail(where, "a control window is left over");
    }

    // ---- The end: the program is closed in the middle of something --------------------------

    void exitDuringSomething()
    {
        quiet_ = false;
        budget_ = delivered_ + 200;
        const std::int64_t at = tk_.uptimeMs() + roll(0, 4000);
        tk_.postAt(at, [this] {
            note("exit");
            if (chance(50) && tk_.exists(app_.player().controlWindow()))
                app_.buttonClicked(ButtonId::ExitProgram);
            else
                app_.runMenuCommand(MenuId::Exit);
        });
        ++depth_;
        if (chance(50)) {
            note("solution before the exit");
            app_.runMenuCommand(solutionMenuItem(1 + roll(0, 2)));
        } else {
            leftClick();
            leftClick();
        }
        --depth_;
        quiet_ = true;
        tk_.drainEvents();
        if (!tk_.quitRequested())
            tk_.destroy(tk_.mainWindow());
        if (tk_.deadRefTouches() != 0)
            return fail("after the exit", "a destroyed tile was touched");
        if (app_.player().active())
            return fail("after the exit", "a demonstration is left over");
        if (!liveTiles().empty())
            return fail("after the exit", "tiles outlive the window");
    }

    std::uint64_t seed_;
    std::mt19937_64 random_;
    std::int64_t budget_;
    std::int64_t delivered_ = 0;
    int depth_ = 0;
    bool quiet_ = false;
    StormToolkit tk_;
    Application app_{tk_};
    std::deque<std::string> trail_;
    std::array<TileRef, 64> seenTiles_{};
    StormTally tally_;
};

class EventStormTest : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(EventStormTest, NothingCrashesHangsOrTouchesAGoneTile)
{
    const std::uint64_t seed = GetParam();
    const std::int64_t events = stormEvents();
    SCOPED_TRACE("storm seed " + std::to_string(seed) +
                 " (replay with KALVENOR_STORM_SEED=" + std::to_string(seed) + ")");
    const auto started = std::chrono::steady_clock::now();
    Storm storm(seed, events);
    const bool clean = storm.run();
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const StormTally& tally = storm.tally();
    std::printf("storm seed %llu: %lld events (%lld nested, deepest %d), %lld clicks, %lld demonstrations, "
                "%lld settlements (%lld won), %lld boxes in %.2f s\n",
                static_cast<unsigned long long>(seed),
                static_cast<long long>(tally.events),
                static_cast<long long>(tally.nested),
                tally.deepest,
                static_cast<long long>(tally.moves),
                static_cast<long long>(tally.demonstrations),
                static_cast<long long>(tally.settlements),
                static_cast<long long>(tally.victories),
                static_cast<long long>(tally.boxes),
                seconds);
    EXPECT_TRUE(clean);
    EXPECT_GE(tally.events, events) << "the storm ended early";
}

INSTANTIATE_TEST_SUITE_P(Seeds,
                         EventStormTest,
                         ::testing::ValuesIn(stormSeeds()),
                         [](const ::testing::TestParamInfo<std::uint64_t>& info) {
                             return "Seed" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace kalvenor
