#pragma once

// A toolkit as its tests see it: besides all the game may call, the
// read-backs of what the game only writes, so that a test, a storm or the
// fuzzer can check what a player would see. Every toolkit is one; the game
// itself sees only Toolkit.

#include <string>
#include <vector>

#include "platform/toolkit.h"

namespace kalvenor {

class InspectableToolkit : public Toolkit {
public:
    // The component whose event is being handled (innermost dispatch).
    virtual Ref eventSource() const = 0;
    // Live child controls of `window` whose tag, read as an integer by the
    // leading-digits rule, lies in lo..hi; in creation order.
    virtual std::vector<Ref> findControls(Ref window, int lo, int hi) const = 0;
    virtual std::string tag(Ref ref) const = 0;
    virtual bool enabled(Ref ref) const = 0;
    virtual BorderStyle border(Ref tile) const = 0;
    // The colour a tile's caption is drawn in (bold magenta as designed).
    virtual Colour captionColour(Ref tile) const = 0;
    virtual bool menuChecked(MenuId item) const = 0;
    virtual bool menuDisabled(MenuId item) const = 0;
};

}  // namespace kalvenor
