#include "platform/qt/startup/runtime_dir_log_filter.h"

#include <QLatin1StringView>
#include <QString>

#include "platform/qt/startup/quiet_messages.h"

namespace kalvenor {

namespace {

// Qt's messages about the runtime folder all start so, and name the
// variable or the folder.
constexpr QLatin1StringView kStandardPathsLead("QStandardPaths: ");
constexpr QLatin1StringView kRuntimeVariable("XDG_RUNTIME_DIR");
constexpr QLatin1StringView kRuntimeFolder("runtime directory");

bool isRuntimeDirMessage(const QMessageLogContext&, const QString& message)
{
    return message.startsWith(kStandardPathsLead) &&
        (message.contains(kRuntimeVariable) || message.contains(kRuntimeFolder));
}

}  // namespace

void quietRuntimeDirWarnings()
{
    dropMessages(isRuntimeDirMessage);
}

}  // namespace kalvenor
