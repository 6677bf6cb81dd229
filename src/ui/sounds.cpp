#include "ui/sounds.h"

#include "ui/clip_data.h"
#include "ui/menu_items.h"

namespace kalvenor {

namespace {

bool quietModeOn(const Toolkit& tk)
{
    return tk.menuChecked(MenuId::QuietMode);
}

}  // namespace

void playEffect(Toolkit& tk, Clip clip)
{
    if (quietModeOn(tk))
        return;
    playClipEvenWhenQuiet(tk, clip);
}

void playClipEvenWhenQuiet(Toolkit& tk, Clip clip)
{
    tk.playSound(clipBytes(clip));
}

}  // namespace kalvenor
