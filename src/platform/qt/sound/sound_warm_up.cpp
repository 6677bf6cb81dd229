/*
 * An application-wide event filter waits for the first mouse move, then removes itself and runs
 * the given callback, which therefore runs at most once.
 */
#include "platform/qt/sound/sound_warm_up.h"

#include <QCoreApplication>
#include <QEvent>

#include <utility>

namespace kalvenor {

SoundWarmUp::SoundWarmUp(std::function<void()> prepare) : prepare_(std::move(prepare))
{
    QCoreApplication::instance()->installEventFilter(this);
}

SoundWarmUp::~SoundWarmUp()
{
    if (!done_)
        QCoreApplication::instance()->removeEventFilter(this);
}

bool SoundWarmUp::eventFilter(QObject* watched, QEvent* event)
{
    if (!done_ && event->type() == QEvent::MouseMove) {
        // Set before the callback runs, so that a mouse move delivered from inside it cannot start
        // it again.
        done_ = true;
        QCoreApplication::instance()->removeEventFilter(this);
        prepare_();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace kalvenor
