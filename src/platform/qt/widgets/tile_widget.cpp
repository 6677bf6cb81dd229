#include "platform/qt/widgets/tile_widget.h"

#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

namespace kalvenor {

namespace {

constexpr int kTileSize = 50;
constexpr int kTemplateLeft = 200;
constexpr int kTemplateTop = 120;
constexpr GradientStops kTemplateStops{{255, 255, 0}, {255, 255, 255}, {255, 255, 0}};

QColor toQColor(Colour c)
{
    return QColor(c.r, c.g, c.b);
}

// The desktop's 3-D colours, read from the palette: highlight (brightest),
// light, face, shadow and dark shadow.
struct EdgeColours {
    QColor highlight;
    QColor light;
    QColor face;
    QColor shadow;
    QColor darkShadow;
};

EdgeColours edgeColoursOf(const QPalette& palette)
{
    const auto group = QPalette::Active;
    return {palette.color(group, QPalette::Light),
            palette.color(group, QPalette::Midlight),
            palette.color(group, QPalette::Button),
            palette.color(group, QPalette::Dark),
            palette.color(group, QPalette::Shadow)};
}

// A 1-pixel edge around `r`: the top and left lines in one colour, the bottom
// and right lines (which own the corners they share) in the other.
void drawEdge(QPainter& painter, const QRect& r, const QColor& topLeft, const QColor& bottomRight)
{
    painter.fillRect(r.left(), r.top(), r.width() - 1, 1, topLeft);
    painter.fillRect(r.left(), r.top(), 1, r.height() - 1, topLeft);
    painter.fillRect(r.left(), r.bottom(), r.width(), 1, bottomRight);
    painter.fillRect(r.right(), r.top(), 1, r.height(), bottomRight);
}

// One channel of a gradient column: from a towards b by the fraction t, the
// step truncated toward zero.
int channelBetween(int a, int b, double t)
{
    return a + static_cast<int>(t * (b - a));
}

// Column x of a content area `width` pixels wide: the left half ramps from the left stop
// to the middle stop, the right half from the middle stop to the right stop, columns past both halves are the
// right stop.
Colour gradientColumn(const GradientStops& stops, int x, int width)
{
    const int segment = width / 2;
    if (segment <= 0)
        return stops.left;
    const int i = x / segment;
    if (i >= 2)
        return stops.right;
    const Colour from = i == 0 ? stops.left : stops.middle;
    const Colour to = i == 0 ? stops.middle : stops.right;
    const double t = static_cast<double>(x % segment) / segment;
    return {
        channelBetween(from.r, to.r, t), channelBetween(from.g, to.g, t), channelBetween(from.b, to.b, t)};
}

}  // namespace

QString carriedTileDigitsFamily()
{
    // A build without the resource gets -1 here, and no family for it.
    static const QString family = [] {
        const QStringList families = QFontDatabase::applicationFontFamilies(
            QFontDatabase::addApplicationFont(QLatin1String(kTileDigitsResource)));
        return families.isEmpty() ? QString() : families.first();
    }();
    return family;
}

void installTileFontSubstitutions()
{
    QString standIn = carriedTileDigitsFamily();
    if (standIn.isEmpty())
        standIn = QString::fromUtf8(kTileFontStandIn);
    QFont::insertSubstitution(QString::fromUtf8(kTileFontFamily), standIn);
    QFont::insertSubstitution(QString::fromUtf8(kTileFontFamilyLatin), standIn);
}

int frameWidth(BorderStyle style)
{
    switch (style) {
    case BorderStyle::ThinSunken: return 1;
    case BorderStyle::Sunken: return 2;
    case BorderStyle::RaisedFrame: return 3;
    }
    return 1;
}

TileWidget::TileWidget(QWidget* parent)
    : QWidget(parent), caption_(QStringLiteral("99")), stops_(kTemplateStops)
{
    setGeometry(kTemplateLeft, kTemplateTop, kTileSize, kTileSize);
    setMouseTracking(true);
    // Frame and gradient cover every pixel.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QFont font(QString::fromUtf8(kTileFontFamily));
    font.setPixelSize(kTileFontPixelSize);
    font.setWeight(QFont::Bold);
    setFont(font);
}

TileWidget* TileWidget::copyTo(QWidget* parent) const
{
    auto* copy = new TileWidget(parent);
    copy->caption_ = caption_;
    copy->border_ = border_;
    copy->stops_ = stops_;
    copy->captionColour_ = captionColour_;
    copy->setGeometry(geometry());
    copy->setEnabled(isEnabled());
    copy->setVisible(isVisibleTo(parentWidget()));
    return copy;
}

void TileWidget::setCaption(const QString& caption)
{
    if (caption_ == caption)
        return;
    caption_ = caption;
    update();
}

void TileWidget::setBorder(BorderStyle style)
{
    if (border_ == style)
        return;
    border_ = style;
    update();
}

void TileWidget::setStops(const GradientStops& stops)
{
    if (stops_ == stops)
        return;
    stops_ = stops;
    update();
}

void TileWidget::setCaptionColour(Colour colour)
{
    if (captionColour_ == colour)
        return;
    captionColour_ = colour;
    update();
}

QRect TileWidget::contentRect() const
{
    const int w = frameWidth(border_);
    return rect().adjusted(w, w, -w, -w);
}

void TileWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect content = contentRect();
    paintFrame(painter);
    paintGradient(painter, content);
    paintCaption(painter, content);
}

void TileWidget::paintFrame(QPainter& painter) const
{
    const EdgeColours c = edgeColoursOf(palette());
    const QRect outer = rect();
    const QRect inner = outer.adjusted(1, 1, -1, -1);
    switch (border_) {
    case BorderStyle::ThinSunken: drawEdge(painter, outer, c.shadow, c.highlight); break;
    case BorderStyle::Sunken:
        drawEdge(painter, outer, c.shadow, c.highlight);
        drawEdge(painter, inner, c.darkShadow, c.light);
        break;
    case BorderStyle::RaisedFrame:
        drawEdge(painter, outer, c.light, c.darkShadow);
        drawEdge(painter, inner, c.highlight, c.shadow);
        drawEdge(painter, inner.adjusted(1, 1, -1, -1), c.face, c.face);
        break;
    }
}

void TileWidget::paintGradient(QPainter& painter, const QRect& content) const
{
    // One row of column colours, stretched from top to bottom.
    QImage row(content.width(), 1, QImage::Format_RGB32);
    for (int x = 0; x < content.width(); ++x)
        row.setPixelColor(x, 0, toQColor(gradientColumn(stops_, x, content.width())));
    painter.drawImage(content, row);
}

void TileWidget::paintCaption(QPainter& painter, const QRect& content) const
{
    painter.setPen(toQColor(captionColour_));
    painter.setFont(font());
    painter.drawText(content, Qt::AlignCenter | Qt::TextSingleLine, caption_);
}

void TileWidget::mousePressEvent(QMouseEvent* event)
{
    // Taken here; Qt brings the release and the moves back to this tile.
    event->accept();
}

void TileWidget::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // A button pressed here and released elsewhere: the release belongs to
    // whatever stands under the pointer, as if it had been pressed there.
    if (!rect().contains(event->position().toPoint())) {
        passToWidgetUnderPointer(*event);
        return;
    }
    // The handler may destroy this tile: nothing of it is touched afterwards.
    if (event->button() == Qt::LeftButton)
        emit leftReleased();
    else if (event->button() == Qt::RightButton)
        emit rightReleased();
}

void TileWidget::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (rect().contains(event->position().toPoint()))
        emit mouseMoved();
    else if (event->buttons() != Qt::NoButton)
        passToWidgetUnderPointer(*event);  // hover follows the pointer while a button is held
}

void TileWidget::passToWidgetUnderPointer(const QMouseEvent& event)
{
    QWidget* window = parentWidget();
    if (!window)
        return;
    const QPoint inWindow = mapToParent(event.position().toPoint());
    QWidget* target = window->childAt(inWindow);
    if (!target)
        target = window;
    if (target == this)
        return;
    // Posted, not sent: the game's handler may destroy this tile, whose own
    // event handler is still running here.
    const QPointF local = target->mapFrom(window, inWindow);
    QCoreApplication::postEvent(
        target,
        new QMouseEvent(
            event.type(), local, event.globalPosition(), event.button(), event.buttons(), event.modifiers()));
}

}  // namespace kalvenor
