#include "platform/qt/services/address_opener.h"

#include <QString>
#include <QUrl>

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#ifndef Q_OS_WIN
#include <QDesktopServices>

#include "platform/qt/qt_text.h"
#endif

#include "platform/qt/startup/verbose_diagnostics.h"

namespace kalvenor {

namespace {

QUrl strictUrl(std::string_view url)
{
    return QUrl(toQString(url), QUrl::StrictMode);
}

bool isWebUrl(const QUrl& url)
{
    const QString scheme = url.scheme();
    return url.isValid() && !url.host().isEmpty() &&
        (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

#ifndef Q_OS_WIN
void dropMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

// Qt's own search for a browser, which says on the terminal when it finds
// none ("Unable to detect a web browser to launch ...").
void openWithQtsSearch(const QUrl& address)
{
    if (diagnosticsWanted()) {
        QDesktopServices::openUrl(address);
        return;
    }
    const QtMessageHandler previous = qInstallMessageHandler(dropMessage);
    QDesktopServices::openUrl(address);
    qInstallMessageHandler(previous);
}
#endif

}  // namespace

bool isWebAddress(std::string_view url)
{
    return isWebUrl(strictUrl(url));
}

void openAddressWithDesktop(std::string_view url)
{
    const QUrl address = strictUrl(url);
    if (!isWebUrl(address))
        return;
#ifdef Q_OS_WIN
    // The shell's explorer opens the address with the user's browser; the
    // address goes over as one argument, never through a command interpreter.
    QProcess::startDetached(QStringLiteral("explorer"), {address.toString(QUrl::FullyEncoded)});
#else
    // The desktop's opener and the browser it starts talk on the terminal
    // they inherit; the game keeps that quiet unless KALVENOR_VERBOSE asks.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        openWithQtsSearch(address);
        return;
    }
    QProcess process;
    process.setProgram(opener);
    process.setArguments({address.toString(QUrl::FullyEncoded)});
    if (!diagnosticsWanted()) {
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
    }
    process.startDetached();
#endif
}

}  // namespace kalvenor
