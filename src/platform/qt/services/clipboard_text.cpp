#include "platform/qt/services/clipboard_text.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QThread>

#include <algorithm>
#include <optional>

#include "platform/qt/x11/x11_selection.h"

namespace kalvenor {

namespace {

constexpr qsizetype kPieceChars = 64 * 1024;
constexpr int kWaitSliceMs = 10;
constexpr qint64 kEventsEveryMs = 20;

// Encodes text piece by piece, adding a CR before every LF that lacks one,
// also where a CR and its LF fall in different pieces.
class CrLfGbkWriter {
public:
    void add(QStringView piece)
    {
        QString withCr;
        withCr.reserve(piece.size() + piece.size() / 8 + 1);
        for (const QChar c : piece) {
            if (c == QLatin1Char('\n') && !lastWasCr_)
                withCr += QLatin1Char('\r');
            withCr += c;
            lastWasCr_ = c == QLatin1Char('\r');
        }
        const QByteArray gbk = encoder_(withCr);
        result_.append(gbk.constData(), std::size_t(gbk.size()));
    }

    void reserve(std::size_t bytes) { result_.reserve(bytes); }
    std::string take() { return std::move(result_); }

private:
    QStringEncoder encoder_{"GBK"};
    std::string result_;
    bool lastWasCr_ = false;
};

bool readsFromAnotherX11Client(const QClipboard& clipboard)
{
    return QGuiApplication::platformName() == QLatin1String("xcb") && !clipboard.ownsClipboard();
}

}  // namespace

std::string gbkWithCrLf(QStringView text)
{
    CrLfGbkWriter writer;
    for (qsizetype at = 0; at < text.size(); at += kPieceChars)
        writer.add(text.sliced(at, std::min(kPieceChars, text.size() - at)));
    return writer.take();
}

std::string gbkWithCrLfFromUtf8(QByteArrayView utf8, const std::function<void()>& betweenPieces)
{
    CrLfGbkWriter writer;
    // GBK takes no more bytes than UTF-8 but for the CRs it adds: a long
    // text is not moved again as its result grows.
    writer.reserve(std::size_t(utf8.size()));
    QStringDecoder decoder(QStringDecoder::Utf8);
    for (qsizetype at = 0; at < utf8.size(); at += kPieceChars) {
        writer.add(QString(decoder(utf8.sliced(at, std::min(kPieceChars, utf8.size() - at)))));
        if (betweenPieces)
            betweenPieces();
    }
    return writer.take();
}

std::string readClipboardGbk(const std::function<bool()>& ended)
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return {};
    if (!readsFromAnotherX11Client(*clipboard))
        return gbkWithCrLf(clipboard->text());
    const WaitSlice slice = [&ended](bool idle) {
        if (ended())
            return false;
        if (idle)
            QThread::msleep(kWaitSliceMs);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return !ended();
    };
    const std::optional<QByteArray> utf8 = readX11ClipboardUtf8(slice);
    if (!utf8)
        return {};
    // Events every few pieces: the window stays live through a long text.
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    return gbkWithCrLfFromUtf8(*utf8, [&] {
        if (sinceEvents.elapsed() >= kEventsEveryMs) {
            slice(false);
            sinceEvents.start();
        }
    });
}

}  // namespace kalvenor
