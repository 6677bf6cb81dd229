/*
 * Turns tray icon activations into small numeric codes: the constructor's lambda passes each
 * reason through codeOf and emits activated with the result.
 */
#include "platform/qt/tray.h"

namespace kalvenor {

namespace {

constexpr int kLeftClick = 1;
constexpr int kDoubleClick = 2;
constexpr int kContextRequest = 3;

}  // namespace

Tray::Tray(const QIcon& icon) : icon_(icon)
{
    connect(&icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Zero means nothing to report, so a middle click, which reaches the default case, emits
        // no signal.
        if (const int code = codeOf(reason))
            emit activated(code);
    });
}

void Tray::show(const QString& tip)
{
    icon_.setToolTip(tip);
    icon_.show();
}

int Tray::codeOf(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger: return kLeftClick;
    case QSystemTrayIcon::DoubleClick: return kDoubleClick;
    case QSystemTrayIcon::Context: return kContextRequest;
    default: return 0;
    }
}

}  // namespace kalvenor
