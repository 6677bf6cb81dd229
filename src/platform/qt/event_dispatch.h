#pragma once

// Delivers the widgets' events to the game and disposes of widgets safely.
// A handler may wait, and the events handled meanwhile run inside it, each
// with its own event source; a widget whose handler runs further up the stack
// (a tile cleared by its own click, the control window's exit button) is not
// deleted under it but hidden and deleted once the event loop comes round.

#include <QPointer>
#include <vector>

#include "platform/event_sources.h"
#include "platform/toolkit.h"

class QObject;

namespace kalvenor {

class EventDispatch {
public:
    // Runs `handler` on `target` for an event of `from`, with `source` as the
    // innermost event source; `from` counts as busy until the handler
    // returns. Without a target nothing runs.
    template <typename Handler>
    void deliver(ToolkitEvents* target, QObject* from, Ref source, Handler handler)
    {
        if (!target)
            return;
        handlersRunning_.emplace_back(from);
        sources_.within(source, [&] { handler(*target); });
        handlersRunning_.pop_back();
    }

    Ref eventSource() const { return sources_.innermost(); }

    // Deletes `object` at once, or hides it and deletes it later while a
    // handler of it (or of one of its children) still runs.
    void dispose(QObject* object);

private:
    bool handlerRunningIn(const QObject* object) const;

    EventSources sources_;
    std::vector<QPointer<QObject>> handlersRunning_;
};

}  // namespace kalvenor
