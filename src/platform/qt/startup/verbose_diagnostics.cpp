/*
 * The environment is read anew at each call; an unset variable counts the same as an empty one.
 */
#include "platform/qt/startup/verbose_diagnostics.h"

#include <QByteArray>
#include <QtGlobal>

namespace kalvenor {

namespace {

constexpr char kVerboseVariable[] = "KALVENOR_VERBOSE";

}  // namespace

bool diagnosticsWanted()
{
    const QByteArray value = qgetenv(kVerboseVariable);
    return !value.isEmpty() && value != "0";
}

}  // namespace kalvenor
