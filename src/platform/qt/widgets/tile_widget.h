#pragma once

// One numbered square of the board: a label with a 3-D frame, a horizontal
// three-stop gradient and its caption in bold magenta. The hidden template 数
// is one of these; every tile is a copy of it.

#include <QString>
#include <QWidget>

#include "platform/toolkit.h"

class QMouseEvent;
class QPaintEvent;
class QPainter;

namespace kalvenor {

// The caption's face as the board was designed, its size and its colour.
inline constexpr const char* kTileFontFamily = "宋体";
inline constexpr const char* kTileFontFamilyLatin = "SimSun";
inline constexpr const char* kTileFontStandIn = "Noto Serif CJK SC";
inline constexpr int kTileFontPixelSize = 21;
inline constexpr Colour kTileCaptionColour{255, 0, 255};

// The stand-in's ten digits as the program carries them, cut from it at build
// time (tools/tile_digits.py): the same glyphs, without opening the face's
// large collection file. Absent when the build could not cut them.
inline constexpr const char* kTileDigitsResource = ":/fonts/tile_digits.otf";

// The carried digits' family, registered on the first call; empty when the
// program carries none.
QString carriedTileDigitsFamily();

// Lets the designed face resolve to the carried digits, or else to the
// installed serif CJK face.
void installTileFontSubstitutions();

// Pixels the frame of a border style takes on each side: 1, 2 or 3.
int frameWidth(BorderStyle style);

class TileWidget : public QWidget {
    Q_OBJECT

public:
    explicit TileWidget(QWidget* parent);

    // A new tile on `parent` with this one's caption, look, geometry and
    // enabled and visible state.
    TileWidget* copyTo(QWidget* parent) const;

    const QString& caption() const { return caption_; }
    void setCaption(const QString& caption);
    BorderStyle border() const { return border_; }
    void setBorder(BorderStyle style);
    const GradientStops& stops() const { return stops_; }
    void setStops(const GradientStops& stops);
    Colour captionColour() const { return captionColour_; }
    void setCaptionColour(Colour colour);

    // The area inside the frame, where the gradient and the caption go.
    QRect contentRect() const;

signals:
    void leftReleased();
    void rightReleased();
    void mouseMoved();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void paintFrame(QPainter& painter) const;
    void paintGradient(QPainter& painter, const QRect& content) const;
    void paintCaption(QPainter& painter, const QRect& content) const;
    void passToWidgetUnderPointer(const QMouseEvent& event);

    QString caption_;
    BorderStyle border_ = BorderStyle::ThinSunken;
    GradientStops stops_;
    Colour captionColour_ = kTileCaptionColour;
};

}  // namespace kalvenor
