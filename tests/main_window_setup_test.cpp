/*
 * Checks what set-up does to the main window, driving it through Application on a fake toolkit and
 * reading the result back from that toolkit. A test arranges the fake first (frame, screen, stored
 * mark, queued answers) and then calls app.start(), because set-up works with the conditions it
 * finds. The second route into set-up is resetBoard, which the fixture's rebuild() calls. Between
 * them the tests cover size and centring, the rules box of a first run, the title, the tray icon
 * and the hundred rule.
 */
#include "ui/main_window_setup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/application.h"
#include "engine/board.h"
#include "engine/settlement.h"
#include "support/fake_toolkit.h"
#include "ui/ui_texts.h"

namespace kalvenor {
namespace {

using testing::FakeToolkit;

// The settings map is keyed by the converted name, so lookups in tk.settings() need this key,
// while writeSetting() takes the plain name.
const HeadlessToolkit::SettingKey kMarkKey = HeadlessToolkit::settingKey(texts::kFirstRunMark);
const std::string kMarkDone(texts::kFirstRunDone);

class MainWindowSetupTest : public ::testing::Test {
protected:
    Ref window() const { return tk.mainWindow(); }
    Point windowPlace() const
    {
        const Rect r = tk.geometry(window());
        return {r.left, r.top};
    }
    std::size_t rulesBoxes() const
    {
        std::size_t count = 0;
        for (const auto& box : tk.messageBoxes())
            count += box.text == texts::kRulesText ? 1 : 0;
        return count;
    }
    // A rebuild: a new game after the first set-up.
    void rebuild() { resetBoard(app.game()); }

    // Declared before app because app is built on it; members are destroyed in reverse order, so
    // the toolkit outlives the application.
    FakeToolkit tk;
    Application app{tk};
};

// ---------------------------------------------------------------- layout

class FrameSizeTest : public MainWindowSetupTest, public ::testing::WithParamInterface<Size> {};

TEST_P(FrameSizeTest, ClientAreaIs564By500WhateverTheFrame)
{
    const Size frame = GetParam();
    tk.setFrame(frame.width, frame.height);
    app.start();

    EXPECT_EQ(tk.clientSize(window()), (Size{kClientWidth, kClientHeight}));
    const Rect outer = tk.geometry(window());
    // The client area is the fixed quantity and the frame is added around it: a frame of 6 by 25
    // gives 564 + 6 = 570 by 500 + 25 = 525.
    EXPECT_EQ(outer.width, kClientWidth + frame.width);
    EXPECT_EQ(outer.height, kClientHeight + frame.height);
    EXPECT_EQ(tk.geometry(tk.stepBox()), (Rect{500, 0, 64, 500}));
}

INSTANTIATE_TEST_SUITE_P(Frames,
                         FrameSizeTest,
                         ::testing::Values(Size{6, 25}, Size{0, 0}, Size{2, 2}, Size{8, 31}, Size{16, 39}));

// A desktop that will not let the main window grow taller than its limit.
class ShortDesktopToolkit : public FakeToolkit {
public:
    static constexpr int kMaxOuterHeight = 400;
    void resize(Ref ref, int width, int height) override
    {
        // The limit holds for the main window alone, so the step box still receives whatever
        // height set-up asks for.
        if (ref == mainWindow())
            height = std::min(height, kMaxOuterHeight);
        FakeToolkit::resize(ref, width, height);
    }
};

TEST(StepBoxHeightTest, FollowsTheClientHeightTheWindowReallyGot)
{
    ShortDesktopToolkit tk;
    Application app(tk);
    app.start();
    // Read back from the toolkit, not calculated: the outer limit of 400 forces a client height
    // below 500, and a step box sized from the constant would fail the last check.
    const int clientHeight = tk.clientSize(tk.mainWindow()).height;
    EXPECT_LT(clientHeight, kClientHeight);
    EXPECT_EQ(tk.geometry(tk.stepBox()), (Rect{500, 0, 64, clientHeight}));
}

TEST_F(MainWindowSetupTest, TilesKeepTheirHomeCellsAndTheTemplateStaysHidden)
{
    app.start();
    const std::vector<TileRef> tiles = findTiles(app.game(), 1, kTileCount);
    ASSERT_EQ(tiles.size(), static_cast<std::size_t>(kTileCount));
    for (int k = 1; k <= kTileCount; ++k) {
        const Point home = homeCell(k);
        // The list runs in order of value from index 0, so the tile of value k sits at k - 1; the
        // size assertion above keeps this index in range.
        EXPECT_EQ(tk.geometry(tiles[static_cast<std::size_t>(k - 1)]),
                  (Rect{home.x, home.y, kTileSize, kTileSize}));
    }
    EXPECT_EQ(tk.geometry(tk.tileTemplate()), (Rect{200, 120, 50, 50}));
    EXPECT_FALSE(tk.visible(tk.tileTemplate()));
}

// ---------------------------------------------------------------- centring

struct CentringCase {
    const char* name;
    Size screen;
    Size window;
    Point expected;
};

class CentredPositionTest : public ::testing::TestWithParam<CentringCase> {};

TEST_P(CentredPositionTest, StandsFifteenPixelsAboveTheCentre)
{
    // Half the spare width gives x, and half the spare height less 30 gives y, both cut toward
    // zero. For "Common" that is (1024 - 570) / 2 = 227 and (768 - 525 - 30) / 2 = 106.5, so 106.
    const CentringCase& c = GetParam();
    EXPECT_EQ(centredPosition(c.screen, c.window), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Screens,
    CentredPositionTest,
    ::testing::Values(CentringCase{"Common", {1024, 768}, {570, 525}, {227, 106}},
                      CentringCase{"Wide", {1920, 1080}, {570, 525}, {675, 262}},
                      CentringCase{"HalfPixelsTruncate", {1025, 769}, {570, 525}, {227, 107}},
                      // (565 - 570) / 2 = -2.5 and (552 - 525 - 30) / 2 = -1.5
                      CentringCase{"NegativeHalvesTowardZero", {565, 552}, {570, 525}, {-2, -1}},
                      CentringCase{"FarTooSmall", {400, 300}, {570, 525}, {-85, -127}},
                      CentringCase{"Exact", {570, 555}, {570, 525}, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ScreenCase {
    const char* name;
    Size screen;
    Size frame;
    Point expected;
};

class SetUpCentringTest : public MainWindowSetupTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(SetUpCentringTest, PlacesTheFittedWindow)
{
    const ScreenCase& c = GetParam();
    tk.setScreenSize(c.screen);
    tk.setFrame(c.frame.width, c.frame.height);
    // Centring has to use the outer size left by the fitting step. Without a frame the window is
    // 564 by 500, giving (1024 - 564) / 2 = 230 and (768 - 500 - 30) / 2 = 119; the 6 by 25 frame
    // gives 227 and 106 instead.
    app.start();
    EXPECT_EQ(windowPlace(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Screens,
                         SetUpCentringTest,
                         ::testing::Values(ScreenCase{"Common", {1024, 768}, {6, 25}, {227, 106}},
                                           ScreenCase{"NoFrame", {1024, 768}, {0, 0}, {230, 119}},
                                           ScreenCase{"LargerThanTheScreen", {565, 552}, {6, 25}, {-2, -1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowSetupTest, RebuildPutsAMovedWindowBackInTheCentre)
{
    app.start();
    const Point centred = windowPlace();
    const Rect fitted = tk.geometry(window());
    tk.move(window(), 3, 7);
    rebuild();
    EXPECT_EQ(windowPlace(), centred);
    // Comparing the whole rectangle also shows that a second fitting doesn't add the frame again.
    EXPECT_EQ(tk.geometry(window()), fitted);
    EXPECT_EQ(tk.geometry(tk.stepBox()), (Rect{500, 0, 64, 500}));
}

// ---------------------------------------------------------------- first run

TEST_F(MainWindowSetupTest, FirstRunWritesTheMarkBeforeTheRulesShow)
{
    bool checked = false;
    // The callback runs while the rules box is open, so it sees set-up half done. The flag is set
    // first because a failed ASSERT_NE leaves just the lambda, and the test must still know that
    // it ran.
    tk.queueAnswer(MessageAnswer::Ok, [&] {
        checked = true;
        auto it = tk.settings().find(kMarkKey);
        ASSERT_NE(it, tk.settings().end());
        EXPECT_EQ(it->second, kMarkDone);
        EXPECT_EQ(tk.caption(window()), "") << "the title is still the form's";
        EXPECT_FALSE(tk.trayPresent()) << "the icon comes after the rules";
    });
    app.start();

    EXPECT_TRUE(checked);
    ASSERT_EQ(tk.messageBoxCount(), 1u);
    EXPECT_EQ(tk.messageBoxes()[0].text, texts::kRulesText);
    EXPECT_EQ(tk.messageBoxes()[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(tk.caption(window()), texts::kProgramTitle);
}

TEST_F(MainWindowSetupTest, NoRulesOnceTheMarkIsSet)
{
    tk.writeSetting(texts::kFirstRunMark, kMarkDone);
    app.start();
    rebuild();
    EXPECT_EQ(tk.messageBoxCount(), 0u);
}

TEST_F(MainWindowSetupTest, RulesOnlyOnceAcrossRebuilds)
{
    app.start();
    rebuild();
    rebuild();
    EXPECT_EQ(rulesBoxes(), 1u);
    EXPECT_EQ(tk.settings().at(kMarkKey), kMarkDone);
}

class OtherMarkTest : public MainWindowSetupTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(OtherMarkTest, CountsAsAFirstRunAndIsOverwritten)
{
    // The stored value has to match the finished mark exactly: a blank before or after it is not
    // trimmed away, and the rules show again.
    tk.writeSetting(texts::kFirstRunMark, GetParam());
    app.start();
    EXPECT_EQ(rulesBoxes(), 1u);
    EXPECT_EQ(tk.settings().at(kMarkKey), kMarkDone);
}

INSTANTIATE_TEST_SUITE_P(Marks,
                         OtherMarkTest,
                         ::testing::Values(std::string("否"),
                                           std::string("假 "),
                                           std::string(" 假"),
                                           std::string(""),
                                           std::string("真"),
                                           std::string("假假")));

TEST_F(MainWindowSetupTest, UnwritableStoreShowsTheRulesAtEverySetUp)
{
    tk.setSettingsWritable(false);
    app.start();
    rebuild();
    rebuild();
    // One box for the start and one for each of the two rebuilds, since no set-up finds a mark
    // left by the one before. The failed write must not stop the later steps, as the title and
    // tiles show.
    EXPECT_EQ(rulesBoxes(), 3u);
    EXPECT_EQ(tk.settings().count(kMarkKey), 0u);
    EXPECT_EQ(tk.caption(window()), texts::kProgramTitle);
    EXPECT_EQ(findTiles(app.game(), 1, kTileCount).size(), static_cast<std::size_t>(kTileCount));
}

TEST_F(MainWindowSetupTest, UnreadableStoreCountsAsAFirstRun)
{
    // Written before reading is switched off, so the mark is in the store and it is the failed
    // read that makes this a first run.
    tk.writeSetting(texts::kFirstRunMark, kMarkDone);
    tk.setSettingsReadable(false);
    app.start();
    EXPECT_EQ(rulesBoxes(), 1u);
}

// ---------------------------------------------------------------- title, tray, hundred rule

TEST_F(MainWindowSetupTest, RestoresTheProgramTitle)
{
    app.start();
    EXPECT_EQ(tk.caption(window()), texts::kProgramTitle);
    tk.setCaption(window(), "37 + 63 = 100");
    rebuild();
    EXPECT_EQ(tk.caption(window()), texts::kProgramTitle);
}

TEST_F(MainWindowSetupTest, SetsTheTrayIconOncePerRun)
{
    app.start();
    EXPECT_EQ(tk.traySets(), 1);
    EXPECT_TRUE(tk.trayPresent());
    EXPECT_EQ(tk.trayTip(), texts::kTrayTip);
    rebuild();
    rebuild();
    // Every set-up sets the icon again: one from the start plus two rebuilds makes three calls,
    // still with one icon present.
    EXPECT_EQ(tk.traySets(), 3);
    EXPECT_TRUE(tk.trayPresent());
    EXPECT_EQ(tk.trayTip(), texts::kTrayTip);
}

TEST_F(MainWindowSetupTest, RestartsTheHundredRule)
{
    app.game().position.setHundredCooldown(0);
    app.start();
    EXPECT_EQ(app.game().position.hundredCooldown(), 3);
    app.game().position.setHundredCooldown(1);
    rebuild();
    EXPECT_EQ(app.game().position.hundredCooldown(), 3);
}

TEST_F(MainWindowSetupTest, ExitWhileTheRulesAreOpenEndsQuietly)
{
    // The window goes while set-up is waiting in the box. Once the box returns, set-up has to stop
    // before the tray icon and before any use of the destroyed window.
    tk.queueAnswer(MessageAnswer::Ok, [&] { tk.destroy(window()); });
    app.start();
    EXPECT_TRUE(tk.quitRequested());
    EXPECT_FALSE(tk.trayPresent());
    EXPECT_EQ(tk.deadRefTouches(), 0u);
}

}  // namespace
}  // namespace kalvenor
