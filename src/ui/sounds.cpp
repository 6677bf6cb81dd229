/*
 * Hands a clip's bytes to the toolkit; in quiet mode playEffect returns before reaching it.
 */
#include "ui/sounds.h"

#include "ui/clip_data.h"

namespace kalvenor {

void playEffect(Toolkit& tk, Clip clip, bool quietMode)
{
    if (quietMode)
        return;
    playClipEvenWhenQuiet(tk, clip);
}

void playClipEvenWhenQuiet(Toolkit& tk, Clip clip)
{
    tk.playSound(clipBytes(clip));
}

}  // namespace kalvenor
