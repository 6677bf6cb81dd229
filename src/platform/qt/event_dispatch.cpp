#include "platform/qt/event_dispatch.h"

#include <QObject>
#include <QWidget>

namespace kalvenor {

bool EventDispatch::handlerRunningIn(const QObject* object) const
{
    for (const QPointer<QObject>& running : handlersRunning_)
        for (const QObject* o = running.data(); o; o = o->parent())
            if (o == object)
                return true;
    return false;
}

void EventDispatch::dispose(QObject* object)
{
    if (!object)
        return;
    if (handlerRunningIn(object)) {
        // Deleting it now would pull it from under its own event handler.
        if (auto* w = qobject_cast<QWidget*>(object))
            w->hide();
        object->deleteLater();
        return;
    }
    delete object;
}

}  // namespace kalvenor
