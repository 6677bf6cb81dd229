#pragma once

// The one gate every game sound passes: silent while "安静模式" is checked.

#include "engine/clip.h"
#include "platform/toolkit.h"

namespace kalvenor {

// Starts `clip` once without waiting, unless the quiet-mode item is checked.
// The check mark is read anew on every call.
void playEffect(Toolkit& tk, Clip clip);

// Starts `clip` once without waiting, whatever the quiet-mode item says. A
// demonstration's winning pair sounds the finale this way.
void playClipEvenWhenQuiet(Toolkit& tk, Clip clip);

}  // namespace kalvenor
