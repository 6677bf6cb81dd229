#pragma once

// An in-memory toolkit that keeps every control window the game creates, and
// runs `whenIdle` whenever it has handled its events and nothing is pending:
// the moment a player comes back to a paused demonstration. `Base` is the
// headless toolkit or the fake toolkit built on it.

#include <functional>
#include <vector>

#include "platform/toolkit.h"

namespace kalvenor::testing {

template <typename Base>
class WatchingToolkit : public Base {
public:
    Ref createWindow(const WindowForm& form) override
    {
        const Ref window = Base::createWindow(form);
        windowsCreated.push_back(window);
        return window;
    }

    void processEvents() override
    {
        Base::processEvents();
        if (whenIdle && Base::pendingEvents() == 0)
            whenIdle();
    }

    // Whether any control window the game created still stands.
    bool controlWindowLeft() const
    {
        for (const Ref window : windowsCreated)
            if (Base::exists(window))
                return true;
        return false;
    }

    std::vector<Ref> windowsCreated;
    std::function<void()> whenIdle;
};

}  // namespace kalvenor::testing
