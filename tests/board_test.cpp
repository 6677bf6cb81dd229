/*
 * Checks the board on its own: how tiles are built, found, swapped, disabled, destroyed and
 * rebuilt. The rig supplies a game with a fresh board on a fake toolkit, and the tests compare the
 * board's own answers with the geometry, captions and flags that the toolkit reports. Tiles are
 * known by value from 1 to 100 and keep that value when they move, so lookup order stays value
 * order while places change. Refs last only until the tile is destroyed or the board is reset, and
 * tests that rebuild have to fetch them again.
 */
#include "engine/board.h"
#include "support/board_setup.h"
#include "support/caption_number.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/settlement.h"
#include "support/recording_hooks.h"

namespace kalvenor {
namespace {

using testing::EngineRig;

// Each test gets a rig of its own, so a test may wreck its board without affecting the next one.
class BoardTest : public ::testing::Test, protected EngineRig {};

// ---- A fresh board -----------------------------------------------------------

TEST_F(BoardTest, FreshBoardHoldsOneHundredTilesInValueOrder)
{
    const std::vector<TileRef> tiles = findTiles(game, 1, 100);
    ASSERT_EQ(tiles.size(), 100u);
    for (int k = 1; k <= 100; ++k) {
        // The list starts at index 0 and the values at 1, so value k is at k - 1. This holds only
        // while no tile is missing, hence the size check before the loop.
        const TileRef t = tiles[static_cast<std::size_t>(k - 1)];
        EXPECT_EQ(tileNumber(game, t), k);
        EXPECT_EQ(tk.tag(t), std::to_string(k));
        EXPECT_EQ(t, findTileByValue(game, k));
    }
}

TEST_F(BoardTest, EveryTileStandsInItsHomeCellVisibleEnabledAndSquare)
{
    for (int k = 1; k <= 100; ++k) {
        const TileRef t = tile(k);
        ASSERT_TRUE(tileExists(game, t)) << k;
        // Cells are 50 wide and 50 high, ten to a row, so the tile's size has to equal the grid
        // step for the board to have no gaps.
        const Point home = homeCell(k);
        EXPECT_EQ(tk.geometry(t), (Rect{home.x, home.y, 50, 50})) << k;
        EXPECT_TRUE(tk.visible(t)) << k;
        EXPECT_TRUE(tk.enabled(t)) << k;
        EXPECT_EQ(tk.border(t), BorderStyle::ThinSunken) << k;
    }
}

TEST_F(BoardTest, NoTwoTilesShareACell)
{
    std::set<std::pair<int, int>> cells;
    for (const TileRef t : findTiles(game, 1, 100)) {
        const Rect r = tk.geometry(t);
        // insert reports false in its second member when the place is already taken, so the
        // failure names the first cell that is used twice.
        EXPECT_TRUE(cells.insert({r.left, r.top}).second) << r.left << "," << r.top;
    }
    EXPECT_EQ(cells.size(), 100u);
}

// What one value should look like on a fresh board. The caption is padded to two digits, while the
// tag is the plain number: value 9 has "09" and "9".
struct TileFacts {
    int value;
    const char* caption;
    const char* tag;
    Point home;
};

class FreshTileTest : public ::testing::TestWithParam<TileFacts>, protected EngineRig {};

TEST_P(FreshTileTest, CaptionTagAndPlace)
{
    const TileFacts& row = GetParam();
    // The expected texts and places are checked twice, first against the functions that compute
    // them and then against the tile that was built, so a failure shows which side is wrong.
    EXPECT_EQ(tileCaption(row.value), row.caption);
    EXPECT_EQ(homeCell(row.value), row.home);
    const TileRef t = tile(row.value);
    ASSERT_TRUE(tileExists(game, t));
    EXPECT_EQ(tk.caption(t), row.caption);
    EXPECT_EQ(tk.tag(t), row.tag);
    EXPECT_EQ(place(row.value), row.home);
    EXPECT_EQ(tileNumber(game, t), row.value);
}

// The values sit at the corners and row ends, where a column or row count goes wrong first. For
// 55, 54 % 10 = 4 gives left 200 and 54 / 10 = 5 gives top 250; 10 ends the first row and 11
// starts the second.
INSTANTIATE_TEST_SUITE_P(Tiles,
                         FreshTileTest,
                         ::testing::Values(TileFacts{1, "01", "1", {0, 0}},
                                           TileFacts{2, "02", "2", {50, 0}},
                                           TileFacts{9, "09", "9", {400, 0}},
                                           TileFacts{10, "10", "10", {450, 0}},
                                           TileFacts{11, "11", "11", {0, 50}},
                                           TileFacts{20, "20", "20", {450, 50}},
                                           TileFacts{55, "55", "55", {200, 250}},
                                           TileFacts{91, "91", "91", {0, 450}},
                                           TileFacts{99, "99", "99", {400, 450}},
                                           TileFacts{100, "100", "100", {450, 450}}));

TEST_F(BoardTest, TemplateStaysHiddenInItsPlaceAndIsNeverATile)
{
    const Ref templ = tk.tileTemplate();
    ASSERT_TRUE(tk.exists(templ));
    EXPECT_FALSE(tk.visible(templ));
    EXPECT_EQ(tk.geometry(templ), (Rect{200, 120, 50, 50}));
    // The template's caption reads like that of the real tile 99, so a search that went by caption
    // could take it for a tile. The empty tag and the count of 0 below show that it is kept apart.
    EXPECT_EQ(tk.caption(templ), "99");
    EXPECT_EQ(tk.tag(templ), "");
    const std::vector<TileRef> tiles = findTiles(game, 1, 100);
    EXPECT_EQ(std::count(tiles.begin(), tiles.end(), templ), 0);
}

TEST_F(BoardTest, LayoutFollowsTheMeasureReadBackFromEachTile)
{
    // The next place is the tile's left plus its height, and a row ends after
    // 10, 20, ..., 100: with a 50 × 40 template the grid steps by 40.
    testing::FakeToolkit otherTk;
    // The hooks and the game need each other: the game takes the hooks when it is constructed, and
    // attach gives the hooks the game afterwards. Both steps come before the board is built.
    testing::RecordingHooks otherHooks(otherTk);
    Game other(otherTk, otherHooks);
    otherHooks.attach(other);
    // The template must have its new size before buildBoard runs, because the layout is taken from
    // the tiles made then.
    otherTk.resize(otherTk.tileTemplate(), 50, 40);
    buildBoard(other);
    const std::vector<TileRef> tiles = findTiles(other, 1, 100);
    ASSERT_EQ(tiles.size(), 100u);
    for (int k = 1; k <= 100; ++k) {
        const Rect r = otherTk.geometry(tiles[static_cast<std::size_t>(k - 1)]);
        // Tile 12, for example, stands at left 40 * (11 % 10) = 40 and top 40 * (11 / 10) = 40.
        // Tiles stay 50 wide, so neighbours in a row overlap by 10.
        EXPECT_EQ(r.left, 40 * ((k - 1) % 10)) << k;
        EXPECT_EQ(r.top, 40 * ((k - 1) / 10)) << k;
        EXPECT_EQ(r.width, 50) << k;
    }
}

// ---- Lookup ------------------------------------------------------------------

struct RangeCase {
    // Both ends belong to the range. They may lie outside 1 to 100, and a range with lo above hi
    // holds nothing.
    int lo;
    int hi;
    std::vector<int> values;
};

class FindTilesTest : public ::testing::TestWithParam<RangeCase>, protected EngineRig {};

TEST_P(FindTilesTest, ReturnsTheLiveTilesOfTheRangeInOrder)
{
    const RangeCase& row = GetParam();
    std::vector<int> values;
    for (const TileRef t : findTiles(game, row.lo, row.hi)) {
        // The template and the step box are controls of the toolkit as well, but a search for
        // tiles must never return them, however wide the range.
        EXPECT_NE(t, tk.tileTemplate());
        EXPECT_NE(t, tk.stepBox());
        values.push_back(tileNumber(game, t));
    }
    EXPECT_EQ(values, row.values);
}

// Lists lo to hi with both ends, and gives an empty list when lo is above hi.
std::vector<int> valuesFrom(int lo, int hi)
{
    std::vector<int> values;
    for (int v = lo; v <= hi; ++v)
        values.push_back(v);
    return values;
}

// Ranges reaching past the board are cut to it, so 95 to 200 gives 95 to 100 and -1000 to 1000
// gives every tile. A reversed range such as 10 to 1 gives an empty list and is not turned round.
INSTANTIATE_TEST_SUITE_P(Ranges,
                         FindTilesTest,
                         ::testing::Values(RangeCase{1, 100, valuesFrom(1, 100)},
                                           RangeCase{-1000, 1000, valuesFrom(1, 100)},
                                           RangeCase{0, 0, {}},
                                           RangeCase{0, 3, {1, 2, 3}},
                                           RangeCase{5, 5, {5}},
                                           RangeCase{95, 200, valuesFrom(95, 100)},
                                           RangeCase{101, 200, {}},
                                           RangeCase{10, 1, {}}));

TEST_F(BoardTest, FindTileByValueFindsOnlyValuesOnTheBoard)
{
    // A value just outside either end gives a null ref, which callers can pass on to tileExists.
    for (const int v : {0, -1, 101, 1000})
        EXPECT_TRUE(findTileByValue(game, v).isNull()) << v;
    const TileRef t37 = findTileByValue(game, 37);
    ASSERT_FALSE(t37.isNull());
    EXPECT_EQ(tk.caption(t37), "37");
}

TEST_F(BoardTest, TileExistsIsFalseForTheNullRef)
{
    EXPECT_FALSE(tileExists(game, TileRef{}));
    EXPECT_TRUE(tileExists(game, tile(1)));
}

// The links from values to tiles and back, whatever numbers the toolkit gives
// its controls: a value names one tile and a tile one value, and a ref of
// another window with the same control number names nothing.
TEST(TileRefsTest, LinksEachValueWithOneTileBothWays)
{
    TileRefs refs;
    // The control numbers neither rise with the values nor stay small, and control 5 occurs in
    // windows 2 and 3. A table indexed by control number alone would mix up values 8 and 100.
    refs.link(7, Ref{2, 900});
    refs.link(8, Ref{2, 5});
    refs.link(100, Ref{3, 5});
    EXPECT_EQ(refs.value(Ref{2, 900}), 7);
    EXPECT_EQ(refs.value(Ref{2, 5}), 8);
    EXPECT_EQ(refs.value(Ref{3, 5}), 100);
    // Control 5 is linked in two windows but not in window 1, so the answer is 0, which stands for
    // no value.
    EXPECT_EQ(refs.value(Ref{1, 5}), 0);
    EXPECT_EQ(refs.value(Ref{}), 0);
    EXPECT_EQ(refs.tile(8), (Ref{2, 5}));

    refs.link(8, Ref{2, 6});  // the value moves to another tile
    // The old tile must lose its value when the value moves on, or two tiles would claim 8.
    EXPECT_EQ(refs.value(Ref{2, 5}), 0);
    EXPECT_EQ(refs.value(Ref{2, 6}), 8);
    refs.link(9, Ref{2, 6});  // and that tile to another value
    // The same holds the other way: the tile now belongs to 9, so 8 is left without one.
    EXPECT_TRUE(refs.tile(8).isNull());
    EXPECT_EQ(refs.value(Ref{2, 6}), 9);

    for (const int bad : {0, -1, 101})
        refs.link(bad, Ref{2, 77});
    // A null ref is not linked, so value 5 stays without a tile, just as the values outside 1 to
    // 100 above are ignored.
    refs.link(5, Ref{});
    EXPECT_EQ(refs.value(Ref{2, 77}), 0);
    EXPECT_TRUE(refs.tile(5).isNull());
    EXPECT_TRUE(refs.tile(0).isNull());
    EXPECT_TRUE(refs.tile(101).isNull());

    refs.clear();
    // Value 7 was untouched by the relinking, so it shows that clear empties both directions.
    EXPECT_EQ(refs.value(Ref{2, 900}), 0);
    EXPECT_TRUE(refs.tile(7).isNull());
}

// ---- The row-and-column test -------------------------------------------------

struct LineCase {
    int a;
    int b;
    bool sameLine;
};

class SameLineTest : public ::testing::TestWithParam<LineCase>, protected EngineRig {};

TEST_P(SameLineTest, FreshBoard)
{
    const LineCase& row = GetParam();
    // Asked in both orders, because the answer may not depend on which tile was clicked first.
    EXPECT_EQ(game.position.inOneLine(row.a, row.b), row.sameLine);
    EXPECT_EQ(game.position.inOneLine(row.b, row.a), row.sameLine);
}

// On a fresh board value v has row (v - 1) / 10 and column (v - 1) % 10. So 1 and 91 share column
// 0, 41 and 50 share row 4, while 100 (row 9, column 9) and 89 (row 8, column 8) are only diagonal
// neighbours.
INSTANTIATE_TEST_SUITE_P(Pairs,
                         SameLineTest,
                         ::testing::Values(LineCase{1, 99, false},
                                           LineCase{1, 10, true},
                                           LineCase{1, 91, true},
                                           LineCase{1, 2, true},
                                           LineCase{1, 11, true},
                                           LineCase{1, 12, false},
                                           LineCase{45, 95, true},
                                           LineCase{41, 50, true},
                                           LineCase{100, 91, true},
                                           LineCase{100, 10, true},
                                           LineCase{100, 89, false},
                                           LineCase{55, 66, false},
                                           // one tile is no pair
                                           LineCase{5, 5, false}));

TEST_F(BoardTest, SameLineReadsTheBoardNotThePixels)
{
    // Where a tile is drawn does not move it on the board: only a swap does.
    tk.move(tile(2), 1, 50);
    // Tile 2 is now drawn at (1, 50), level with the second row and one pixel off the first
    // column, yet it still counts as standing beside tile 1.
    EXPECT_TRUE(game.position.inOneLine(1, 2));
    tk.move(tile(12), 0, 0);
    EXPECT_FALSE(game.position.inOneLine(1, 12));
    // A real swap puts 12 into the second cell of the first row, in line with 1, and sends 2 to
    // the cell diagonal to it. Both answers therefore turn round.
    exchangePlaces(game, tile(2), tile(12));
    EXPECT_TRUE(game.position.inOneLine(1, 12));
    EXPECT_FALSE(game.position.inOneLine(1, 2));
}

// ---- Swapping ----------------------------------------------------------------

TEST_F(BoardTest, ExchangePlacesSwapsPositionsOnly)
{
    const TileRef one = tile(1);
    const TileRef ninetyOne = tile(91);
    // Disabled before the swap so that the two tiles differ in more than place; the checks below
    // show that the flag stays with tile 91 and does not pass to the other tile.
    setEnabled(game, ninetyOne, false);
    exchangePlaces(game, one, ninetyOne);

    EXPECT_EQ(findTileByValue(game, 1), one);
    EXPECT_EQ(findTileByValue(game, 91), ninetyOne);
    EXPECT_EQ(tk.geometry(one), (Rect{0, 450, 50, 50}));
    EXPECT_EQ(tk.geometry(ninetyOne), (Rect{0, 0, 50, 50}));
    EXPECT_EQ(tk.caption(one), "01");
    EXPECT_EQ(tk.tag(one), "1");
    EXPECT_EQ(tk.caption(ninetyOne), "91");
    EXPECT_TRUE(tk.enabled(one));
    EXPECT_FALSE(tk.enabled(ninetyOne));
    // The two tiles have traded the ends of the first column, so they are still in one line.
    EXPECT_TRUE(game.position.inOneLine(1, 91));
    // Creation order is untouched: lookup order stays value order.
    EXPECT_EQ(findTiles(game, 1, 100).front(), one);
}

TEST_F(BoardTest, SwappingTwiceRestoresBothPlaces)
{
    // Tile 34 starts at (150, 150) and tile 39 at (400, 150), in the same row, so only the left
    // coordinates change hands.
    exchangePlaces(game, tile(34), tile(39));
    EXPECT_EQ(place(34), (Point{400, 150}));
    EXPECT_EQ(place(39), (Point{150, 150}));
    exchangePlaces(game, tile(34), tile(39));
    EXPECT_EQ(place(34), homeCell(34));
    EXPECT_EQ(place(39), homeCell(39));
}

TEST_F(BoardTest, SetEnabledTogglesOneTile)
{
    setEnabled(game, tile(100), false);
    EXPECT_FALSE(tk.enabled(tile(100)));
    EXPECT_TRUE(tk.enabled(tile(99)));
    setEnabled(game, tile(100), true);
    EXPECT_TRUE(tk.enabled(tile(100)));
}

// ---- Destroying and rebuilding -----------------------------------------------

TEST_F(BoardTest, DestroyedTileIsGoneForGoodAndItsCellStaysEmpty)
{
    const TileRef t = tile(42);
    destroyTile(game, t);
    EXPECT_FALSE(tileExists(game, t));
    EXPECT_TRUE(findTileByValue(game, 42).isNull());
    EXPECT_EQ(tilesLeft(), 99);
    // No remaining tile may slide into the freed cell; the gap lasts until the board is rebuilt.
    for (const TileRef other : findTiles(game, 1, 100)) {
        const Rect r = tk.geometry(other);
        EXPECT_NE((Point{r.left, r.top}), homeCell(42));
    }
    EXPECT_TRUE(tk.exists(tk.tileTemplate()));
}

TEST_F(BoardTest, RebuildRestoresAllHundredTilesWhateverTheirState)
{
    // Kept so that the old refs can be tested after the reset, when the board itself no longer
    // knows them.
    const std::vector<TileRef> before = findTiles(game, 1, 100);
    exchangePlaces(game, tile(1), tile(91));
    exchangePlaces(game, tile(100), tile(10));
    setEnabled(game, tile(100), false);
    destroyTile(game, tile(5));
    destroyTile(game, tile(77));
    // The selected look changes both the border and the outer gradient stops, so the reset has to
    // bring back each of them.
    hooks.setTileLook(tile(3), true);

    resetBoard(game);

    const std::vector<TileRef> after = findTiles(game, 1, 100);
    ASSERT_EQ(after.size(), 100u);
    for (int k = 1; k <= 100; ++k) {
        // Every property disturbed above is checked on all hundred tiles: place, enabled flag,
        // border and stops, with 5 and 77 present again.
        const TileRef t = after[static_cast<std::size_t>(k - 1)];
        EXPECT_EQ(tileNumber(game, t), k);
        EXPECT_EQ(tk.geometry(t), (Rect{homeCell(k).x, homeCell(k).y, 50, 50})) << k;
        EXPECT_TRUE(tk.visible(t)) << k;
        EXPECT_TRUE(tk.enabled(t)) << k;
        EXPECT_EQ(tk.border(t), BorderStyle::ThinSunken) << k;
        EXPECT_EQ(tk.stops(t), (GradientStops{{255, 255, 0}, {255, 255, 255}, {255, 255, 0}})) << k;
    }
    // Old refs stay dead and are never handed to the new tiles.
    for (const TileRef old : before) {
        EXPECT_FALSE(tileExists(game, old));
        // A ref held from before the reset must not come to name a new tile, or a late event could
        // act on the wrong one.
        EXPECT_EQ(std::count(after.begin(), after.end(), old), 0);
    }
}

TEST_F(BoardTest, TemplateSurvivesManyRebuilds)
{
    // Several rounds are needed, because a reset that took the template along would show only when
    // the next build had nothing to start from.
    for (int round = 0; round < 5; ++round)
        resetBoard(game);
    EXPECT_TRUE(tk.exists(tk.tileTemplate()));
    EXPECT_FALSE(tk.visible(tk.tileTemplate()));
    EXPECT_EQ(tk.geometry(tk.tileTemplate()), (Rect{200, 120, 50, 50}));
    EXPECT_EQ(tilesLeft(), 100);
}

TEST_F(BoardTest, BuildingWithoutAWindowMakesNothing)
{
    // The tiles go with their window. buildBoard then has to return without making any, so the
    // count stays at 0.
    tk.destroy(tk.mainWindow());
    buildBoard(game);
    EXPECT_EQ(tilesLeft(), 0);
}

}  // namespace
}  // namespace kalvenor
