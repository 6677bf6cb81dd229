/*
 * Drops Qt's non-fatal messages about the runtime folder and hands all others to the handler that
 * was installed before.
 */
#include "platform/qt/runtime_dir_log_filter.h"

#include <QLatin1StringView>
#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>

#include <atomic>

#include "platform/qt/verbose_diagnostics.h"

namespace kalvenor {

namespace {

// Qt's messages about the runtime folder all start so, and name the
// variable or the folder.
constexpr QLatin1StringView kStandardPathsLead("QStandardPaths: ");
constexpr QLatin1StringView kRuntimeVariable("XDG_RUNTIME_DIR");
constexpr QLatin1StringView kRuntimeFolder("runtime directory");

// Atomic because Qt calls a message handler on whichever thread logs.
std::atomic<QtMessageHandler> previousHandler{nullptr};

bool isRuntimeDirMessage(const QString& message)
{
    return message.startsWith(kStandardPathsLead) &&
        (message.contains(kRuntimeVariable) || message.contains(kRuntimeFolder));
}

void filterRuntimeDirMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg && isRuntimeDirMessage(message))
        return;
    if (const QtMessageHandler previous = previousHandler.load())
        previous(type, context, message);
}

}  // namespace

void quietRuntimeDirWarnings()
{
    static std::atomic<bool> installed{false};
    // Installing twice would store the filter as its own predecessor, and each message passed on
    // would recurse without end. Diagnostics are tested first, so a call that installs nothing
    // doesn't set the flag.
    if (diagnosticsWanted() || installed.exchange(true))
        return;
    previousHandler = qInstallMessageHandler(filterRuntimeDirMessages);
}

}  // namespace kalvenor
