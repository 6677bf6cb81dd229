#include "ui/pause.h"

namespace kalvenor {

namespace {

constexpr int kSliceMs = 10;

}  // namespace

void pauseWithEvents(Toolkit& tk, int ms)
{
    if (ms <= 0)
        return;
    if (tk.quitRequested())
        return;
    const std::int64_t start = tk.uptimeMs();
    // The clock is read before each slice's sleep, so the wait ends only in
    // the slice after the one in which `ms` has passed.
    for (;;) {
        const Toolkit::WaitSlice slice = tk.waitSlice(kSliceMs);
        if (slice.startedAt - start >= ms || slice.quitRequested)
            return;
    }
}

}  // namespace kalvenor
