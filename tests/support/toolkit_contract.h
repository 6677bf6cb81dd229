/*
 * Runs a type-parameterised GoogleTest suite that acts on a toolkit through its setters or a
 * side's simulated player, then reads the result back. Most checks use the side owned by the
 * fixture; those that destroy the main window per table row, or need untouched state for each row,
 * build a fresh side inside the loop. Clicks travel from the side through the toolkit's dispatch
 * into ClickLog, which notes the event source and runs a hook where a test can destroy, nest or
 * queue more. LiveState bundles the readable properties so that one comparison shows whether an
 * operation touched something it should have left alone. The suite takes effect only for tests
 * named in the registration list at the end.
 */
#pragma once

// What the game may count on from its toolkit: one contract, checked against
// every toolkit the game runs on. Each toolkit's test program includes this
// once, defines a side for its toolkit (a small driver that delivers clicks,
// answers boxes and picks menu items the way that toolkit receives them) and
// instantiates the suite with it; every check goes through `InspectableToolkit`, the interface the game uses
// and the read-backs.
//
// A side offers: toolkit(); click(ref), delivered at once; postClick(ref),
// waiting for the next processEvents; popupPicking(entries, item);
// showMainWindow(); stepEndInView() and scrollStepsToTop(); eventually(cond);
// putOnClipboard(utf8); makeSettingsUnwritable(); answerBoxes(answer,
// whileOpen); and kVirtualClock, true when the clock can be moved at will.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "demo/control_window_form.h"
#include "platform/inspectable_toolkit.h"
#include "platform/text_codec.h"
#include "support/toolkit_printing.h"
#include "ui/menu_items.h"
#include "ui/pause.h"

namespace kalvenor {
namespace {

// ---- The game's own controls, reached in one place ----------------------------
// The interface still names a few of the game's controls and items; the checks
// below use them only through this, to make tiles, a second window and menu
// items.
struct GameParts {
    // Each tile is a copy of the template as it stands at that moment, so a test that alters the
    // template also alters the tiles made after it. Once the main window is destroyed the result
    // must be the null ref.
    static Ref newTile(InspectableToolkit& tk) { return tk.copyControl(tk.tileTemplate()); }
    static Ref tileTemplate(InspectableToolkit& tk) { return tk.tileTemplate(); }
    static Ref stepBox(InspectableToolkit& tk) { return tk.stepBox(); }
    // The window is built from the control window's form and must start hidden, with at least one
    // control of its own; several checks stop at an assertion if the form has none.
    static Ref newSecondWindow(InspectableToolkit& tk) { return tk.createWindow(controlWindowForm()); }
    // Distinct items of the popup menu, 1, 2, 3...
    static MenuId item(int n) { return static_cast<MenuId>(n); }
    static MenuId separator() { return MenuId::Separator; }
};

// The zero value, which differs from item(n) for n from 1 up, so a popup that picked nothing
// cannot be mistaken for one of the test items.
const MenuId kNothing{};

// Every control of a window, whatever its tag.
std::vector<Ref> controlsOf(const InspectableToolkit& tk, Ref window)
{
    // Both ends are inclusive, so the widest int range takes in tags that read as 0, negative ones
    // and those held at INT_MAX.
    return tk.findControls(window, INT_MIN, INT_MAX);
}

// Tile clicks as the game sees them: which tile, the event source while its
// handler started and once it ended.
class ClickLog : public ToolkitEvents {
public:
    // The toolkit keeps a pointer to this object until the destructor clears it. Declare the log
    // after the side that owns the toolkit, so that it is destroyed first and can still reach the
    // toolkit.
    explicit ClickLog(InspectableToolkit& tk) : tk_(tk) { tk_.setEvents(this); }
    ~ClickLog() override { tk_.setEvents(nullptr); }
    // A copy would not be the registered receiver, yet its destructor would unregister the
    // original.
    ClickLog(const ClickLog&) = delete;
    ClickLog& operator=(const ClickLog&) = delete;

    struct Click {
        Ref tile;
        Ref sourceAtStart;
        Ref sourceAtEnd;
    };
    // Ordered by when each handler started, not when it ended: a click nested inside another comes
    // after the outer one.
    std::vector<Click> clicks;
    // Runs inside the handler of every click.
    std::function<void(Ref tile)> inside;

    std::vector<Ref> tiles() const
    {
        std::vector<Ref> out;
        for (const Click& c : clicks)
            out.push_back(c.tile);
        return out;
    }

    void tileLeftReleased(TileRef tile) override
    {
        // An index, not a reference, is kept across the hook: a nested click appends to the same
        // vector and may move its elements. With three nested clicks the outer one still writes
        // its end source to entry 0 after entries 1 and 2 were added.
        const std::size_t index = clicks.size();
        clicks.push_back({tile, tk_.eventSource(), {}});
        if (inside)
            inside(tile);
        // Read after the hook, so it shows whether nested events, waits or the destruction of the
        // tile disturbed the source of this event. It stays null if the hook throws.
        clicks[index].sourceAtEnd = tk_.eventSource();
    }
    // The other events are accepted and dropped, so only left clicks on tiles show up in the log.
    void tileRightReleased(TileRef) override {}
    void tileMouseMoved(TileRef) override {}
    void windowRightReleased() override {}
    void trayEvent(TrayAction) override {}
    void stepBoxKeyDown(KeyCombination) override {}
    void buttonClicked(ButtonId) override {}

private:
    InspectableToolkit& tk_;
};

// One fixture object is made per test, and so one new side. The order of the members matters: tk
// is bound to the toolkit of a side that must already be constructed.
template <typename Side>
class ToolkitContract : public ::testing::Test {
protected:
    Side side;
    InspectableToolkit& tk = side.toolkit();
};

// Nothing runs from this declaration alone; the including program instantiates the suite with its
// side type.
TYPED_TEST_SUITE_P(ToolkitContract);

// ---- Refs: never reused; a dead one is a harmless no-op -------------------------

TYPED_TEST_P(ToolkitContract, RefsAreNeverReused)
{
    // The fixture is a base class that depends on the template parameter, so its members need
    // this->. The local reference lets the rest of the body say plain tk.
    InspectableToolkit& tk = this->tk;
    // A ref is identified by window and control together, so the same control number in two
    // windows does not count as reuse.
    std::set<std::pair<std::uint32_t, std::uint32_t>> seen;
    // Fails for a null ref as well as a repeated one, since insert reports false in second when
    // the pair is already there.
    const auto fresh = [&seen](Ref ref) {
        return !ref.isNull() && seen.insert({ref.window, ref.control}).second;
    };
    ASSERT_TRUE(fresh(tk.mainWindow()));
    for (Ref control : controlsOf(tk, tk.mainWindow()))
        ASSERT_TRUE(fresh(control));
    // Creating and destroying in turn gives a toolkit that recycles freed ids the chance to hand
    // one out again. The set is never emptied, so a clash with any earlier round is caught, not
    // only with the previous one.
    for (int round = 0; round < 20; ++round) {
        const Ref tile = GameParts::newTile(tk);
        EXPECT_TRUE(fresh(tile)) << "round " << round;
        tk.destroy(tile);
        const Ref window = GameParts::newSecondWindow(tk);
        EXPECT_TRUE(fresh(window)) << "round " << round;
        for (Ref control : controlsOf(tk, window))
            EXPECT_TRUE(fresh(control)) << "round " << round;
        tk.destroy(window);
    }
}

// The kinds of ref that name nothing live, made on a fresh toolkit.
struct DeadRef {
    const char* what;
    // May create and destroy things on the toolkit it is given, so callers run it before they take
    // their snapshots.
    std::function<Ref(InspectableToolkit&)> make;
};

const DeadRef kDeadRefs[] = {
    {"the null ref", [](InspectableToolkit&) { return Ref{}; }},
    {"a ref never handed out",
     [](InspectableToolkit&) {
         // Counts on a toolkit that has handed out few ids so far, which is why each kind runs on
         // its own fresh side.
         return Ref{999, 999};
     }},
    {"a control id on the main window that was never handed out",
     [](InspectableToolkit& tk) {
         // The window half is real and only the control half is not. A lookup that fell back to
         // the window would read or destroy the main window here.
         return Ref{tk.mainWindow().window, 4'000'000};
     }},
    {"a destroyed tile",
     [](InspectableToolkit& tk) {
         const Ref tile = GameParts::newTile(tk);
         tk.destroy(tile);
         return tile;
     }},
    {"a destroyed second window",
     [](InspectableToolkit& tk) {
         const Ref window = GameParts::newSecondWindow(tk);
         tk.destroy(window);
         return window;
     }},
    {"a control of a destroyed second window",
     [](InspectableToolkit& tk) {
         const Ref window = GameParts::newSecondWindow(tk);
         const std::vector<Ref> controls = controlsOf(tk, window);
         tk.destroy(window);
         // The controls are collected before the window goes, since a dead window lists none.
         // Without any controls this falls back to the null ref and the row merely repeats the
         // first kind.
         return controls.empty() ? Ref{} : controls.front();
     }},
};

// What the game can set on a control and read back. Its defaults are the
// values every read of a dead ref gives.
struct LiveState {
    // These initialisers are also the expected values for dead refs, so changing one changes what
    // the contract demands of a toolkit.
    std::string caption;
    std::string tag;
    Rect rect;
    bool visible = false;
    bool enabled = false;
    BorderStyle border = BorderStyle::ThinSunken;
    GradientStops stops;
    Colour colour;
    bool onTop = false;
    // Compares field by field, so a new property is covered once it is added here, in stateOf and
    // in setState. In kUnusualState and stateOf the values are matched to fields by position.
    friend bool operator==(const LiveState&, const LiveState&) = default;
};

// A state unlike a fresh tile's in every respect.
const LiveState kUnusualState{"七",
                              "12",
                              {31, 47, 44, 52},
                              true,
                              false,
                              BorderStyle::RaisedFrame,
                              {{1, 2, 3}, {40, 50, 60}, {7, 8, 9}},
                              {12, 34, 56},
                              true};

// Reads in the order in which LiveState declares its fields, because the braces initialise them by
// position; swapping two of the same type would compile and mix them up.
LiveState stateOf(const InspectableToolkit& tk, Ref ref)
{
    return {tk.caption(ref),
            tk.tag(ref),
            tk.geometry(ref),
            tk.visible(ref),
            tk.enabled(ref),
            tk.border(ref),
            tk.stops(ref),
            tk.captionColour(ref),
            tk.alwaysOnTop(ref)};
}

// Place and size go through separate calls, as the interface has no single setter for a rectangle.
// The same routine serves live refs and, through writeEverything, dead ones.
void setState(InspectableToolkit& tk, Ref ref, const LiveState& state)
{
    tk.setCaption(ref, state.caption);
    tk.setTag(ref, state.tag);
    tk.move(ref, state.rect.left, state.rect.top);
    tk.resize(ref, state.rect.width, state.rect.height);
    tk.setVisible(ref, state.visible);
    tk.setEnabled(ref, state.enabled);
    tk.setBorder(ref, state.border);
    tk.setStops(ref, state.stops);
    tk.setCaptionColour(ref, state.colour);
    tk.setAlwaysOnTop(ref, state.onTop);
}

// Every read gives the empty or zero value.
void expectNeutralReads(const InspectableToolkit& tk, Ref dead)
{
    // The client size and the list of controls are asked of dead controls too, not only of dead
    // windows, and must come back as zero and empty.
    EXPECT_FALSE(tk.exists(dead));
    EXPECT_EQ(stateOf(tk, dead), LiveState{});
    EXPECT_EQ(tk.clientSize(dead), Size{});
    EXPECT_TRUE(controlsOf(tk, dead).empty());
}

// Every write, with values unlike the defaults.
void writeEverything(InspectableToolkit& tk, Ref dead)
{
    // Destroy comes last, so that the earlier writes are tried on the ref as it was given.
    setState(tk, dead, kUnusualState);
    tk.raise(dead);
    tk.destroy(dead);
}

TYPED_TEST_P(ToolkitContract, ADeadRefReadsEmptyAndWritesReachNothing)
{
    for (const DeadRef& kind : kDeadRefs) {
        SCOPED_TRACE(kind.what);
        // A fresh side for each kind, so that the ids assumed unused really are and one kind's
        // writes cannot hide in the next one's snapshot.
        TypeParam side;
        InspectableToolkit& tk = side.toolkit();
        const Ref tile = GameParts::newTile(tk);
        tk.setCaption(tile, "活");
        tk.setTag(tile, "5");
        const Ref window = GameParts::newSecondWindow(tk);
        // Made before the snapshots: for a destroyed tile or window, the making and destroying
        // must already be over when the "before" state is taken.
        const Ref dead = kind.make(tk);

        const std::vector<Ref> controlsBefore = controlsOf(tk, tk.mainWindow());
        const std::vector<Ref> windowControlsBefore = controlsOf(tk, window);
        const LiveState mainBefore = stateOf(tk, tk.mainWindow());
        const LiveState tileBefore = stateOf(tk, tile);
        const LiveState windowBefore = stateOf(tk, window);

        expectNeutralReads(tk, dead);
        // Together with the control list compared below, this shows that copying a dead ref
        // returns null and also leaves no stray control behind.
        EXPECT_TRUE(tk.copyControl(dead).isNull());
        writeEverything(tk, dead);
        expectNeutralReads(tk, dead);  // nothing brought it back

        EXPECT_EQ(controlsOf(tk, tk.mainWindow()), controlsBefore);
        EXPECT_EQ(controlsOf(tk, window), windowControlsBefore);
        EXPECT_EQ(stateOf(tk, tk.mainWindow()), mainBefore);
        EXPECT_EQ(stateOf(tk, tile), tileBefore);
        EXPECT_EQ(stateOf(tk, window), windowBefore);
        // The dead ref was passed to destroy as well. One kind carries the main window's own
        // window id, and that must not count as destroying the main window.
        EXPECT_FALSE(tk.quitRequested());
    }
}

// ---- Destroying ----------------------------------------------------------------

TYPED_TEST_P(ToolkitContract, DestroyingASecondWindowTakesOnlyItsOwnControls)
{
    InspectableToolkit& tk = this->tk;
    const Ref tile = GameParts::newTile(tk);
    const Ref kept = GameParts::newSecondWindow(tk);
    const Ref gone = GameParts::newSecondWindow(tk);
    const std::vector<Ref> keptControls = controlsOf(tk, kept);
    const std::vector<Ref> goneControls = controlsOf(tk, gone);
    // With an empty list the loop over the destroyed controls would pass without checking
    // anything.
    ASSERT_FALSE(goneControls.empty());

    tk.destroy(gone);
    EXPECT_FALSE(tk.exists(gone));
    for (Ref control : goneControls)
        EXPECT_FALSE(tk.exists(control));
    EXPECT_TRUE(tk.exists(kept));
    EXPECT_EQ(controlsOf(tk, kept), keptControls);
    EXPECT_TRUE(tk.exists(tile));
    EXPECT_TRUE(tk.exists(tk.mainWindow()));
    // Only the end of the main window asks the program to quit; a second window goes quietly.
    EXPECT_FALSE(tk.quitRequested());
}

// Where a tile is destroyed: the game clears tiles from their own clicks.
struct TileEnd {
    const char* what;
    // Unscoped, so that the table and the test can write TileEnd::Outside without naming the enum.
    enum { Outside, OwnHandler, OtherHandler } where;
};

const TileEnd kTileEnds[] = {
    {"from outside any handler", TileEnd::Outside},
    {"inside its own click's handler", TileEnd::OwnHandler},
    {"inside another tile's handler", TileEnd::OtherHandler},
};

TYPED_TEST_P(ToolkitContract, ADestroyedTileVanishesAtOnce)
{
    for (const TileEnd& end : kTileEnds) {
        SCOPED_TRACE(end.what);
        TypeParam side;
        InspectableToolkit& tk = side.toolkit();
        // Declared after the side, so the receiver is unregistered before the toolkit goes.
        ClickLog log(tk);
        const Ref tile = GameParts::newTile(tk);
        const Ref other = GameParts::newTile(tk);
        // Both tiles carry the tag 8, so a search for 8..8 finds two before the destruction and
        // must find only the other one after it.
        tk.setTag(tile, "8");
        tk.setTag(other, "8");
        tk.setVisible(tile, true);
        // Starts false, so a handler that never ran counts as a failure.
        bool goneAtOnce = false;
        // The reads happen right after destroy, still inside the handler in two of the three rows,
        // so a toolkit that only marks the tile for later removal must already report it gone.
        const auto destroyTile = [&] {
            tk.destroy(tile);
            goneAtOnce = !tk.exists(tile) &&
                tk.findControls(tk.mainWindow(), 8, 8) == std::vector<Ref>{other} &&
                tk.caption(tile).empty() && !tk.visible(tile);
            // A wait inside the handler does not bring it back either.
            tk.processEvents();
            goneAtOnce = goneAtOnce && !tk.exists(tile);
        };
        if (end.where == TileEnd::Outside) {
            destroyTile();
        } else {
            log.inside = [&](Ref) { destroyTile(); };
            // In the first case the destroyed tile is the source of the event being handled; in
            // the second the source stays alive. ClickLog still asks for the event source after
            // the hook returns in both.
            side.click(end.where == TileEnd::OwnHandler ? tile : other);
            ASSERT_EQ(log.clicks.size(), 1u);
        }
        EXPECT_TRUE(goneAtOnce);
        tk.processEvents();
        EXPECT_FALSE(tk.exists(tile));
        EXPECT_TRUE(tk.exists(other));
        EXPECT_EQ(tk.findControls(tk.mainWindow(), 8, 8), std::vector<Ref>{other});
        // The source must be cleared even when the tile it named no longer exists.
        EXPECT_EQ(tk.eventSource(), Ref{});
        EXPECT_FALSE(tk.quitRequested());
    }
}

// How the main window goes: from the outside, or from inside a click's
// handler (the player's "exit" picked while the game handles an event).
struct MainWindowEnd {
    const char* what;
    bool insideAHandler;
};

const MainWindowEnd kMainWindowEnds[] = {{"from outside any handler", false},
                                         {"inside a tile's handler", true}};

TYPED_TEST_P(ToolkitContract, DestroyingTheMainWindowEndsTheProgram)
{
    for (const MainWindowEnd& end : kMainWindowEnds) {
        SCOPED_TRACE(end.what);
        TypeParam side;
        InspectableToolkit& tk = side.toolkit();
        ClickLog log(tk);
        // Kept in a variable so that the same ref can still be asked about, and destroyed a second
        // time, after the window has gone.
        const Ref main = tk.mainWindow();
        const Ref tile = GameParts::newTile(tk);
        const Ref window = GameParts::newSecondWindow(tk);
        // Gathered while everything is alive, since a dead window lists no controls: the main
        // window's controls including the new tile, then the second window's, then the second
        // window itself.
        std::vector<Ref> everything = controlsOf(tk, main);
        for (Ref control : controlsOf(tk, window))
            everything.push_back(control);
        everything.push_back(window);
        EXPECT_FALSE(tk.quitRequested());

        if (end.insideAHandler) {
            log.inside = [&](Ref) {
                tk.destroy(main);
                // Quitting must be visible at once inside the handler, not only after it returns,
                // as game code further up the call may be waiting on it.
                EXPECT_TRUE(tk.quitRequested());
                EXPECT_FALSE(tk.exists(tile));
            };
            side.click(tile);
            ASSERT_EQ(log.clicks.size(), 1u);
            EXPECT_EQ(tk.eventSource(), Ref{});
        } else {
            tk.destroy(main);
        }

        EXPECT_TRUE(tk.quitRequested());
        EXPECT_FALSE(tk.exists(main));
        for (Ref ref : everything)
            EXPECT_FALSE(tk.exists(ref)) << ref;
        EXPECT_TRUE(controlsOf(tk, main).empty());
        EXPECT_TRUE(controlsOf(tk, window).empty());
        // Nothing new comes to life, and the step box reads empty.
        EXPECT_TRUE(GameParts::newSecondWindow(tk).isNull());
        // The template went with the main window, so the copy behind newTile is a copy of a dead
        // ref and gives null.
        EXPECT_TRUE(GameParts::newTile(tk).isNull());
        tk.appendStepText("1,2\r\n");
        EXPECT_EQ(tk.stepText(), "");
        // Boxes and the popup no longer wait for anyone.
        EXPECT_EQ(tk.messageBox("还在吗？", MessageButtons::YesNo), MessageAnswer::No);
        EXPECT_EQ(tk.messageBox("还在吗？", MessageButtons::OkCancel), MessageAnswer::Cancel);
        // A plain OK box has no Cancel button, so Cancel here tells the caller that nobody
        // answered.
        EXPECT_EQ(tk.messageBox("还在吗？", MessageButtons::Ok), MessageAnswer::Cancel);
        // The entry is enabled and would be picked on a live toolkit, so an empty answer can only
        // come from the program having ended.
        EXPECT_EQ(side.popupPicking({{GameParts::item(1), 1, "一"}}, GameParts::item(1)), kNothing);
        // A second destroy changes nothing.
        tk.destroy(main);
        EXPECT_TRUE(tk.quitRequested());
    }
}

TYPED_TEST_P(ToolkitContract, DestroyingTheMainWindowEndsTheGamesWaits)
{
    InspectableToolkit& tk = this->tk;
    ClickLog log(tk);
    const Ref tile = GameParts::newTile(tk);
    // Runs during the pause below, because the click is queued with postClick instead of being
    // delivered at once.
    log.inside = [&](Ref) { tk.destroy(tk.mainWindow()); };
    this->side.postClick(tile);
    // The clock is read before the wait, to measure how much of the requested 60 seconds was
    // really spent.
    const std::int64_t start = tk.uptimeMs();
    pauseWithEvents(tk, 60'000);
    EXPECT_EQ(log.tiles(), std::vector<Ref>{tile});
    EXPECT_TRUE(tk.quitRequested());
    // The pause asks for 60,000 ms but has to notice the quit request and return early. The bound
    // of 10,000 leaves slow machines room while still ruling out a full wait.
    EXPECT_LT(tk.uptimeMs() - start, 10'000);
}

// ---- Copies ---------------------------------------------------------------------

TYPED_TEST_P(ToolkitContract, CopyTakesTheTemplatesStateAndHandlers)
{
    InspectableToolkit& tk = this->tk;
    ClickLog log(tk);
    const Ref templ = GameParts::tileTemplate(tk);
    // A template unlike a fresh one in every respect the copy must take.
    setState(tk, templ, kUnusualState);
    // Read back from the template, so the copy is compared with what the toolkit reports for its
    // source.
    const LiveState templState = stateOf(tk, templ);

    const Ref copy = tk.copyControl(templ);
    ASSERT_TRUE(tk.exists(copy));
    EXPECT_NE(copy, templ);
    // A copy joins the window of its source, which is why findControls on the main window also
    // lists the tiles.
    EXPECT_EQ(copy.window, templ.window);
    EXPECT_EQ(stateOf(tk, copy), templState);

    // A copy of the copy too; and each goes its own way afterwards.
    tk.setEnabled(copy, true);
    tk.setCaption(copy, "八");
    // By now the copy has the caption "八" and is enabled, unlike the template. The second copy
    // must take the current state of its direct source, not that of the template.
    const Ref second = tk.copyControl(copy);
    ASSERT_TRUE(tk.exists(second));
    EXPECT_EQ(tk.caption(second), "八");
    EXPECT_TRUE(tk.enabled(second));
    tk.setTag(second, "3");
    tk.move(second, 0, 0);
    // Changes to the copies must not reach back: the template keeps its whole state, and the first
    // copy keeps tag "12" and its place although the second was given "3" and moved to 0,0.
    EXPECT_EQ(stateOf(tk, templ), templState);
    EXPECT_EQ(tk.tag(copy), "12");
    EXPECT_EQ(tk.geometry(copy), templState.rect);

    // Its handlers come with it: a click on the copy is the copy's event.
    this->side.click(copy);
    // The second tile never had handlers set by hand; it got them through two copies and must
    // still report itself, not its source, as the tile clicked.
    this->side.click(second);
    ASSERT_EQ(log.clicks.size(), 2u);
    EXPECT_EQ(log.clicks[0].tile, copy);
    EXPECT_EQ(log.clicks[0].sourceAtStart, copy);
    EXPECT_EQ(log.clicks[1].tile, second);
    EXPECT_EQ(log.clicks[1].sourceAtStart, second);
}

// ---- Finding controls ------------------------------------------------------------

// Tags of the tiles made, in creation order.
const char* const kTags[] = {"5", "3", " 4x", "", "100", "-2", "+7", "abc", "2147483648999", "4", "\t6"};

// One search with both ends inclusive, and the tiles it must find.
struct FindCase {
    int lo;
    int hi;
    std::vector<int> tiles;  // indexes into kTags, in creation order
};

// Tags are matched as numbers: leading blanks and a sign are accepted, reading stops at the first
// non-digit, and too large a value is held at INT_MAX. For 3..5 that gives tile 0 ("5"), 1 ("3"),
// 2 (" 4x") and 9 ("4"). The range 1..100 leaves out the two that read 0, the -2 and the one held
// at INT_MAX.
const FindCase kFindCases[] = {
    {3, 5, {0, 1, 2, 9}},
    {4, 4, {2, 9}},
    {100, 100, {4}},
    {-2, -2, {5}},
    {-5, -1, {5}},
    {7, 7, {6}},
    {6, 6, {10}},
    {INT_MAX, INT_MAX, {8}},
    {8, 99, {}},
    {5, 3, {}},  // an empty range
    {1, 100, {0, 1, 2, 4, 6, 9, 10}},
};

TYPED_TEST_P(ToolkitContract, FindControlsFiltersByTagInCreationOrder)
{
    InspectableToolkit& tk = this->tk;
    const Ref main = tk.mainWindow();
    // The main window may already hold controls whose tags read 0, so they are noted first and
    // expected ahead of the new tiles.
    const std::vector<Ref> zeroBefore = tk.findControls(main, 0, 0);
    std::vector<Ref> tiles;
    for (std::size_t i = 0; i < std::size(kTags); ++i)
        tiles.push_back(GameParts::newTile(tk));
    // Tags given in reverse, and the first tile raised: neither changes the order.
    for (std::size_t i = std::size(kTags); i-- > 0;)
        tk.setTag(tiles[i], kTags[i]);
    // Raising changes what is drawn in front, and must not change the order of the search.
    tk.raise(tiles[0]);
    // Another window's controls carry matching tags; they are not the main window's.
    const Ref window = GameParts::newSecondWindow(tk);
    const std::vector<Ref> windowControls = controlsOf(tk, window);
    for (Ref control : windowControls)
        tk.setTag(control, "4");

    for (const FindCase& c : kFindCases) {
        std::vector<Ref> expected;
        for (int i : c.tiles)
            expected.push_back(tiles[static_cast<std::size_t>(i)]);
        EXPECT_EQ(tk.findControls(main, c.lo, c.hi), expected) << c.lo << ".." << c.hi;
    }
    // A tag without leading digits reads 0, as does the empty tag.
    std::vector<Ref> zero = zeroBefore;
    // The empty tag and "abc" both read 0. These tiles are younger than the controls found
    // earlier, so they go at the end.
    zero.push_back(tiles[3]);
    zero.push_back(tiles[7]);
    EXPECT_EQ(tk.findControls(main, 0, 0), zero);
    EXPECT_EQ(tk.findControls(window, 4, 4), windowControls);

    // Destroyed controls are no longer found; later ones come last.
    tk.destroy(tiles[1]);
    tk.destroy(windowControls.front());
    const Ref late = GameParts::newTile(tk);
    tk.setTag(late, "3");
    // Tile 1 is gone and the new tile has taken over its tag "3", yet it comes last: its place
    // follows from when it was created, not from its tag or a freed slot.
    EXPECT_EQ(tk.findControls(main, 3, 5), (std::vector<Ref>{tiles[0], tiles[2], tiles[9], late}));
    // One destroyed control drops out of its window's list and the remaining ones keep their
    // order.
    EXPECT_EQ(tk.findControls(window, 4, 4),
              std::vector<Ref>(windowControls.begin() + 1, windowControls.end()));
}

// ---- Properties --------------------------------------------------------------------

const char* const kTexts[] = {"", "七", "100", "Kalvenor - 智力游戏", "终止演示 ", "a\tb"};

// Text must come back byte for byte: the trailing blank of "终止演示 " and the tab in "a\tb" may be
// neither trimmed nor converted, and the empty string must replace what was there before.
TYPED_TEST_P(ToolkitContract, CaptionsAndTagsKeepTheirUtf8Text)
{
    InspectableToolkit& tk = this->tk;
    const Ref window = GameParts::newSecondWindow(tk);
    const std::vector<Ref> windowControls = controlsOf(tk, window);
    ASSERT_FALSE(windowControls.empty());
    // Two windows and two controls, as a toolkit may store the text of each kind in a different
    // way.
    const struct {
        const char* what;
        Ref ref;
    } targets[] = {
        {"the main window", tk.mainWindow()},
        {"a tile", GameParts::newTile(tk)},
        {"a second window", window},
        {"a button of it", windowControls.front()},
    };
    for (const auto& target : targets) {
        for (const char* text : kTexts) {
            SCOPED_TRACE(std::string(target.what) + ": \"" + text + "\"");
            tk.setCaption(target.ref, text);
            tk.setTag(target.ref, text);
            EXPECT_EQ(tk.caption(target.ref), text);
            EXPECT_EQ(tk.tag(target.ref), text);
        }
    }
}

// Left, top, width, height. A negative position and an empty size are included, and both must be
// read back as given, without being pulled into the window or raised to a minimum.
const Rect kControlRects[] = {{0, 0, 50, 50}, {472, 0, 64, 360}, {-20, -5, 10, 1}, {300, 200, 0, 0}};

TYPED_TEST_P(ToolkitContract, AControlsPlaceIsItsOwn)
{
    InspectableToolkit& tk = this->tk;
    const Ref tile = GameParts::newTile(tk);
    // at() throws when the window has no controls, which fails the test instead of reading past
    // the end.
    const Ref button = controlsOf(tk, GameParts::newSecondWindow(tk)).at(0);
    for (Ref control : {tile, button}) {
        for (const Rect& r : kControlRects) {
            SCOPED_TRACE(::testing::PrintToString(r));
            tk.move(control, r.left, r.top);
            tk.resize(control, r.width, r.height);
            EXPECT_EQ(tk.geometry(control), r);
        }
    }
    // Moving one control leaves the others where they are.
    const Rect tileAt = tk.geometry(tile);
    // The tile was left at the last place of the table, so a toolkit that keeps one shared
    // position would show 1,2 here.
    tk.move(button, 1, 2);
    EXPECT_EQ(tk.geometry(tile), tileAt);
}

// The geometry set on a window covers its frame, so the client area may be smaller but never
// larger. For the place 343 wide and 63 high, the client height must lie between 1 and 63.
TYPED_TEST_P(ToolkitContract, AWindowsPlaceIsOnTheScreenAndItsSizeIsOuter)
{
    InspectableToolkit& tk = this->tk;
    const Ref second = GameParts::newSecondWindow(tk);
    EXPECT_FALSE(tk.visible(second));  // a second window starts hidden
    this->side.showMainWindow();
    tk.setVisible(second, true);
    const Rect places[] = {{120, 80, 600, 400}, {30, 40, 343, 63}, {0, 0, 500, 300}};
    for (Ref window : {tk.mainWindow(), second}) {
        for (const Rect& r : places) {
            SCOPED_TRACE(::testing::PrintToString(r));
            tk.move(window, r.left, r.top);
            tk.resize(window, r.width, r.height);
            // A real window system may carry out a move or resize only after the call has
            // returned, so the check waits for the geometry to arrive.
            EXPECT_TRUE(this->side.eventually([&] { return tk.geometry(window) == r; }))
                << "geometry " << tk.geometry(window);
            const Size client = tk.clientSize(window);
            EXPECT_GT(client.width, 0);
            EXPECT_GT(client.height, 0);
            EXPECT_LE(client.width, r.width);
            EXPECT_LE(client.height, r.height);
        }
    }
}

// The value read is the control's own flag, not whether it can be seen at the moment: a visible
// tile in a hidden window still reads true. The same holds the other way round, and for enabled.
TYPED_TEST_P(ToolkitContract, AControlKeepsItsOwnVisibilityWhateverItsWindow)
{
    InspectableToolkit& tk = this->tk;
    const Ref main = tk.mainWindow();
    const Ref tile = GameParts::newTile(tk);
    tk.setVisible(main, false);
    tk.setVisible(tile, true);
    EXPECT_FALSE(tk.visible(main));
    EXPECT_TRUE(tk.visible(tile));
    this->side.showMainWindow();
    EXPECT_TRUE(tk.visible(main));
    tk.setVisible(tile, false);
    EXPECT_FALSE(tk.visible(tile));
    EXPECT_TRUE(tk.visible(main));
    tk.setEnabled(tile, false);
    EXPECT_FALSE(tk.enabled(tile));
    EXPECT_TRUE(tk.enabled(main));
    tk.setEnabled(tile, true);
    EXPECT_TRUE(tk.enabled(tile));
}

TYPED_TEST_P(ToolkitContract, TileLooksRoundTrip)
{
    InspectableToolkit& tk = this->tk;
    const Ref tile = GameParts::newTile(tk);
    const Ref other = GameParts::newTile(tk);
    const LiveState otherBefore = stateOf(tk, other);
    // ThinSunken comes last, after Sunken, so a setter that did nothing for it would leave Sunken
    // to be read back.
    for (BorderStyle style : {BorderStyle::RaisedFrame, BorderStyle::Sunken, BorderStyle::ThinSunken}) {
        tk.setBorder(tile, style);
        EXPECT_EQ(tk.border(tile), style);
    }
    // In the last set the three colours all differ, so stops stored in the wrong order show up;
    // the first two sets read the same from either end.
    for (const GradientStops& s : {GradientStops{{0, 0, 0}, {255, 255, 255}, {0, 0, 0}},
                                   GradientStops{{255, 255, 0}, {255, 255, 255}, {255, 255, 0}},
                                   GradientStops{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}}) {
        tk.setStops(tile, s);
        EXPECT_EQ(tk.stops(tile), s);
    }
    for (Colour c : {Colour{255, 0, 255}, Colour{0, 0, 0}, Colour{9, 99, 199}}) {
        tk.setCaptionColour(tile, c);
        EXPECT_EQ(tk.captionColour(tile), c);
    }
    // Both tiles come from one template, so this catches looks that are shared between copies
    // instead of held by each.
    EXPECT_EQ(stateOf(tk, other), otherBefore);
}

// ---- Always on top ----------------------------------------------------------------

TYPED_TEST_P(ToolkitContract, AlwaysOnTopRoundTripsAndKeepsVisibility)
{
    // Run for shown and hidden windows, because switching the flag must neither show a hidden
    // window nor hide a visible one.
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        TypeParam side;
        InspectableToolkit& tk = side.toolkit();
        const Ref second = GameParts::newSecondWindow(tk);
        tk.setVisible(tk.mainWindow(), false);
        if (shown) {
            side.showMainWindow();
            tk.setVisible(second, true);
        }
        for (Ref window : {tk.mainWindow(), second}) {
            EXPECT_FALSE(tk.alwaysOnTop(window));
            tk.move(window, 140, 90);
            // Waits until the move has taken effect, so that the place noted next is the settled
            // one and not a position still about to change.
            ASSERT_TRUE(side.eventually([&] { return tk.geometry(window).left == 140; }));
            const Rect place = tk.geometry(window);
            // Covers switching on, switching off, and setting each value when it already holds,
            // which must change nothing.
            for (bool onTop : {true, true, false, true, false, false}) {
                tk.setAlwaysOnTop(window, onTop);
                EXPECT_EQ(tk.alwaysOnTop(window), onTop);
                EXPECT_EQ(tk.visible(window), shown);
            }
            EXPECT_TRUE(side.eventually([&] { return tk.geometry(window) == place; }))
                << "moved to " << tk.geometry(window);
        }
        // Both windows ended the loop with the flag off, so the second reads true only if the two
        // share it.
        tk.setAlwaysOnTop(tk.mainWindow(), true);
        EXPECT_FALSE(tk.alwaysOnTop(second));  // each window its own
    }
}

// ---- The step box ------------------------------------------------------------------

TYPED_TEST_P(ToolkitContract, AppendingAddsAtTheEndAndShowsIt)
{
    InspectableToolkit& tk = this->tk;
    this->side.showMainWindow();
    tk.setStepText("第一步\r\n");
    std::string expected = "第一步\r\n";
    // Sixty lines, from "1,99" to "60,40", with the text built alongside to compare at the end.
    for (int i = 1; i <= 60; ++i) {
        const std::string line = std::to_string(i) + "," + std::to_string(100 - i) + "\r\n";
        tk.appendStepText(line);
        expected += line;
        if (i == 30)
            this->side.scrollStepsToTop();  // the player scrolled back
    }
    EXPECT_EQ(tk.stepText(), expected);
    if (const std::optional<bool> inView = this->side.stepEndInView()) {
        EXPECT_TRUE(*inView);
    }
    tk.appendStepText("");
    EXPECT_EQ(tk.stepText(), expected);
    tk.setStepText("");
    EXPECT_EQ(tk.stepText(), "");
    // Appending adds no line break of its own, so two pieces of one line join into "1,2,3".
    tk.appendStepText("1,2");
    tk.appendStepText(",3");
    EXPECT_EQ(tk.stepText(), "1,2,3");
}

// ---- Message boxes -----------------------------------------------------------------

struct BoxCase {
    // The set of buttons shown and the one the player presses.
    MessageButtons buttons;
    MessageAnswer answer;
};

// Every answer each set of buttons can give, so a toolkit that mixes up Cancel and No is noticed.
const BoxCase kBoxCases[] = {
    {MessageButtons::Ok, MessageAnswer::Ok},
    {MessageButtons::OkCancel, MessageAnswer::Ok},
    {MessageButtons::OkCancel, MessageAnswer::Cancel},
    {MessageButtons::YesNo, MessageAnswer::Yes},
    {MessageButtons::YesNo, MessageAnswer::No},
};

TYPED_TEST_P(ToolkitContract, ABoxWaitsForItsAnswerWhileTheWindowStaysUsable)
{
    for (const BoxCase& c : kBoxCases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        TypeParam side;
        InspectableToolkit& tk = side.toolkit();
        ClickLog log(tk);
        const Ref tile = GameParts::newTile(tk);
        side.showMainWindow();
        // Turns true only after messageBox has returned, so the check inside the callback proves
        // that the click was handled while the call was still waiting.
        bool answered = false;
        side.answerBoxes(c.answer, [&] {
            // The player clicks the board while the box is still open.
            side.click(tile);
            EXPECT_FALSE(answered);
        });
        EXPECT_EQ(tk.messageBox("第一段\r\n第二段", c.buttons), c.answer);
        answered = true;
        // An exact count: the click made during the box is neither lost until later nor delivered
        // twice.
        ASSERT_EQ(log.clicks.size(), 1u);
        EXPECT_EQ(log.clicks[0].sourceAtStart, tile);
        // The tile's event ended inside the wait for the box, and the source it set must not
        // outlive it.
        EXPECT_EQ(tk.eventSource(), Ref{});
        EXPECT_FALSE(tk.quitRequested());
    }
}

TYPED_TEST_P(ToolkitContract, AnOpenBoxIsRaisedByItsTextAndOnlyWhileItWaits)
{
    TypeParam side;
    InspectableToolkit& tk = side.toolkit();
    side.showMainWindow();
    const std::string text = "第一段\r\n第二段";
    EXPECT_FALSE(tk.raiseMessageBox(text));
    // The two flags start with the opposite of what is expected, so both checks fail if the
    // callback never runs.
    bool raised = false;
    bool otherRaised = true;
    side.answerBoxes(MessageAnswer::Ok, [&] {
        raised = tk.raiseMessageBox(text);
        // This text is the beginning of the open box's text, so a match on part of it would
        // wrongly succeed.
        otherRaised = tk.raiseMessageBox("第一段");
    });
    EXPECT_EQ(tk.messageBox(text, MessageButtons::Ok), MessageAnswer::Ok);
    EXPECT_TRUE(raised);
    EXPECT_FALSE(otherRaised) << "another text raises nothing";
    EXPECT_FALSE(tk.raiseMessageBox(text)) << "a closed box is not raised";
}

// ---- Menus ----------------------------------------------------------------------------

const std::vector<MenuEntry> kMenu{
    {GameParts::item(1), 1, "一"},
    {GameParts::item(2), 1, "二"},
    {GameParts::separator(), 1, "-"},
    {GameParts::item(3), 1, "三"},
    {GameParts::item(4), 1, "四"},
};

// What the simulated player goes for and what the game must be told; the two differ when the entry
// cannot be chosen.
struct PopupCase {
    const char* what;
    MenuId picked;
    MenuId answer;
};

// Items 2 and 4 are ordinary entries in the menu itself. They become disabled and checked only
// through the flags the test sets before the first popup.
const PopupCase kPopupCases[] = {
    {"an item", GameParts::item(1), GameParts::item(1)},
    {"a checked item", GameParts::item(4), GameParts::item(4)},
    {"a disabled item", GameParts::item(2), kNothing},
    {"a separator", GameParts::separator(), kNothing},
    {"dismissed", kNothing, kNothing},
};

TYPED_TEST_P(ToolkitContract, MenuFlagsPersistAcrossPopups)
{
    InspectableToolkit& tk = this->tk;
    tk.setMenuDisabled(GameParts::item(2), true);
    tk.setMenuChecked(GameParts::item(4), true);
    tk.setMenuChecked(GameParts::item(5), true);  // not in this popup at all
    // Checked and then cleared, so item 3 must read unchecked: the later call decides.
    tk.setMenuChecked(GameParts::item(3), true);
    tk.setMenuChecked(GameParts::item(3), false);

    // The second round repeats each case after popups that were answered, refused or dismissed, to
    // show that none of them reset the flags.
    for (int round = 0; round < 2; ++round) {
        for (const PopupCase& c : kPopupCases) {
            SCOPED_TRACE(std::string(c.what) + ", round " + std::to_string(round));
            EXPECT_EQ(this->side.popupPicking(kMenu, c.picked), c.answer);
            EXPECT_FALSE(tk.menuDisabled(GameParts::item(1)));
            EXPECT_TRUE(tk.menuDisabled(GameParts::item(2)));
            EXPECT_FALSE(tk.menuChecked(GameParts::item(1)));
            EXPECT_FALSE(tk.menuChecked(GameParts::item(3)));
            EXPECT_TRUE(tk.menuChecked(GameParts::item(4)));
            EXPECT_TRUE(tk.menuChecked(GameParts::item(5)));
        }
    }
    // Enabled again, the item can be picked.
    tk.setMenuDisabled(GameParts::item(2), false);
    EXPECT_EQ(this->side.popupPicking(kMenu, GameParts::item(2)), GameParts::item(2));
}

// ---- Dispatch and the event loop ---------------------------------------------------

// How a handler brings about a second event inside its own.
struct Nesting {
    // The label for failure messages.
    const char* what;
    bool posted;  // queued and handled by processEvents, or delivered at once
};

const Nesting kNestings[] = {{"delivered at once", false}, {"queued, handled in a wait", true}};

// The source behaves like a stack: a nested event puts its own tile on top, and the interrupted
// handler gets its own back.
TYPED_TEST_P(ToolkitContract, TheEventSourceNestsAndIsRestored)
{
    for (const Nesting& nesting : kNestings) {
        SCOPED_TRACE(nesting.what);
        TypeParam side;
        InspectableToolkit& tk = side.toolkit();
        ClickLog log(tk);
        const Ref outer = GameParts::newTile(tk);
        const Ref middle = GameParts::newTile(tk);
        const Ref inner = GameParts::newTile(tk);
        std::vector<Ref> betweenEvents;
        log.inside = [&](Ref tile) {
            // Chains the clicks three deep: outer starts middle, middle starts inner, and inner
            // gets the null ref and ends the chain.
            const Ref next = tile == outer ? middle : tile == middle ? inner : Ref{};
            if (next.isNull())
                return;
            if (nesting.posted) {
                // Queued and then drained inside the running handler, so the nested click is
                // dispatched by processEvents and not by the side.
                side.postClick(next);
                tk.processEvents();
            } else {
                side.click(next);
            }
            // Reached only after the nested click has returned. The deepest handler to get here is
            // middle's, so the list fills as middle, then outer.
            betweenEvents.push_back(tk.eventSource());
        };
        EXPECT_EQ(tk.eventSource(), Ref{});
        side.click(outer);

        // Handlers start from the outside in, the reverse of the order in which they finish.
        ASSERT_EQ(log.tiles(), (std::vector<Ref>{outer, middle, inner}));
        for (const ClickLog::Click& click : log.clicks) {
            EXPECT_EQ(click.sourceAtStart, click.tile);
            EXPECT_EQ(click.sourceAtEnd, click.tile);
        }
        // Each handler had its own source back once the one inside it returned.
        EXPECT_EQ(betweenEvents, (std::vector<Ref>{middle, outer}));
        EXPECT_EQ(tk.eventSource(), Ref{});
    }
}

TYPED_TEST_P(ToolkitContract, ProcessEventsHandlesWhatIsPendingInOrder)
{
    InspectableToolkit& tk = this->tk;
    ClickLog log(tk);
    const std::vector<Ref> tiles{GameParts::newTile(tk), GameParts::newTile(tk), GameParts::newTile(tk)};
    // Differs from the order of creation and names tile 1 twice, so a queue that sorts its events
    // or merges repeated ones is caught.
    const std::vector<Ref> order{tiles[1], tiles[0], tiles[2], tiles[1]};
    for (Ref tile : order)
        this->side.postClick(tile);
    EXPECT_TRUE(log.clicks.empty());  // nothing runs behind the game's back
    tk.processEvents();
    EXPECT_EQ(log.tiles(), order);
    for (const ClickLog::Click& click : log.clicks)
        EXPECT_EQ(click.sourceAtStart, click.tile);
    EXPECT_EQ(tk.eventSource(), Ref{});
    // A second drain finds nothing left; the count would grow if handled clicks stayed in the
    // queue.
    tk.processEvents();
    EXPECT_EQ(log.clicks.size(), order.size());  // each once
}

TYPED_TEST_P(ToolkitContract, TheGamesWaitHandlesEventsAndTakesItsTime)
{
    InspectableToolkit& tk = this->tk;
    ClickLog log(tk);
    const Ref first = GameParts::newTile(tk);
    const Ref second = GameParts::newTile(tk);
    // The first click's handler queues the second, as a click arriving meanwhile.
    log.inside = [&](Ref tile) {
        // Only the first tile queues another click. Without the condition the second would queue
        // itself again each time it was handled.
        if (tile == first)
            this->side.postClick(second);
    };
    this->side.postClick(first);
    const std::int64_t start = tk.uptimeMs();
    pauseWithEvents(tk, 40);
    // A lower bound only: handling events may lengthen the wait but not shorten it.
    EXPECT_GE(tk.uptimeMs() - start, 40);
    // The second click was queued while the pause was already handling the first, so the pause has
    // to keep looking for events and not drain the queue just once beforehand.
    EXPECT_EQ(log.tiles(), (std::vector<Ref>{first, second}));
    EXPECT_FALSE(tk.quitRequested());
}

// ---- Clock and random numbers -------------------------------------------------------

TYPED_TEST_P(ToolkitContract, TheClockIsNeverZeroAndNeverGoesBack)
{
    InspectableToolkit& tk = this->tk;
    std::int64_t last = tk.uptimeMs();
    // Above zero from the start, so callers can use 0 for "no time noted".
    EXPECT_GT(last, 0);
    // A negative sleep counts as none: for -5 the clock only has to stay where it is or move on,
    // while for 25 it has to advance by at least 25.
    for (int ms : {1, 0, 10, -5, 25, 2, 0}) {
        tk.sleepMs(ms);
        const std::int64_t now = tk.uptimeMs();
        EXPECT_GE(now - last, std::max(ms, 0)) << "after sleeping " << ms;
        last = now;
        tk.processEvents();
        EXPECT_GE(tk.uptimeMs(), last);
        last = tk.uptimeMs();
    }
}

// First draws after a reseed: a repeat among them means a repeated seed.
std::vector<int> firstDraws(InspectableToolkit& tk)
{
    std::vector<int> draws;
    // Four draws of 30 bits make 120 bits, so two equal lists by chance are practically ruled out.
    // The upper bound of 2^30 - 1 also fits an int.
    for (int i = 0; i < 4; ++i)
        draws.push_back(tk.randomInt(0, (1 << 30) - 1));
    return draws;
}

TYPED_TEST_P(ToolkitContract, ReseedsNeverRepeat)
{
    InspectableToolkit& tk = this->tk;
    // Holds the draws of all rounds, so a seed that returns after many reseeds is caught as well
    // as an immediate repeat.
    std::set<std::vector<int>> seen;
    // Many in the same millisecond, then with the clock moving on.
    for (int i = 0; i < 300; ++i) {
        tk.reseedRandom();
        EXPECT_TRUE(seen.insert(firstDraws(tk)).second) << "reseed " << i;
        // The first 200 reseeds follow one another without a pause, so the clock alone cannot tell
        // them apart. From then on each is followed by 1 ms, where clock and count move together
        // and could cancel out.
        if (i >= 200)
            tk.sleepMs(1);
    }
}

// The clock distance, in ms, at which a 32-bit seed made as clock x 1000003 +
// reseed count comes round: the next reseed that far on would repeat a seed.
constexpr std::uint32_t kSeedCycleMs = [] {
    // The next reseed adds 1 to the count, so the seed repeats after d ms when d x factor + 1 is 0
    // mod 2^32, that is, when d is minus the inverse of the factor. The same in small, mod 8 with
    // factor 3: the inverse is 3, d is 5, and 5 x 3 + 1 = 16, which is 0.
    constexpr std::uint32_t factor = 1000003u;
    // An odd number times itself is 1 mod 8, so the factor is already its own inverse in the
    // lowest 3 bits. Each step doubles the correct bits, 6, 12, 24, 48, so five steps are more
    // than 32 bits need. Unsigned wrap-around supplies the mod 2^32.
    std::uint32_t inverse = factor;  // Newton's steps for factor^-1 mod 2^32
    for (int i = 0; i < 5; ++i)
        inverse *= 2u - factor * inverse;
    return 0u - inverse;
}();

// Sleeps `ms` in waits no longer than an int allows.
void sleepLong(InspectableToolkit& tk, std::int64_t ms)
{
    // A wait of 2^32 ms becomes 2147483647, 2147483647 and 2. Zero or less returns without
    // sleeping.
    while (ms > 0) {
        const int slice = static_cast<int>(std::min<std::int64_t>(ms, INT_MAX));
        tk.sleepMs(slice);
        ms -= slice;
    }
}

// With a clock the tests can move at will, far apart too.
TYPED_TEST_P(ToolkitContract, ReseedsFarApartNeverRepeat)
{
    // Decided at compile time from the side's constant. On a real clock the waits below would take
    // the test weeks, so it is reported as skipped.
    if constexpr (!TypeParam::kVirtualClock) {
        GTEST_SKIP() << "the real clock cannot be moved on by weeks";
    } else {
        InspectableToolkit& tk = this->tk;
        std::set<std::vector<int>> seen;
        tk.reseedRandom();
        seen.insert(firstDraws(tk));
        // Each distance is counted from the reseed before it. The first and last are where the
        // formula above would repeat the previous seed; 2^32 is where a millisecond clock cut to
        // 32 bits shows the same time again.
        for (std::int64_t apart :
             {std::int64_t{kSeedCycleMs}, std::int64_t{1} << 32, std::int64_t{kSeedCycleMs}}) {
            const std::int64_t before = tk.uptimeMs();
            sleepLong(tk, apart);
            // Equality, not a lower bound: on a virtual clock nothing but the sleeps moves the
            // time.
            EXPECT_EQ(tk.uptimeMs() - before, apart);  // 64 bits: no wrap
            tk.reseedRandom();
            EXPECT_TRUE(seen.insert(firstDraws(tk)).second) << apart << " ms on";
        }
    }
}

// Both ends belong to the range.
struct RangeCase {
    int lo;
    int hi;
};

// Includes a range of one value, ranges at either end of int, and the full int range, whose width
// of 2^32 does not fit an int.
const RangeCase kRanges[] = {
    {7, 7},
    {0, 1},
    {-3, 3},
    {1, 100},
    {0, 255},
    {INT_MIN, INT_MIN + 1},
    {INT_MAX - 2, INT_MAX},
    {INT_MIN, INT_MAX},
};

TYPED_TEST_P(ToolkitContract, RandomIntStaysWithinItsRange)
{
    InspectableToolkit& tk = this->tk;
    tk.reseedRandom();
    for (const RangeCase& r : kRanges) {
        SCOPED_TRACE(std::to_string(r.lo) + ".." + std::to_string(r.hi));
        // Widened before subtracting, since INT_MAX - INT_MIN would overflow an int.
        const std::int64_t width = std::int64_t{r.hi} - r.lo + 1;
        bool sawLo = false;
        bool sawHi = false;
        for (int i = 0; i < 4000; ++i) {
            const int v = tk.randomInt(r.lo, r.hi);
            // Asserts, so that a broken range stops at its first bad value instead of reporting up
            // to 4000.
            ASSERT_GE(v, r.lo);
            ASSERT_LE(v, r.hi);
            sawLo = sawLo || v == r.lo;
            sawHi = sawHi || v == r.hi;
        }
        // The ends are demanded only where 4000 draws make them near certain: with 256 values, a
        // fair generator misses a given one less than once in a million runs. For the full int
        // range seeing either end would be pure luck.
        if (width <= 256) {
            EXPECT_TRUE(sawLo);
            EXPECT_TRUE(sawHi);
        }
    }
}

// ---- Settings -------------------------------------------------------------------------

TYPED_TEST_P(ToolkitContract, SettingsAreAddressedByKeyAndName)
{
    InspectableToolkit& tk = this->tk;
    // The three differ from one another in the key, the name or both, so a store that looks at
    // only one part mixes up at least two of them.
    const SettingName wins{"Contract\\Kalvenor", "Wins"};
    const SettingName sameNameOtherKey{"Contract\\Other", "Wins"};
    const SettingName otherName{"Contract\\Kalvenor", "Losses"};

    // Needs a store that starts without this value. A missing setting reads as the empty string
    // and cannot be told from one stored empty.
    EXPECT_EQ(tk.readSetting(wins), "");  // missing
    ASSERT_TRUE(tk.writeSetting(wins, "12"));
    EXPECT_EQ(tk.readSetting(wins), "12");
    EXPECT_EQ(tk.readSetting(sameNameOtherKey), "");
    EXPECT_EQ(tk.readSetting(otherName), "");
    ASSERT_TRUE(tk.writeSetting(otherName, "第三"));
    ASSERT_TRUE(tk.writeSetting(wins, "13"));
    // The second write replaces the first value and leaves its neighbour under the same key alone.
    EXPECT_EQ(tk.readSetting(wins), "13");
    EXPECT_EQ(tk.readSetting(otherName), "第三");
}

// An empty key, an empty name, and both.
const SettingName kEmptyAddresses[] = {{"", "Wins"}, {"Contract\\Kalvenor", ""}, {"", ""}};

TYPED_TEST_P(ToolkitContract, AnEmptyKeyOrNameIsNeverWrittenAndReadsEmpty)
{
    InspectableToolkit& tk = this->tk;
    // A real value sits in the store first, so a write that strayed to it would turn the 12 into a
    // 7 in the last check.
    ASSERT_TRUE(tk.writeSetting({"Contract\\Kalvenor", "Wins"}, "12"));
    for (const SettingName& setting : kEmptyAddresses) {
        SCOPED_TRACE("\"" + std::string(setting.key) + "\" / \"" + std::string(setting.name) + "\"");
        EXPECT_EQ(tk.readSetting(setting), "");
        EXPECT_FALSE(tk.writeSetting(setting, "7"));
        EXPECT_EQ(tk.readSetting(setting), "");
    }
    EXPECT_EQ(tk.readSetting({"Contract\\Kalvenor", "Wins"}), "12");
}

TYPED_TEST_P(ToolkitContract, AStoreThatCannotBeWrittenSaysSo)
{
    InspectableToolkit& tk = this->tk;
    // Must come before the first write, so that nothing is in the store yet and the read below can
    // expect an empty value.
    this->side.makeSettingsUnwritable();
    const std::int64_t start = tk.uptimeMs();
    EXPECT_FALSE(tk.writeSetting({"Contract\\Kalvenor", "Wins"}, "12"));
    // The refused value must not linger in memory and be read back as though it had been saved.
    EXPECT_EQ(tk.readSetting({"Contract\\Kalvenor", "Wins"}), "");
    // The refusal has to come promptly; a toolkit that keeps retrying would hold up the game.
    EXPECT_LT(tk.uptimeMs() - start, 5000);
}

// ---- Outside the window ----------------------------------------------------------------

const char* const kClipboardTexts[] = {"", "01,91\r\n91,11\r\n", "第一步\r\n"};

// The side is given UTF-8 and the toolkit must return GBK. The lines of digits have the same bytes
// in both encodings, so only the Chinese text proves the conversion; the line ends must come
// through unchanged.
TYPED_TEST_P(ToolkitContract, TheClipboardReadsAsGbk)
{
    InspectableToolkit& tk = this->tk;
    for (const char* text : kClipboardTexts) {
        SCOPED_TRACE(text);
        this->side.putOnClipboard(text);
        EXPECT_EQ(tk.clipboardGbk(), utf8ToGbk(text));
    }
}

TYPED_TEST_P(ToolkitContract, ASoundThatCannotPlayIsSilent)
{
    InspectableToolkit& tk = this->tk;
    // Opens with the letters of a wave file but ends right after them, so there is no sound to
    // play.
    const std::vector<std::uint8_t> notAWave{'R', 'I', 'F', 'F', 0xFF, 0xFF, 0xFF, 0x7F, 'W', 'A', 'V', 'E'};
    tk.playSound({});
    tk.playSound(notAWave);
    // Gives a failure that is reported through the event loop a chance to surface before the last
    // check.
    tk.processEvents();
    EXPECT_FALSE(tk.quitRequested());
}

// A new TYPED_TEST_P has to be named here as well; GoogleTest reports an error for one that is
// defined but not registered.
REGISTER_TYPED_TEST_SUITE_P(ToolkitContract,
                            RefsAreNeverReused,
                            ADeadRefReadsEmptyAndWritesReachNothing,
                            DestroyingASecondWindowTakesOnlyItsOwnControls,
                            ADestroyedTileVanishesAtOnce,
                            DestroyingTheMainWindowEndsTheProgram,
                            DestroyingTheMainWindowEndsTheGamesWaits,
                            CopyTakesTheTemplatesStateAndHandlers,
                            FindControlsFiltersByTagInCreationOrder,
                            CaptionsAndTagsKeepTheirUtf8Text,
                            AControlsPlaceIsItsOwn,
                            AWindowsPlaceIsOnTheScreenAndItsSizeIsOuter,
                            AControlKeepsItsOwnVisibilityWhateverItsWindow,
                            TileLooksRoundTrip,
                            AlwaysOnTopRoundTripsAndKeepsVisibility,
                            AppendingAddsAtTheEndAndShowsIt,
                            ABoxWaitsForItsAnswerWhileTheWindowStaysUsable,
                            AnOpenBoxIsRaisedByItsTextAndOnlyWhileItWaits,
                            MenuFlagsPersistAcrossPopups,
                            TheEventSourceNestsAndIsRestored,
                            ProcessEventsHandlesWhatIsPendingInOrder,
                            TheGamesWaitHandlesEventsAndTakesItsTime,
                            TheClockIsNeverZeroAndNeverGoesBack,
                            ReseedsNeverRepeat,
                            ReseedsFarApartNeverRepeat,
                            RandomIntStaysWithinItsRange,
                            SettingsAreAddressedByKeyAndName,
                            AnEmptyKeyOrNameIsNeverWrittenAndReadsEmpty,
                            AStoreThatCannotBeWrittenSaysSo,
                            TheClipboardReadsAsGbk,
                            ASoundThatCannotPlayIsSilent);

}  // namespace
}  // namespace kalvenor
