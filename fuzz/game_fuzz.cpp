// Fuzzes the whole game: the input's bytes are a player's session with the
// assembled game over the in-memory toolkit. Each event takes a byte for what
// happens and more bytes for where: tile clicks, right clicks and hovers, the
// window's surface, the tray, every menu command, Ctrl+B with a clipboard cut
// from the input, other keys, the demonstration buttons, waits, and events
// posted to arrive inside a later wait. Message boxes are answered from the
// input and may take further events while they are open, nested up to a
// bound. After every event the board rules of support/board_rules.h must
// hold, and no destroyed control may have been touched; when the input runs
// out the posted events arrive, the window is closed and nothing may be left
// over. A broken rule aborts, so libFuzzer keeps the input that broke it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/application.h"
#include "demo/builtin_solutions.h"
#include "engine/board.h"
#include "support/board_rules.h"
#include "support/recording_toolkit.h"
#include "support/watching_toolkit.h"
#include "ui/ui_texts.h"

namespace {

using namespace kalvenor;

// A message box opened this deep in nested events is answered at once.
constexpr int kMaxDepth = 4;
// The longest clipboard text one Ctrl+B takes from the input.
constexpr std::size_t kLongestClipboard = 512;
constexpr int kMenuItems = static_cast<int>(MenuId::FirstSolution) + kSolutionCount;

// The input, read a byte at a time; once it runs out every read gives 0.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool spent() const { return at_ >= size_; }
    int byte() { return spent() ? 0 : data_[at_++]; }
    // One of `count` choices.
    int pick(int count) { return byte() % count; }
    // A run of bytes, its length first.
    std::string bytes(std::size_t longest)
    {
        const std::size_t wanted =
            static_cast<std::size_t>(byte()) * 2 + static_cast<std::size_t>(byte() % 2);
        const std::size_t length = std::min({wanted, longest, size_ - std::min(at_, size_)});
        std::string text(reinterpret_cast<const char*>(data_ + std::min(at_, size_)), length);
        at_ += length;
        return text;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

[[noreturn]] void broken(const std::string& where, const std::string& rule)
{
    std::fprintf(stderr, "game rule broken %s: %s\n", where.c_str(), rule.c_str());
    std::abort();
}

// The recording toolkit, with every touch of a dead ref fatal.
class FuzzToolkit : public testing::WatchingToolkit<testing::RecordingToolkit> {
public:
    FuzzToolkit()
    {
        onDeadRef = [](const char* operation, Ref) {
            broken("in the toolkit", std::string(operation) + " on a dead ref");
        };
    }
};

enum class Action {
    LeftClick,
    RightClick,
    Hover,
    WindowRightClick,
    TrayEvent,
    MenuCommand,
    CtrlB,
    DemoButton,
    Wait,
    PostForLater,
    Count,
};

class Session {
public:
    Session(const std::uint8_t* data, std::size_t size) : input_(data, size)
    {
        // The first byte says whether the settings store can be written (the
        // rules then come at every set-up) and whether they were shown before.
        const int setUp = input_.byte();
        tk_.setSettingsWritable(setUp % 2 == 0);
        if (setUp % 4 < 2)
            tk_.writeSetting(texts::kFirstRunMark, texts::kFirstRunDone);
        tk_.onMessageBox = [this](const std::string&, MessageButtons buttons) { return answerBox(buttons); };
        tk_.onPopupMenu = [this](const std::vector<MenuEntry>&, Point) { return pickMenuItem(); };
        tk_.whenIdle = [this] { comeBackToAPausedDemonstration(); };
    }

    void run()
    {
        app_.start();
        checkBetweenHandlers("after start-up");
        while (!input_.spent() && !tk_.quitRequested())
            deliver();
        tk_.drainEvents();
        checkBetweenHandlers("after the last event");
        close();
    }

private:
    void deliver()
    {
        if (input_.spent() || tk_.quitRequested())
            return;
        const auto action = static_cast<Action>(input_.pick(static_cast<int>(Action::Count)));
        ++depth_;
        perform(action);
        --depth_;
        const std::string where = "after event " + std::to_string(++delivered_);
        if (depth_ == 0)
            checkBetweenHandlers(where);
        else
            checkAnywhere(where);
    }

    void perform(Action action)
    {
        switch (action) {
        case Action::LeftClick: onTile([this](TileRef tile) { app_.tileLeftReleased(tile); }); break;
        case Action::RightClick: onTile([this](TileRef tile) { app_.tileRightReleased(tile); }); break;
        case Action::Hover: onTile([this](TileRef tile) { app_.tileMouseMoved(tile); }); break;
        case Action::WindowRightClick: app_.windowRightReleased(); break;
        case Action::TrayEvent: app_.trayEvent(trayAction()); break;
        case Action::MenuCommand: menuCommand(); break;
        case Action::CtrlB: ctrlB(); break;
        case Action::DemoButton: demoButton(); break;
        case Action::Wait:
            tk_.setNow(tk_.uptimeMs() + input_.byte() * 16);
            tk_.processEvents();
            break;
        case Action::PostForLater:
            tk_.postAt(tk_.uptimeMs() + input_.byte() * 10, [this] { deliver(); });
            break;
        case Action::Count: break;
        }
    }

    // A live tile picked by the input, as the toolkit delivers its events.
    template <typename Handler>
    void onTile(Handler handler)
    {
        const std::vector<TileRef> tiles = findTiles(app_.game(), 1, kTileCount);
        const int choice = input_.byte();
        if (tiles.empty())
            return;
        const TileRef tile = tiles[static_cast<std::size_t>(choice) % tiles.size()];
        tk_.dispatchFrom(tile, [&] { handler(tile); });
    }

    // A command run as the menu would run it: a grayed item cannot be picked.
    void menuCommand()
    {
        const auto item = static_cast<MenuId>(input_.pick(kMenuItems));
        if (!tk_.menuDisabled(item))
            app_.runMenuCommand(item);
    }

    MenuId pickMenuItem() { return static_cast<MenuId>(input_.pick(kMenuItems)); }

    void ctrlB()
    {
        tk_.setClipboardGbk(input_.bytes(kLongestClipboard));
        app_.stepBoxKeyDown(KeyCombination::CtrlB);
    }

    // The control window's buttons reach the game only while it stands.
    void demoButton()
    {
        const int choice = input_.pick(3);
        if (!tk_.exists(app_.player().controlWindow()))
            return;
        app_.buttonClicked(static_cast<ButtonId>(choice));
    }

    // A paused demonstration waits for its player: the next bytes say what the
    // player does meanwhile; deep in nested events, or once the input runs
    // out, the player continues or stops it.
    void comeBackToAPausedDemonstration()
    {
        if (app_.player().state() != DemoState::Paused || !tk_.exists(app_.player().controlWindow()))
            return;
        if (!input_.spent() && depth_ < kMaxDepth) {
            deliver();
            return;
        }
        const bool goOn = input_.pick(2) == 1;
        app_.buttonClicked(goOn ? ButtonId::PauseContinue : ButtonId::Stop);
    }

    TrayAction trayAction()
    {
        constexpr TrayAction kActions[] = {
            TrayAction::LeftRelease, TrayAction::LeftDoubleClick, TrayAction::RightRelease};
        return kActions[input_.pick(3)];
    }

    MessageAnswer answerBox(MessageButtons buttons)
    {
        // The player may do other things while the box is open.
        if (depth_ < kMaxDepth)
            for (int i = input_.pick(3); i > 0; --i)
                deliver();
        const bool first = input_.pick(2) == 0;
        switch (buttons) {
        case MessageButtons::OkCancel: return first ? MessageAnswer::Ok : MessageAnswer::Cancel;
        case MessageButtons::YesNo: return first ? MessageAnswer::Yes : MessageAnswer::No;
        case MessageButtons::Ok: break;
        }
        return MessageAnswer::Ok;
    }

    // Once the window is closed only close() checks what is left.
    void checkAnywhere(const std::string& where)
    {
        if (tk_.quitRequested())
            return;
        if (const auto rule = testing::brokenRuleAnywhere(app_, tk_))
            broken(where, *rule);
    }

    void checkBetweenHandlers(const std::string& where)
    {
        if (tk_.quitRequested())
            return;
        if (const auto rule = testing::brokenRuleBetweenHandlers(app_, tk_))
            broken(where, *rule);
        if (tk_.controlWindowLeft())
            broken(where, "a control window is left over");
    }

    // The player closes the window; nothing of the game may outlive it.
    void close()
    {
        if (!tk_.quitRequested())
            tk_.destroy(tk_.mainWindow());
        if (app_.player().active())
            broken("after closing", "a demonstration is left over");
        if (!findTiles(app_.game(), 1, kTileCount).empty())
            broken("after closing", "tiles outlive the window");
    }

    Input input_;
    FuzzToolkit tk_;
    Application app_{tk_};
    int depth_ = 0;
    int delivered_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Session(data, size).run();
    return 0;
}
