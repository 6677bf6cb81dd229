#include "platform/text_codec.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

// Beside this file: the platform library sees no more of the Qt folder.
#include "qt_text.h"

namespace kalvenor {

std::string gbkToUtf8(std::string_view gbk)
{
    QStringDecoder decoder("GBK");
    return toStdString(decoder(QByteArrayView(gbk.data(), qsizetype(gbk.size()))));
}

std::string utf8ToGbk(std::string_view utf8, bool* lossy)
{
    QStringEncoder encoder("GBK");
    const QByteArray gbk = encoder(toQString(utf8));
    if (lossy)
        *lossy = encoder.hasError();
    return std::string(gbk.constData(), std::size_t(gbk.size()));
}

}  // namespace kalvenor
