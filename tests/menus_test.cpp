/*
 * Checks the popup menu and the commands behind it: the order and captions of its entries, their
 * states, where it opens, the two toggles, the text boxes, the release page, exit and the tray
 * icon. Most tests call the menu functions directly on a fake toolkit. Those where a command must
 * meet the game's own state go through Application, with runMenuCommand and trayEvent as the ways
 * in. These tests don't call app.start(), so a tray icon or initial menu state that a test depends
 * on is put in place by hand.
 */
#include "ui/menus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "app/application.h"
#include "demo/builtin_solutions.h"
#include "platform/text_codec.h"
#include "support/fake_toolkit.h"
#include "ui/ui_texts.h"

namespace kalvenor {
namespace {

using testing::FakeToolkit;

// The popup the game shows: the menu with the recorded solutions in place.
std::vector<MenuEntry> gameMenu()
{
    return menuTree(solutionMenuEntries());
}

std::vector<std::string> paragraphs(std::string_view text)
{
    // Splits at blank lines and keeps empty pieces, so the callers can detect a doubled or
    // trailing separator. Text without a separator comes back as one piece, and the result is
    // never an empty list.
    std::vector<std::string> parts;
    const std::string_view separator = "\r\n\r\n";
    for (;;) {
        const std::size_t at = text.find(separator);
        // When no separator is left, at is npos and substr takes all the remaining text, so the
        // last piece is stored before the return.
        parts.emplace_back(text.substr(0, at));
        if (at == std::string_view::npos)
            return parts;
        text.remove_prefix(at + separator.size());
    }
}

// The longest run of digits, counting blanks, dashes and dots inside the run
// as a telephone number would be written.
std::size_t longestDigitRun(std::string_view text)
{
    std::size_t longest = 0;
    std::size_t digits = 0;
    bool inRun = false;
    for (char ch : text) {
        // The cast is needed because bytes of UTF-8 text can be negative as plain char, and
        // std::isdigit is undefined for such values.
        if (std::isdigit(static_cast<unsigned char>(ch))) {
            ++digits;
            inRun = true;
        } else if (!(inRun && (ch == ' ' || ch == '-' || ch == '.'))) {
            // A blank, dash or dot after a digit skips this branch: it keeps the run open without
            // adding to the count. Any other character ends the run, so "12-34x5" gives 4.
            digits = 0;
            inRun = false;
        }
        longest = std::max(longest, digits);
    }
    return longest;
}

// ---------------------------------------------------------------- the tree

struct ExpectedEntry {
    MenuId id;
    // Level 1 is an entry of the popup itself and level 2 an entry of the submenu under the level
    // 1 entry before it.
    int level;
    std::string caption;
};

TEST(MenuTreeTest, HoldsTheChildrenOfTheFileMenuInOrder)
{
    const std::vector<ExpectedEntry> expected{
        {MenuId::NewGame, 1, "新游戏"},
        {MenuId::Settle, 1, "终止清算"},
        {MenuId::Separator, 1, "-"},
        {MenuId::Rules, 1, "规则..."},
        {MenuId::About, 1, "关于..."},
        {MenuId::ReleasePage, 1, "发布页..."},
        {MenuId::Separator, 1, "-"},
        {MenuId::QuietMode, 1, "安静模式"},
        {MenuId::KeepOnTop, 1, "保持最前"},
        {MenuId::Separator, 1, "-"},
        {MenuId::Solutions, 1, "成功走法"},
        {solutionMenuItem(1), 2, "1、作者：xurm - 步数：111步 - 亮点：91配对 - 录入时间：2010年9月1日"},
        {solutionMenuItem(2),
         2,
         "2、作者：xurm - 步数：101步 - 亮点：刷新上次他本人保持的纪录 - 录入时间：2010年9月2日"},
        {solutionMenuItem(3),
         2,
         "3、作者：xurm - 步数：99步 - 亮点：王者归来，继续刷新纪录 - 录入时间：2010年9月2日"},
        {MenuId::Separator, 2, "-"},
        {MenuId::MyStepsHelp, 2, "演示我的步骤..."},
        {MenuId::Separator, 1, "-"},
        {MenuId::Exit, 1, "退出"},
        {MenuId::Separator, 1, "-"},
        {MenuId::CancelMenu, 1, "取消此菜单"},
        {MenuId::Separator, 1, "-"},
        {MenuId::Hint, 1, "提示"},
        {MenuId::AutoComplete, 1, "自动完成"},
    };
    const std::vector<MenuEntry> tree = gameMenu();
    // Must stop the test on a mismatch, because the loop indexes both lists with one counter.
    ASSERT_EQ(tree.size(), expected.size());
    for (std::size_t i = 0; i < tree.size(); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i) + " " + expected[i].caption);
        EXPECT_EQ(tree[i].id, expected[i].id);
        EXPECT_EQ(tree[i].level, expected[i].level);
        EXPECT_EQ(tree[i].caption, expected[i].caption);
    }
}

TEST(MenuTreeTest, LeavesOutTheHiddenTopLevelAndKeepsEachItemOnce)
{
    std::vector<MenuId> seen;
    for (const MenuEntry& entry : gameMenu()) {
        EXPECT_NE(entry.id, MenuId::File);
        EXPECT_NE(entry.caption, "文件");
        // Holds in both directions: a separator has the caption "-", and no other entry may use
        // that caption.
        EXPECT_EQ(entry.id == MenuId::Separator, entry.caption == "-") << entry.caption;
        // Separators share one id and occur several times, so they are left out of the check for
        // repeated items.
        if (entry.id == MenuId::Separator)
            continue;
        for (MenuId earlier : seen)
            EXPECT_NE(earlier, entry.id) << entry.caption;
        seen.push_back(entry.id);
    }
}

// ---------------------------------------------------------------- states and popup

TEST(MenuStatesTest, StartWithSettlementGrayedAndNoCheckMarks)
{
    FakeToolkit tk;
    // Each state is first set to the opposite of what is expected, so the test can't pass on the
    // toolkit's defaults; initMenuStates has to write all three.
    tk.setMenuChecked(MenuId::QuietMode, true);
    tk.setMenuChecked(MenuId::KeepOnTop, true);
    tk.setMenuDisabled(MenuId::Settle, false);

    initMenuStates(tk, MenuChecks{});

    EXPECT_TRUE(tk.menuDisabled(MenuId::Settle));
    EXPECT_FALSE(tk.menuChecked(MenuId::QuietMode));
    EXPECT_FALSE(tk.menuChecked(MenuId::KeepOnTop));
    for (const MenuEntry& entry : gameMenu()) {
        if (entry.id != MenuId::Settle && entry.id != MenuId::Separator) {
            EXPECT_FALSE(tk.menuDisabled(entry.id)) << entry.caption;
        }
    }
}

class PopupPlacementTest : public ::testing::TestWithParam<Point> {};

TEST_P(PopupPlacementTest, OpensThreePixelsRightOfAndBelowTheCursor)
{
    FakeToolkit tk;
    const Point cursor = GetParam();
    tk.setCursorPos(cursor);
    // A place that none of the cursors can produce, so a popup that was never shown fails the
    // comparison below.
    Point shownAt{-9999, -9999};
    std::size_t entries = 0;
    tk.onPopupMenu = [&](const std::vector<MenuEntry>& shown, Point at) {
        shownAt = at;
        entries = shown.size();
        // Stands for the user's pick, which trackPopupMenu has to hand back unchanged.
        return MenuId::About;
    };

    EXPECT_EQ(trackPopupMenu(tk, gameMenu()), MenuId::About);
    // The offset is added without fitting the result to the screen: a cursor at (-40, 12) gives
    // (-37, 15).
    EXPECT_EQ(shownAt.x, cursor.x + 3);
    EXPECT_EQ(shownAt.y, cursor.y + 3);
    EXPECT_EQ(entries, gameMenu().size());
    EXPECT_EQ(tk.popupsShown(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cursors,
                         PopupPlacementTest,
                         ::testing::Values(Point{0, 0}, Point{300, 300}, Point{1020, 760}, Point{-40, 12}));

TEST(PopupTest, PicksNothingWhenDismissed)
{
    FakeToolkit tk;
    // With no callback installed and no pick queued, the fake closes the popup without a choice.
    EXPECT_EQ(trackPopupMenu(tk, gameMenu()), MenuId::None);
}

// ---------------------------------------------------------------- toggles

TEST(ToggleTest, QuietModeFlipsOnlyItsCheckMark)
{
    FakeToolkit tk;
    MenuChecks checks;
    initMenuStates(tk, checks);
    toggleQuietMode(tk, checks);
    EXPECT_TRUE(checks.quietMode);
    EXPECT_TRUE(tk.menuChecked(MenuId::QuietMode));
    EXPECT_FALSE(checks.keepOnTop);
    EXPECT_FALSE(tk.menuChecked(MenuId::KeepOnTop));
    // The two toggles share one MenuChecks, so this guards against quiet mode reaching the
    // window's stacking.
    EXPECT_FALSE(tk.alwaysOnTop(tk.mainWindow()));
    toggleQuietMode(tk, checks);
    EXPECT_FALSE(checks.quietMode);
    EXPECT_FALSE(tk.menuChecked(MenuId::QuietMode));
}

TEST(ToggleTest, KeepOnTopTwiceReturnsToNormalStacking)
{
    FakeToolkit tk;
    MenuChecks checks;
    initMenuStates(tk, checks);
    toggleKeepOnTop(tk, checks);
    EXPECT_TRUE(checks.keepOnTop);
    EXPECT_TRUE(tk.menuChecked(MenuId::KeepOnTop));
    EXPECT_TRUE(tk.alwaysOnTop(tk.mainWindow()));
    toggleKeepOnTop(tk, checks);
    EXPECT_FALSE(checks.keepOnTop);
    EXPECT_FALSE(tk.menuChecked(MenuId::KeepOnTop));
    EXPECT_FALSE(tk.alwaysOnTop(tk.mainWindow()));
    EXPECT_FALSE(tk.menuChecked(MenuId::QuietMode));
}

// The game keeps quiet mode itself: a check mark set behind its back (as a
// toolkit might on its own) neither silences nor wakes the sounds.
TEST(ToggleTest, QuietModeIsTheGamesOwnNotTheCheckMarks)
{
    FakeToolkit tk;
    Application app(tk);
    // The check mark now says quiet while the game's own flag is still off, so the first click
    // must sound.
    tk.setMenuChecked(MenuId::QuietMode, true);
    app.playUnlessQuiet(Clip::Click);
    EXPECT_EQ(tk.sounds().size(), 1u);
    // The command turns the game's flag on and the next line removes the mark. The second click is
    // then silent, and the count stays at 1.
    app.runMenuCommand(MenuId::QuietMode);
    tk.setMenuChecked(MenuId::QuietMode, false);
    app.playUnlessQuiet(Clip::Click);
    EXPECT_EQ(tk.sounds().size(), 1u);
    EXPECT_TRUE(app.checks().quietMode);
}

// ---------------------------------------------------------------- rules and about

TEST(RulesTest, AreSevenParagraphsOf762GbkBytes)
{
    // Starts as true so that the check below fails if utf8ToGbk leaves the flag unwritten.
    bool lossy = true;
    const std::string gbk = utf8ToGbk(texts::kRulesText, &lossy);
    EXPECT_FALSE(lossy);
    EXPECT_EQ(gbk.size(), 762u);

    const std::vector<std::string> parts = paragraphs(texts::kRulesText);
    ASSERT_EQ(parts.size(), 7u);
    for (const std::string& part : parts) {
        EXPECT_FALSE(part.empty());
        // Rules out single line breaks and extra ones: a third "\r\n" between two paragraphs would
        // be left at the front of the next piece.
        EXPECT_EQ(part.find_first_of("\r\n"), std::string::npos) << part;
        EXPECT_NE(part.front(), ' ');
        EXPECT_NE(part.back(), ' ');
    }
    EXPECT_EQ(parts[2], "总共有 100 个方格，以消掉全部为最终的获胜！");
}

TEST(RulesTest, ShowInAnExclamationBox)
{
    FakeToolkit tk;
    showRules(tk);
    ASSERT_EQ(tk.messageBoxCount(), 1u);
    EXPECT_EQ(tk.messageBoxes()[0].text, texts::kRulesText);
    EXPECT_EQ(tk.messageBoxes()[0].buttons, MessageButtons::Ok);
}

TEST(AboutTest, HasFourParagraphsWithTheAddressesAndNoTelephoneNumber)
{
    const std::vector<std::string> parts = paragraphs(texts::kAboutText);
    ASSERT_EQ(parts.size(), 4u);
    for (const std::string& part : parts)
        EXPECT_FALSE(part.empty());
    EXPECT_FALSE(texts::kReleasePage.empty());
    EXPECT_FALSE(texts::kProjectPage.empty());
    EXPECT_NE(parts[2].find(texts::kReleasePage), std::string::npos) << parts[2];
    EXPECT_NE(parts[3].find(texts::kProjectPage), std::string::npos) << parts[3];
    // The limit leaves room for a version and a year on one line, which the helper counts as one
    // run; the test of the counter below shows such a text.
    EXPECT_LT(longestDigitRun(texts::kAboutText), 7u);

    bool lossy = true;
    utf8ToGbk(texts::kAboutText, &lossy);
    EXPECT_FALSE(lossy) << "every character has a GBK form";
}

TEST(AboutTest, DigitRunCounterSeesTelephoneNumbers)
{
    EXPECT_GE(longestDigitRun("电话：0755-1234 5678"), 7u);
    // The dot, blanks and dash join 2, 1 and 2010 into one run of six digits, which ends at the
    // first character after the year. That is the nearest a harmless text comes to the limit of
    // seven.
    EXPECT_LT(longestDigitRun("Kalvenor 2.1 - 2010年9月2日"), 7u);
}

TEST(AboutTest, ShowsInAnExclamationBox)
{
    FakeToolkit tk;
    showAbout(tk);
    ASSERT_EQ(tk.messageBoxCount(), 1u);
    EXPECT_EQ(tk.messageBoxes()[0].text, texts::kAboutText);
    EXPECT_EQ(tk.messageBoxes()[0].buttons, MessageButtons::Ok);
}

// ---------------------------------------------------------------- release page, exit

TEST(ReleasePageTest, OpensTheConfiguredAddress)
{
    FakeToolkit tk;
    openReleasePage(tk);
    ASSERT_EQ(tk.openedAddresses().size(), 1u);
    EXPECT_EQ(tk.openedAddresses()[0], texts::kReleasePage);
    EXPECT_EQ(texts::kReleasePage.substr(0, 4), "http");
    EXPECT_EQ(tk.messageBoxCount(), 0u);
}

TEST(ExitTest, DestroysTheMainWindowAndEndsTheProgram)
{
    FakeToolkit tk;
    // No set-up runs here, so the icon is placed by hand to give exitGame something to remove.
    tk.setTrayIcon(texts::kTrayTip);
    exitGame(tk);
    EXPECT_FALSE(tk.exists(tk.mainWindow()));
    EXPECT_TRUE(tk.quitRequested());
    EXPECT_FALSE(tk.trayPresent());
    // A second exit finds the window already destroyed and must not use its reference.
    exitGame(tk);
    EXPECT_EQ(tk.deadRefTouches(), 0u);
}

// ---------------------------------------------------------------- the tray icon

// Records every change of the main window's always-on-top state.
class TrayToolkit : public FakeToolkit {
public:
    void setAlwaysOnTop(Ref window, bool onTop) override
    {
        // Recorded before it is passed on, so a test can check both the sequence of calls and the
        // state they leave.
        onTopCalls.push_back(onTop);
        FakeToolkit::setAlwaysOnTop(window, onTop);
    }
    std::vector<bool> onTopCalls;
};

struct TrayCase {
    const char* name;
    bool startVisible;
    bool keepOnTop;
    std::vector<TrayAction> actions;
    bool endVisible;
    // The calls expected from the tray actions alone; those made while the case is being arranged
    // are cleared beforehand.
    std::vector<bool> onTopCalls;
    int popups;
};

class TrayEventTest : public ::testing::TestWithParam<TrayCase> {};

TEST_P(TrayEventTest, ActsOnItsAction)
{
    const TrayCase& c = GetParam();
    TrayToolkit tk;
    Application app(tk);
    initMenuStates(tk, app.checks());
    tk.setVisible(tk.mainWindow(), c.startVisible);
    // Goes through the menu command so that the game's flag and the window's state agree, as they
    // would in play.
    if (c.keepOnTop)
        app.runMenuCommand(MenuId::KeepOnTop);
    tk.onTopCalls.clear();

    for (const TrayAction action : c.actions)
        app.trayEvent(action);

    EXPECT_EQ(tk.visible(tk.mainWindow()), c.endVisible);
    EXPECT_EQ(tk.onTopCalls, c.onTopCalls);
    EXPECT_EQ(tk.alwaysOnTop(tk.mainWindow()), c.keepOnTop) << "only 保持最前 leaves it on top";
    EXPECT_EQ(tk.popupsShown(), c.popups);
}

constexpr TrayAction kLeft = TrayAction::LeftRelease;
constexpr TrayAction kDouble = TrayAction::LeftDoubleClick;
constexpr TrayAction kRight = TrayAction::RightRelease;

// Showing a hidden window lifts it by setting always-on-top and releasing it, hence {true, false}.
// A window that is kept on top gets neither call, as the release would cancel the user's choice. A
// double click arrives as release, double click, release: the two releases toggle and the double
// click itself does nothing, so the window ends as it began.
INSTANTIATE_TEST_SUITE_P(
    Actions,
    TrayEventTest,
    ::testing::Values(
        TrayCase{"LeftReleaseHides", true, false, {kLeft}, false, {}, 0},
        TrayCase{"LeftReleaseShowsAndLifts", false, false, {kLeft}, true, {true, false}, 0},
        TrayCase{"LeftReleaseShowsAWindowKeptOnTop", false, true, {kLeft}, true, {}, 0},
        TrayCase{"LeftReleaseHidesAWindowKeptOnTop", true, true, {kLeft}, false, {}, 0},
        TrayCase{"DoubleClickTogglesTwice", true, false, {kLeft, kDouble, kLeft}, true, {true, false}, 0},
        TrayCase{"DoubleClickOnHiddenTogglesTwice",
                 false,
                 false,
                 {kLeft, kDouble, kLeft},
                 false,
                 {true, false},
                 0},
        TrayCase{"DoubleClickAlone", true, false, {kDouble}, true, {}, 0},
        TrayCase{"RightReleaseOpensThePopup", true, false, {kRight}, true, {}, 1},
        TrayCase{"RightReleaseWhileHidden", false, false, {kRight}, false, {}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TrayExitTest, ExitFromTheTrayPopupWhileHiddenRemovesTheIcon)
{
    FakeToolkit tk;
    Application app(tk);
    tk.setTrayIcon(texts::kTrayTip);
    tk.setVisible(tk.mainWindow(), false);
    // Queued before the event, because trayEvent opens the popup and carries out the pick before
    // it returns.
    tk.queueMenuPick(MenuId::Exit);
    app.trayEvent(TrayAction::RightRelease);
    EXPECT_TRUE(tk.quitRequested());
    EXPECT_FALSE(tk.trayPresent());
    EXPECT_EQ(tk.deadRefTouches(), 0u);
}

}  // namespace
}  // namespace kalvenor
