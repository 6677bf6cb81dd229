#pragma once

// The CLIPBOARD selection's text as another X client holds it, read over a
// connection of the game's own so that the wait never blocks the window: the
// owner's answer is awaited in slices, and the caller processes its events
// between them.

#include <QByteArray>

#include <functional>
#include <optional>

namespace kalvenor {

// How long an owner may stay silent: before its first answer and between
// two pieces of a long transfer.
inline constexpr int kSelectionSilenceMs = 2000;

// Called between polls: processes the program's events, after sleeping a
// short slice when `idle`. False ends the wait (the program is closing).
using WaitSlice = std::function<bool(bool idle)>;

// The selection's text as UTF-8, or nothing when no client owns it, the owner
// offers no text, stays silent past the bound, or the wait was ended.
// Needs DISPLAY to name the X server the program runs on.
std::optional<QByteArray> readX11ClipboardUtf8(const WaitSlice& waitSlice);

}  // namespace kalvenor
