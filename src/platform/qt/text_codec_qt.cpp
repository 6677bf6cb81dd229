#include "platform/text_codec.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

namespace kalvenor {

std::string gbkToUtf8(std::string_view gbk)
{
    QStringDecoder decoder("GBK");
    const QString text = decoder(QByteArrayView(gbk.data(), qsizetype(gbk.size())));
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), std::size_t(utf8.size()));
}

std::string utf8ToGbk(std::string_view utf8, bool* lossy)
{
    QStringEncoder encoder("GBK");
    const QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    const QByteArray gbk = encoder(text);
    if (lossy)
        *lossy = encoder.hasError();
    return std::string(gbk.constData(), std::size_t(gbk.size()));
}

}  // namespace kalvenor
