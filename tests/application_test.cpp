/*
 * Drives the application through its event handlers on a fake toolkit and checks what a player
 * would hear and see. The fixture starts the program, and helpers then send clicks and hovers to
 * tiles found by value. Menu picks, message box answers and clipboard text are queued before the
 * event that needs them, because the handlers take them while they run. Afterwards the tests
 * compare the clips played, the captions, the boxes shown and the game's counters; several also
 * require that no destroyed control was touched.
 */
#include "app/application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo/builtin_solutions.h"
#include "engine/board.h"
#include "engine/engine_texts.h"
#include "support/fake_toolkit.h"
#include "ui/clip_data.h"
#include "ui/tile_effects.h"
#include "ui/ui_texts.h"

namespace kalvenor {
namespace {

using testing::FakeToolkit;

class ApplicationTest : public ::testing::Test {
protected:
    ApplicationTest()
    {
        // The mark has to be there before start(): a first run shows the rules, and that box would
        // upset the tests that expect a message box count of 0 or 1.
        tk.writeSetting(texts::kFirstRunMark, texts::kFirstRunDone);
        app.start();
        // Notes whether "终止清算" is grayed each time the popup opens.
        const auto pick = tk.onPopupMenu;
        // The wrapper holds a copy of the handler it replaces. Calling tk.onPopupMenu from inside
        // would call the wrapper itself again, and without the old handler the queued pick would
        // not be returned.
        tk.onPopupMenu = [this, pick](const std::vector<MenuEntry>& entries, Point at) {
            settleGrayedAtPopup.push_back(tk.menuDisabled(MenuId::Settle));
            return pick(entries, at);
        };
    }

    TileRef tile(int value) { return findTileByValue(app.game(), value); }
    void leftClick(int value)
    {
        // Looked up by value on each click, since a new game gives the tiles new refs. One lookup
        // serves both the sender and the handler's argument, so the two agree.
        const TileRef t = tile(value);
        tk.dispatchFrom(t, [&] { app.tileLeftReleased(t); });
    }
    void rightClick(int value)
    {
        const TileRef t = tile(value);
        tk.dispatchFrom(t, [&] { app.tileRightReleased(t); });
    }
    void mouseOver(int value)
    {
        const TileRef t = tile(value);
        tk.dispatchFrom(t, [&] { app.tileMouseMoved(t); });
    }
    // Right click on the window's free surface, picking `item` from the popup.
    void pickFromMenu(MenuId item)
    {
        // Queued first, because the popup opens and takes its pick inside windowRightReleased.
        tk.queueMenuPick(item);
        app.windowRightReleased();
    }

    // The clips heard so far, told apart by the bytes they played.
    std::vector<Clip> clipsHeard() const
    {
        std::vector<Clip> heard;
        for (const auto& sound : tk.sounds()) {
            bool known = false;
            for (Clip clip : {Clip::Cancel,
                              Clip::Click,
                              Clip::Refuse,
                              Clip::Finale,
                              Clip::Clear,
                              Clip::Swap,
                              Clip::Hover}) {
                // Address and length are compared, not contents, so a sound counts as a clip only
                // if it plays that clip's own storage.
                if (sound.data() == clipBytes(clip).data() && sound.size() == clipBytes(clip).size()) {
                    heard.push_back(clip);
                    known = true;
                }
            }
            // An unknown sound fails the test but adds nothing to the list, so the caller's
            // comparison may fail as well.
            EXPECT_TRUE(known) << "a sound that is none of the game's clips";
        }
        return heard;
    }

    // Declared before app, which is constructed from it; members are destroyed in reverse order,
    // so the toolkit also outlives the application.
    FakeToolkit tk;
    Application app{tk};
    // One entry for each opened popup, in order; true means the item was grayed.
    std::vector<bool> settleGrayedAtPopup;
};

// ---------------------------------------------------------------- moves and their sounds

TEST_F(ApplicationTest, ClearingMoveSoundsClickSwapClear)
{
    // Tiles 1 and 91 share the first column, and 1 + 91 = 92 names the tile to clear. The two
    // clicks sound once each, then the swap and the clearing follow.
    leftClick(1);
    leftClick(91);
    EXPECT_EQ(clipsHeard(), (std::vector<Clip>{Clip::Click, Clip::Click, Clip::Swap, Clip::Clear}));
    // Once the tile is gone the lookup yields a null ref, for which tileExists is false.
    EXPECT_FALSE(tileExists(app.game(), tile(92)));
    EXPECT_EQ(app.game().stats.clearedTiles, 1);
    EXPECT_EQ(tk.caption(tk.mainWindow()), texts::kProgramTitle);
    EXPECT_EQ(tk.deadRefTouches(), 0u);
}

TEST_F(ApplicationTest, RefusedPairSoundsClickRefuse)
{
    // Tile 1 stands in the first row and column, tile 99 in the last row and ninth column. They
    // share no line, so the pair is refused although its sum is 100, and no step is counted.
    leftClick(1);
    leftClick(99);
    EXPECT_EQ(clipsHeard(), (std::vector<Clip>{Clip::Click, Clip::Click, Clip::Refuse}));
    EXPECT_EQ(tk.caption(tk.mainWindow()), texts::kRefused);
    EXPECT_EQ(app.game().stats.totalSteps, 0);
}

TEST_F(ApplicationTest, HoverSoundsThroughTheEffects)
{
    // Three moves give two sounds: the second move on tile 4 finds it already hovered. Going on to
    // tile 5 puts the plain frame back on tile 4.
    mouseOver(4);
    mouseOver(4);
    mouseOver(5);
    EXPECT_EQ(clipsHeard(), (std::vector<Clip>{Clip::Hover, Clip::Hover}));
    EXPECT_EQ(tk.border(tile(5)), BorderStyle::RaisedFrame);
    EXPECT_EQ(tk.border(tile(4)), BorderStyle::ThinSunken);
}

// ---------------------------------------------------------------- the menu

TEST_F(ApplicationTest, SettlementIsGrayedUntilTheFirstClick)
{
    pickFromMenu(MenuId::Settle);
    EXPECT_EQ(app.game().settlementCount, 0u) << "a grayed item runs nothing";
    EXPECT_EQ(tk.messageBoxCount(), 0u);

    leftClick(1);
    pickFromMenu(MenuId::Settle);
    EXPECT_EQ(app.game().settlementCount, 1u);
    EXPECT_EQ(tk.messageBoxCount(), 1u);

    // Picks nothing; the popup is opened only so that the hook records the item's state after the
    // settlement. Over the three popups the item is grayed, then free after the first click, then
    // grayed again.
    pickFromMenu(MenuId::None);
    EXPECT_EQ(settleGrayedAtPopup, (std::vector<bool>{true, false, true}));
}

TEST_F(ApplicationTest, RightClickOnATileOpensTheMenuUnlessItCancelsTheSelection)
{
    // With no tile selected the right click opens the menu. After the left click the same gesture
    // drops the selection instead, so the popup count stays at 1.
    rightClick(7);
    EXPECT_EQ(tk.popupsShown(), 1);
    leftClick(7);
    rightClick(7);
    EXPECT_EQ(tk.popupsShown(), 1) << "the right click cancelled the selection";
    EXPECT_FALSE(app.game().engine.firstSelected);
    EXPECT_EQ(clipsHeard(), (std::vector<Clip>{Clip::Click, Clip::Cancel}));
}

TEST_F(ApplicationTest, QuietModeSilencesEffectsButNotTheDirectFinale)
{
    // Quiet mode is switched on through the menu, so this covers the path from the item to the
    // flag that the sound calls read.
    pickFromMenu(MenuId::QuietMode);
    EXPECT_TRUE(tk.menuChecked(MenuId::QuietMode));
    leftClick(1);
    leftClick(91);
    mouseOver(3);
    EXPECT_TRUE(tk.sounds().empty());
    EXPECT_EQ(app.game().stats.clearedTiles, 1) << "the move itself went on";

    app.playEvenWhenQuiet(Clip::Finale);
    EXPECT_EQ(clipsHeard(), std::vector<Clip>{Clip::Finale});

    // The same item switches quiet mode off again, and the next ordinary clip joins the finale in
    // the list.
    pickFromMenu(MenuId::QuietMode);
    app.playUnlessQuiet(Clip::Click);
    EXPECT_EQ(clipsHeard(), (std::vector<Clip>{Clip::Finale, Clip::Click}));
}

// One menu item and the traces it should leave: a message box, opened addresses, the end of the
// program or a window kept on top. Fields for effects the item lacks hold empty, 0 or false, so
// unwanted side effects fail too.
struct CommandCase {
    const char* name;
    MenuId item;
    std::string boxPrefix;  // start of the message box it shows; empty: none
    std::size_t addresses;
    bool quits;
    bool onTop;
};

class MenuCommandTest : public ApplicationTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(MenuCommandTest, RoutesToItsHandler)
{
    const CommandCase& c = GetParam();
    pickFromMenu(c.item);
    if (c.boxPrefix.empty()) {
        EXPECT_EQ(tk.messageBoxCount(), 0u);
    } else {
        // Stops the test here if no box was shown, since lastMessage would then have nothing to
        // compare.
        ASSERT_EQ(tk.messageBoxCount(), 1u);
        EXPECT_EQ(tk.lastMessage().substr(0, c.boxPrefix.size()), c.boxPrefix);
    }
    EXPECT_EQ(tk.openedAddresses().size(), c.addresses);
    EXPECT_EQ(tk.quitRequested(), c.quits);
    // Exit destroys the main window, which leaves no window whose flag could be read.
    if (!c.quits) {
        EXPECT_EQ(tk.alwaysOnTop(tk.mainWindow()), c.onTop);
    }
    EXPECT_EQ(tk.deadRefTouches(), 0u);
}

// Each case starts from a fresh fixture, so the counts are those of a single pick. The last two
// cases pass the same id, because Separator has the value of None.
INSTANTIATE_TEST_SUITE_P(
    Items,
    MenuCommandTest,
    ::testing::Values(
        CommandCase{"NewGame", MenuId::NewGame, std::string(texts::kConfirmNewGame), 0, false, false},
        CommandCase{"Rules", MenuId::Rules, std::string(texts::kRulesText), 0, false, false},
        CommandCase{"About", MenuId::About, std::string(texts::kAboutText), 0, false, false},
        CommandCase{"ReleasePage", MenuId::ReleasePage, "", 1, false, false},
        CommandCase{"KeepOnTop", MenuId::KeepOnTop, "", 0, false, true},
        CommandCase{
            "MyStepsHelp", MenuId::MyStepsHelp, "请先复制类似这样格式的文本到剪辑板：", 0, false, false},
        CommandCase{"Exit", MenuId::Exit, "", 0, true, false},
        CommandCase{"CancelMenu", MenuId::CancelMenu, "", 0, false, false},
        CommandCase{"Dismissed", MenuId::None, "", 0, false, false},
        CommandCase{"Separator", MenuId::Separator, "", 0, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ApplicationTest, NewGameFromTheMenuRebuildsTheBoard)
{
    leftClick(1);
    leftClick(91);
    // Makes sure a tile is really missing; otherwise the checks after the new game would pass on
    // an untouched board.
    ASSERT_FALSE(tileExists(app.game(), tile(92)));
    pickFromMenu(MenuId::NewGame);
    EXPECT_TRUE(tileExists(app.game(), tile(92)));
    EXPECT_EQ(findTiles(app.game(), 1, kTileCount).size(), static_cast<std::size_t>(kTileCount));
    EXPECT_EQ(app.game().stats.clearedTiles, 0);
}

TEST_F(ApplicationTest, SolutionFromTheMenuReplaysToTheVictory)
{
    // The replay runs to its end inside this call. It settles once, and afterwards the player is
    // idle and the board holds its full set of tiles again.
    pickFromMenu(solutionMenuItem(3));
    EXPECT_EQ(app.game().settlementCount, 1u);
    EXPECT_EQ(app.player().state(), DemoState::Idle);
    EXPECT_EQ(findTiles(app.game(), 1, kTileCount).size(), static_cast<std::size_t>(kTileCount));
    EXPECT_EQ(tk.deadRefTouches(), 0u);
}

// ---------------------------------------------------------------- demonstrations hold the user's tile clicks

TEST_F(ApplicationTest, UserTileClicksAndHoversWaitDuringADemonstration)
{
    // The demonstration asks whether to go on past a line out of range; no
    // move is in flight then. Meanwhile the player clicks tile 5 and moves
    // over tile 6.
    bool triedDuringIt = false;
    // The callback runs while the question is open, which is the only point in this test where the
    // user acts in the middle of the demonstration. The answer Yes then lets the replay continue
    // with the third line.
    tk.queueAnswer(MessageAnswer::Yes, [&] {
        ASSERT_TRUE(app.player().active());
        ASSERT_FALSE(app.game().engine.busy);
        const std::size_t soundsBefore = tk.sounds().size();
        leftClick(5);
        mouseOver(6);
        // Neither the click nor the hover may leave a trace: no sound, no selection, and both
        // tiles keep their normal looks.
        EXPECT_EQ(tk.sounds().size(), soundsBefore);
        EXPECT_FALSE(app.game().engine.firstSelected);
        EXPECT_EQ(tk.stops(tile(5)), kNormalStops);
        EXPECT_EQ(tk.border(tile(6)), BorderStyle::ThinSunken);
        triedDuringIt = true;
    });
    // Line one clears 92 (1 + 91), line two names 200, which is no tile and raises the question,
    // and line three clears 96 (3 + 93).
    tk.setClipboardGbk("1,91\r\n1,200\r\n3,93");
    app.stepBoxKeyDown(KeyCombination::CtrlB);
    // Fails if the question never appeared, in which case the checks in the callback would not
    // have run at all.
    EXPECT_TRUE(triedDuringIt);
    // Only the demonstration's lines were played.
    EXPECT_EQ(tk.stepText(), "01,91\r\n03,93\r\n");
}

TEST_F(ApplicationTest, DispatchReachesTheDemonstrationPlayer)
{
    // Ctrl+B replays the clipboard's one line and settles the game it made.
    tk.setClipboardGbk("1,91");
    app.stepBoxKeyDown(KeyCombination::CtrlB);
    // The step box pads values to two digits, so "1,91" comes back as "01,91".
    EXPECT_EQ(tk.stepText(), "01,91\r\n");
    EXPECT_EQ(app.game().settlementCount, 1u);
    EXPECT_EQ(app.player().state(), DemoState::Idle);
    EXPECT_EQ(tk.deadRefTouches(), 0u);
}

}  // namespace
}  // namespace kalvenor
