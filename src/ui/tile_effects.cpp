#include "ui/tile_effects.h"

#include <cstdint>
#include <cstdlib>

#include "engine/board.h"
#include "engine/move_serial.h"
#include "ui/pause.h"
#include "ui/ui_texts.h"

namespace kalvenor {

namespace {

// The waits of the effects, in milliseconds.
constexpr int kBlinkWaitMs = 200;
constexpr int kSwapFrameWaitMs = 20;
constexpr int kSwapFrames = 10;
constexpr int kFlashWaitMs = 100;
constexpr int kFlashCycles = 3;
// A hint lights its tiles up four times, 300 ms lit and 150 ms between.
constexpr int kHintCycles = 4;
constexpr int kHintLitMs = 300;
constexpr int kHintDarkMs = 150;

// -1 when the tile starting at `from` travels towards lower coordinates on
// this axis, else 1 (an axis with equal starts has a step of 0 anyway).
int direction(int from, int to)
{
    return from > to ? -1 : 1;
}

enum class Stop { Left, Middle, Right };

void setStop(Toolkit& tk, TileRef tile, Stop which, Colour colour)
{
    GradientStops stops = tk.stops(tile);
    switch (which) {
    case Stop::Left: stops.left = colour; break;
    case Stop::Middle: stops.middle = colour; break;
    case Stop::Right: stops.right = colour; break;
    }
    tk.setStops(tile, stops);
}

}  // namespace

void TileEffects::setTileLook(TileRef tile, bool selected)
{
    if (!tileExists(game_, tile))
        return;
    Toolkit& tk = game_.tk;
    tk.setBorder(tile, selected ? BorderStyle::Sunken : BorderStyle::ThinSunken);
    // Only the outer stops change; the middle stop stays white.
    GradientStops stops = tk.stops(tile);
    stops.left = selected ? kBlue : kYellow;
    stops.right = stops.left;
    tk.setStops(tile, stops);
}

void TileEffects::onTileHover(TileRef entered)
{
    if (game_.engine.busy)
        return;
    Toolkit& tk = game_.tk;
    if (!tileExists(game_, entered))
        return;
    if (tileExists(game_, hoveredTile)) {
        if (entered == hoveredTile)
            return;  // still on the same tile
        // Only the frame goes back: a selected tile keeps its blue stops.
        tk.setBorder(hoveredTile, BorderStyle::ThinSunken);
    }
    // The tile waiting as the first of a pair keeps its look and stays silent.
    if (entered != game_.engine.selectedTile) {
        tk.setBorder(entered, BorderStyle::RaisedFrame);
        game_.window.playUnlessQuiet(Clip::Hover);
    }
    hoveredTile = entered;
}

void TileEffects::swapBlink()
{
    const std::uint64_t serial = game_.engine.moveSerial;
    const TileRef a = game_.engine.selectedTile;
    const TileRef b = game_.engine.clickedTile;
    auto showBoth = [&](bool selected) {
        setTileLook(a, selected);
        setTileLook(b, selected);
    };

    game_.window.playUnlessQuiet(Clip::Swap);
    pauseWithEvents(game_.tk, kBlinkWaitMs);
    if (overtaken(game_, serial))
        return;
    showBoth(false);
    pauseWithEvents(game_.tk, kBlinkWaitMs);
    if (overtaken(game_, serial))
        return;
    showBoth(true);
    pauseWithEvents(game_.tk, kBlinkWaitMs);
    if (overtaken(game_, serial))
        return;
    showBoth(false);
}

void TileEffects::animateSwap()
{
    const std::uint64_t serial = game_.engine.moveSerial;
    const TileRef a = game_.engine.selectedTile;
    const TileRef b = game_.engine.clickedTile;
    Toolkit& tk = game_.tk;
    auto bothAlive = [&] { return tileExists(game_, a) && tileExists(game_, b); };
    if (!bothAlive())
        return;

    const Rect rectA = tk.geometry(a);
    const Rect rectB = tk.geometry(b);
    motion.startA = {rectA.left, rectA.top};
    motion.startB = {rectB.left, rectB.top};
    motion.distance = {std::abs(motion.startA.x - motion.startB.x),
                       std::abs(motion.startA.y - motion.startB.y)};
    motion.step = {motion.distance.x / kSwapFrames, motion.distance.y / kSwapFrames};

    // A's way on each axis; B goes the opposite way.
    const Point stepA{direction(motion.startA.x, motion.startB.x) * motion.step.x,
                      direction(motion.startA.y, motion.startB.y) * motion.step.y};
    const Point stepB{-stepA.x, -stepA.y};

    // Above every tile they pass; B in front where the two overlap.
    tk.raise(a);
    tk.raise(b);

    auto moveBy = [&](TileRef tile, Point by) {
        const Rect now = tk.geometry(tile);
        tk.move(tile, now.left + by.x, now.top + by.y);
    };
    for (int frame = 0; frame < kSwapFrames; ++frame) {
        moveBy(a, stepA);
        moveBy(b, stepB);
        pauseWithEvents(tk, kSwapFrameWaitMs);
        if (overtaken(game_, serial) || !bothAlive())
            return;
    }

    // Exact places, whatever truncation did to the frames.
    tk.move(b, motion.startA.x, motion.startA.y);
    tk.move(a, motion.startB.x, motion.startB.y);
}

void TileEffects::clearingFlash(TileRef first, std::string_view text, TileRef second, bool both)
{
    const std::uint64_t serial = game_.engine.moveSerial;
    Toolkit& tk = game_.tk;
    const Ref window = tk.mainWindow();
    if (tk.quitRequested())
        return;  // the window and its tiles are gone

    // One stop of each flashing tile takes a fresh colour, a draw per tile.
    auto recolour = [&](Stop which) {
        if (tileExists(game_, first))
            setStop(tk, first, which, randomColour());
        if (both && tileExists(game_, second))
            setStop(tk, second, which, randomColour());
    };

    for (int cycle = 0; cycle < kFlashCycles; ++cycle) {
        tk.setCaption(window, text);
        for (Stop which : {Stop::Left, Stop::Middle, Stop::Right}) {
            recolour(which);
            pauseWithEvents(tk, kFlashWaitMs);
            if (overtaken(game_, serial))
                return;
        }
        tk.setCaption(window, texts::kProgramTitle);
    }
}

Colour TileEffects::randomColour()
{
    Toolkit& tk = game_.tk;
    tk.reseedRandom();
    const int red = tk.randomInt(0, 255);
    const int green = tk.randomInt(0, 255);
    const int blue = tk.randomInt(0, 255);
    return {red, green, blue};
}

void TileEffects::showResting(TileRef tile, bool resting)
{
    if (tileExists(game_, tile))
        game_.tk.setCaptionColour(tile, resting ? kRestingCaptionColour : kCaptionColour);
}

void TileEffects::setHintLook(TileRef tile)
{
    if (!tileExists(game_, tile))
        return;
    game_.tk.setBorder(tile, BorderStyle::Sunken);
    game_.tk.setStops(tile, {kHintGreen, kWhite, kHintGreen});
}

bool TileEffects::pendingSelection(TileRef tile) const
{
    const EngineState& e = game_.engine;
    return e.firstSelected && tile == e.selectedTile;
}

void TileEffects::lightUp(const HintedTile& hinted)
{
    if (pendingSelection(hinted.tile) == hinted.selectedAtStart)
        setHintLook(hinted.tile);
}

void TileEffects::restoreOwnLook(TileRef tile)
{
    setTileLook(tile, pendingSelection(tile));
}

void TileEffects::showHint(TileRef first, TileRef second, std::string_view title)
{
    Toolkit& tk = game_.tk;
    const Ref window = tk.mainWindow();
    const std::string titleBefore = tk.caption(window);
    const std::uint64_t serial = game_.engine.moveSerial;
    const HintedTile a = hinted(first);
    const HintedTile b = hinted(second);
    tk.setCaption(window, title);
    for (int cycle = 0; cycle < kHintCycles; ++cycle) {
        lightUp(a);
        lightUp(b);
        pauseWithEvents(tk, kHintLitMs);
        if (overtaken(game_, serial))
            break;
        restoreOwnLook(first);
        restoreOwnLook(second);
        pauseWithEvents(tk, kHintDarkMs);
        if (overtaken(game_, serial))
            break;
    }
    // A move made meanwhile has set the looks and the title itself.
    if (tk.quitRequested())
        return;
    restoreOwnLook(first);
    restoreOwnLook(second);
    if (tk.caption(window) == title)
        tk.setCaption(window, titleBefore);
}

}  // namespace kalvenor
