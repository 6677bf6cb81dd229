#pragma once

// The one gate every game sound passes: silent in quiet mode ("安静模式").

#include "engine/clip.h"
#include "platform/toolkit.h"

namespace kalvenor {

// Starts `clip` once without waiting, unless `quietMode` is on.
void playEffect(Toolkit& tk, Clip clip, bool quietMode);

// Starts `clip` once without waiting, whatever quiet mode says. A
// demonstration's winning pair sounds the finale this way.
void playClipEvenWhenQuiet(Toolkit& tk, Clip clip);

}  // namespace kalvenor
