#include "platform/qt/font_warm_up.h"

#include <QImage>
#include <QPainter>
#include <QString>

#include "platform/qt/tile_widget.h"

namespace kalvenor {

namespace {

// Every character the board and the step box show at the start.
constexpr const char* kWarmUpText = "0123456789,";

// Draws the text once with the font into an image nobody sees: the face is
// matched, opened and its glyphs rasterised.
void drawOnce(const QFont& font)
{
    QImage scratch(64, 32, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&scratch);
    painter.setFont(font);
    painter.drawText(scratch.rect(), Qt::AlignCenter, QString::fromLatin1(kWarmUpText));
}

}  // namespace

FontWarmUp::FontWarmUp(const QFont& guiFont)
{
    QFont tileFont(QString::fromUtf8(kTileFontFamily));
    tileFont.setPixelSize(kTileFontPixelSize);
    tileFont.setWeight(QFont::Bold);
    worker_ = std::thread([tileFont, guiFont] {
        drawOnce(tileFont);
        drawOnce(guiFont);
    });
}

FontWarmUp::~FontWarmUp()
{
    if (worker_.joinable())
        worker_.join();
}

}  // namespace kalvenor
