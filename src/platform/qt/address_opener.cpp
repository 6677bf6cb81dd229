#include "platform/qt/address_opener.h"

#include <QString>
#include <QUrl>

#ifdef Q_OS_WIN
#include <QProcess>
#include <QStringList>
#else
#include <QDesktopServices>
#endif

namespace kalvenor {

namespace {

QUrl strictUrl(std::string_view url)
{
    return QUrl(QString::fromUtf8(url.data(), qsizetype(url.size())), QUrl::StrictMode);
}

bool isWebUrl(const QUrl& url)
{
    const QString scheme = url.scheme();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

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
    QDesktopServices::openUrl(address);
#endif
}

}  // namespace kalvenor
