/*
 * Keeps two indexes in step, an array from value to tile and a key-sorted vector from tile to
 * value, so a lookup by value is direct and one by tile is a binary search.
 */
#include "engine/tile_refs.h"

#include <algorithm>

namespace kalvenor {

namespace {

bool inRange(int value)
{
    return value >= 1 && value <= rules::kHundred;
}

}  // namespace

void TileRefs::clear()
{
    byValue_.fill(TileRef{});
    byTile_.clear();
}

void TileRefs::link(int value, TileRef tile)
{
    if (!inRange(value) || tile.isNull())
        return;
    // A value draws with one tile and a tile draws one value.
    unlinkTile(byValue_[static_cast<std::size_t>(value)]);
    unlinkTile(tile);
    byValue_[static_cast<std::size_t>(value)] = tile;
    byTile_.insert(find(tile), {key(tile), value});
}

TileRef TileRefs::tile(int value) const
{
    return inRange(value) ? byValue_[static_cast<std::size_t>(value)] : TileRef{};
}

int TileRefs::value(TileRef tile) const
{
    const auto at = find(tile);
    return at != byTile_.end() && at->first == key(tile) ? at->second : 0;
}

void TileRefs::unlinkTile(TileRef tile)
{
    const auto at = find(tile);
    // The null ref is not linked, so unlinking an empty slot ends here.
    if (at == byTile_.end() || at->first != key(tile))
        return;
    byValue_[static_cast<std::size_t>(at->second)] = TileRef{};
    byTile_.erase(at);
}

TileRefs::Entries::const_iterator TileRefs::find(TileRef tile) const
{
    // Linked values start at 1, so {key, 0} sorts just before the tile's own entry: the search
    // lands on it, or on its insertion place.
    return std::lower_bound(byTile_.begin(), byTile_.end(), std::pair{key(tile), 0});
}

std::uint64_t TileRefs::key(TileRef tile)
{
    return (std::uint64_t{tile.window} << 32) | tile.control;
}

}  // namespace kalvenor
