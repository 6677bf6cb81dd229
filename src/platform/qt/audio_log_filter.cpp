/*
 * Drops log messages of Qt's multimedia categories, and those logged off the GUI thread, and
 * passes the rest to the handler installed before.
 */
#include "platform/qt/audio_log_filter.h"

#include <QCoreApplication>
#include <QLatin1StringView>
#include <QMessageLogContext>
#include <QString>
#include <QThread>
#include <QtGlobal>

#include <atomic>
#include <cstring>

#include "platform/qt/verbose_diagnostics.h"

namespace kalvenor {

namespace {

constexpr char kMultimediaCategoryPrefix[] = "qt.multimedia";

std::atomic<QtMessageHandler> previousHandler{nullptr};

bool isOffGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() != app->thread();
}

bool isAudioMessage(const QMessageLogContext& context)
{
    const char* category = context.category;
    // The size less one leaves out the terminating null, so this matches by prefix:
    // "qt.multimedia.x" counts too.
    return (category &&
            std::strncmp(category, kMultimediaCategoryPrefix, sizeof kMultimediaCategoryPrefix - 1) == 0) ||
        isOffGuiThread();
}

void filterAudioMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Fatal messages always pass, since Qt ends the program after them.
    if (type != QtFatalMsg && isAudioMessage(context))
        return;
    if (const QtMessageHandler previous = previousHandler.load())
        previous(type, context, message);
}

}  // namespace

void quietAudioDiagnostics()
{
    static std::atomic<bool> installed{false};
    // A second installation would get this filter back as its own predecessor, and each message
    // passed on would recurse without end.
    if (diagnosticsWanted() || installed.exchange(true))
        return;
    previousHandler = qInstallMessageHandler(filterAudioMessages);
}

}  // namespace kalvenor
