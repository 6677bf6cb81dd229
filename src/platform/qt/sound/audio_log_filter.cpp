/*
 * Gives dropMessages a predicate that matches a message by its category prefix or, failing that,
 * by the thread raising it.
 */
#include "platform/qt/sound/audio_log_filter.h"

#include <QCoreApplication>
#include <QMessageLogContext>
#include <QThread>

#include <cstring>

#include "platform/qt/startup/quiet_messages.h"

namespace kalvenor {

namespace {

constexpr char kMultimediaCategoryPrefix[] = "qt.multimedia";

bool isOffGuiThread()
{
    // Without an application object, only the category decides.
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() != app->thread();
}

bool isAudioMessage(const QMessageLogContext& context, const QString&)
{
    const char* category = context.category;
    // Comparing 13 characters, without the terminating zero, lets subcategories match too; a null
    // category leaves just the thread test.
    return (category &&
            std::strncmp(category, kMultimediaCategoryPrefix, sizeof kMultimediaCategoryPrefix - 1) == 0) ||
        isOffGuiThread();
}

}  // namespace

void quietAudioDiagnostics()
{
    dropMessages(isAudioMessage);
}

}  // namespace kalvenor
