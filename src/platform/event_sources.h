#pragma once

#include <vector>

#include "platform/ref.h"

namespace kalvenor {

// The components whose events are being handled, innermost last: a handler
// that waits lets further events run inside it, each with its own source.
class EventSources {
public:
    // The source for the time `handler` runs.
    template <typename Handler>
    void within(Ref source, Handler&& handler)
    {
        sources_.push_back(source);
        handler();
        sources_.pop_back();
    }
    // The source of the innermost event being handled; the null ref outside.
    Ref innermost() const { return sources_.empty() ? Ref{} : sources_.back(); }

private:
    std::vector<Ref> sources_;
};

}  // namespace kalvenor
