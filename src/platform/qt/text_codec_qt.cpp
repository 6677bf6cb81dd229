#include "platform/text_codec.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

// Beside this file: the platform library sees no more of the Qt folder.
#include "qt_text.h"

namespace kalvenor {

// Opening a GBK converter costs more than decoding a step line, and the
// replay decodes every line: each thread keeps one decoder. It starts every
// text afresh, as a new decoder would: half a character left at the end of one
// text is dropped, never joined to the next.
std::string gbkToUtf8(std::string_view gbk)
{
    thread_local QStringDecoder decoder("GBK");
    decoder.resetState();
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
