#include "ui/pause.h"

namespace kalvenor {

void pauseWithEvents(Toolkit& tk, int ms)
{
    if (ms <= 0)
        return;
    const std::int64_t start = tk.uptimeMs();
    std::int64_t elapsed = 0;
    // The clock is read before each slice's sleep, so the wait ends only in
    // the slice after the one in which `ms` has passed.
    while (elapsed < ms && !tk.quitRequested()) {
        const std::int64_t now = tk.uptimeMs();
        tk.sleepMs(10);
        elapsed = now - start;
        tk.processEvents();
    }
}

}  // namespace kalvenor
