// The tile's own pixels: frame widths and colours per look, the gradient
// column by column, the caption's face, colour and centring; its copy and its
// mouse signals.

#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QSignalSpy>
#include <QtTest>

#include <vector>

#include "platform/qt/widgets/tile_widget.h"

using namespace kalvenor;

// Paints tiles off screen and checks single pixels, then checks a tile's font, defaults, copying
// and mouse signals. Most picture tests go through paintedTile, which sets up a fresh tile, grabs
// it and returns an RGB image; expected colours come from probePalette, kProbeStops or the row
// tables. Each table function runs before the test of the same name, which fetches one row at a
// time by column name, so names and types must agree on both sides. The metatype declarations let
// the tile's own types travel in those tables. Font substitutions are installed once, before any
// tile is built.
Q_DECLARE_METATYPE(kalvenor::BorderStyle)
Q_DECLARE_METATYPE(kalvenor::Colour)
Q_DECLARE_METATYPE(std::vector<QPalette::ColorRole>)

namespace {

// With frames of 1, 2 and 3 pixels this leaves content 48, 46 and 44 wide. The gradient table is
// worked out for those widths, so another size makes its rows wrong.
constexpr int kSize = 50;
// Edges are probed at the middle row and column, clear of the corners, where the top-left and
// bottom-right colours meet.
constexpr int kMiddle = 25;

// Stops far from every frame colour, so that the frame's end shows.
constexpr GradientStops kProbeStops{{0, 0, 0}, {200, 100, 50}, {10, 20, 30}};

// The desktop's 3-D colours, each distinct, so a pixel tells its role.
QPalette probePalette()
{
    // Only the Active group is set, and frameFromOutsideIn looks up its expected colours in that
    // same group.
    QPalette palette;
    palette.setColor(QPalette::Active, QPalette::Light, QColor(250, 240, 230));
    palette.setColor(QPalette::Active, QPalette::Midlight, QColor(220, 210, 200));
    palette.setColor(QPalette::Active, QPalette::Button, QColor(190, 180, 170));
    palette.setColor(QPalette::Active, QPalette::Dark, QColor(120, 110, 100));
    palette.setColor(QPalette::Active, QPalette::Shadow, QColor(60, 50, 40));
    return palette;
}

// The result is opaque, as is what pixel() returns, so the two can be compared directly.
QColor toQColor(Colour c)
{
    return QColor(c.r, c.g, c.b);
}

// grab() renders the tile without showing it. Image coordinates match tile coordinates only at a
// device pixel ratio of 1, which the pixel tests rely on. Every call builds its own tile, so
// nothing carries over from one picture to the next, and two calls that differ in one argument
// show the effect of that argument alone.
QImage paintedTile(BorderStyle style,
                   const QString& caption,
                   const GradientStops& stops,
                   Colour captionColour = kTileCaptionColour)
{
    TileWidget tile(nullptr);
    tile.setCaptionColour(captionColour);
    tile.setPalette(probePalette());
    tile.setCaption(caption);
    tile.setBorder(style);
    tile.setStops(stops);
    tile.resize(kSize, kSize);
    return tile.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// `text` in `family` at the tiles' size and weight, black on white.
QImage captionDrawnIn(const QString& family, const QString& text)
{
    QFont font(family);
    // The same size and weight that captionFaceIsTheSubstitutedSerif expects of a real tile, so
    // the comparison of faces holds for what tiles draw.
    font.setPixelSize(kTileFontPixelSize);
    font.setWeight(QFont::Bold);
    QImage image(160, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, text);
    return image;
}

// The coordinates must lie inside the image; outside it QImage gives a warning and no meaningful
// colour.
QColor pixel(const QImage& image, int x, int y)
{
    return QColor(image.pixel(x, y));
}

}  // namespace

class TileWidgetTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test, so every tile here resolves its font with the
    // substitutions in place.
    void initTestCase() { installTileFontSubstitutions(); }

    void frameFromOutsideIn_data();
    void frameFromOutsideIn();
    void gradientColumns_data();
    void gradientColumns();
    void captionIsBoldInItsColourAndCentred_data();
    void captionIsBoldInItsColourAndCentred();
    void captionFaceIsTheSubstitutedSerif();
    void carriedDigitsDrawAsTheStandIn_data();
    void carriedDigitsDrawAsTheStandIn();
    void freshTileHasTheNormalLook();
    void copyCarriesEveryProperty();
    void mouseReleasesBecomeSignals_data();
    void mouseReleasesBecomeSignals();
    void releaseOffTheTileIsNoClick();
    void moveInsideTheTileIsReported();
};

// Each list holds one role per frame pixel and must be as long as the width, because the test
// indexes both lists up to it. For the hover frame, x = 0 is Midlight and x = 49 is Shadow, while
// the innermost ring, x = 2 and x = 47, is Button on both sides.
void TileWidgetTest::frameFromOutsideIn_data()
{
    QTest::addColumn<BorderStyle>("style");
    QTest::addColumn<int>("width");
    // From the outer edge inwards: along the top and left, along the bottom
    // and right.
    QTest::addColumn<std::vector<QPalette::ColorRole>>("topLeft");
    QTest::addColumn<std::vector<QPalette::ColorRole>>("bottomRight");

    QTest::newRow("normal: 1-pixel sunken edge")
        << BorderStyle::ThinSunken << 1 << std::vector{QPalette::Dark} << std::vector{QPalette::Light};
    QTest::newRow("selected: 2-pixel sunken edge")
        << BorderStyle::Sunken << 2 << std::vector{QPalette::Dark, QPalette::Shadow}
        << std::vector{QPalette::Light, QPalette::Midlight};
    QTest::newRow("hover: 3-pixel raised frame")
        << BorderStyle::RaisedFrame << 3 << std::vector{QPalette::Midlight, QPalette::Light, QPalette::Button}
        << std::vector{QPalette::Shadow, QPalette::Dark, QPalette::Button};
}

void TileWidgetTest::frameFromOutsideIn()
{
    QFETCH(BorderStyle, style);
    QFETCH(int, width);
    QFETCH(std::vector<QPalette::ColorRole>, topLeft);
    QFETCH(std::vector<QPalette::ColorRole>, bottomRight);

    // A failed comparison leaves the test here, before a wrong width is used to place the probes.
    QCOMPARE(frameWidth(style), width);
    const QImage image = paintedTile(style, QString(), kProbeStops);
    const QPalette palette = probePalette();
    // For the selected frame, i = 1 probes x = 1 for Shadow and x = 48 for Midlight.
    for (int i = 0; i < width; ++i) {
        const QColor tl = palette.color(QPalette::Active, topLeft[std::size_t(i)]);
        const QColor br = palette.color(QPalette::Active, bottomRight[std::size_t(i)]);
        QCOMPARE(pixel(image, i, kMiddle), tl);              // left
        QCOMPARE(pixel(image, kMiddle, i), tl);              // top
        QCOMPARE(pixel(image, kSize - 1 - i, kMiddle), br);  // right
        QCOMPARE(pixel(image, kMiddle, kSize - 1 - i), br);  // bottom
    }
    // Just inside the frame the gradient begins and ends: the left stop in the first
    // column, and in the last column a colour near the right stop but no frame colour.
    QCOMPARE(pixel(image, width, kMiddle), toQColor(kProbeStops.left));
    // The second content row, close to the corner: the frame must not reach further in there than
    // it does at the middle.
    QCOMPARE(pixel(image, width, 1 + width), toQColor(kProbeStops.left));
    // Not compared with the right stop, since the gradient ends just short of it: at 48 wide the
    // last column is (18, 24, 31), not (10, 20, 30).
    const QColor lastColumn = pixel(image, kSize - 1 - width, kMiddle);
    QCOMPARE(pixel(image, kSize - 1 - width, kSize - 2 - width), lastColumn);
    for (QPalette::ColorRole role :
         {QPalette::Light, QPalette::Midlight, QPalette::Button, QPalette::Dark, QPalette::Shadow})
        QVERIFY(lastColumn != palette.color(QPalette::Active, role));
}

// In each half the colour is the starting stop plus the difference to the next stop times the
// column's share of the half, with that step cut toward zero for each channel. Column 23 of 48
// gives 200 * 23 / 24 = 191.67, so red is 191.
void TileWidgetTest::gradientColumns_data()
{
    QTest::addColumn<BorderStyle>("style");
    QTest::addColumn<int>("column");  // inside the content area
    QTest::addColumn<Colour>("expected");

    // Content 48 wide: halves of 24. left (0,0,0), middle (200,100,50), right (10,20,30).
    QTest::newRow("48: first column is the left stop") << BorderStyle::ThinSunken << 0 << Colour{0, 0, 0};
    QTest::newRow("48: a quarter in, halfway to the middle stop")
        << BorderStyle::ThinSunken << 12 << Colour{100, 50, 25};
    QTest::newRow("48: last column of the left half") << BorderStyle::ThinSunken << 23 << Colour{191, 95, 47};
    QTest::newRow("48: right half starts at the middle stop")
        << BorderStyle::ThinSunken << 24 << Colour{200, 100, 50};
    QTest::newRow("48: halfway down to the right stop")
        << BorderStyle::ThinSunken << 36 << Colour{105, 60, 40};
    // 200 - 182.08, 100 - 76.67, 50 - 19.17: each step truncated toward zero.
    QTest::newRow("48: last column stops short of the right stop")
        << BorderStyle::ThinSunken << 47 << Colour{18, 24, 31};

    // Content 46 wide: halves of 23.
    QTest::newRow("46: first column is the left stop") << BorderStyle::Sunken << 0 << Colour{0, 0, 0};
    // 200 * 22 / 23 = 191.30 is cut to the same 191 as in the 48-wide case.
    QTest::newRow("46: last column of the left half") << BorderStyle::Sunken << 22 << Colour{191, 95, 47};
    QTest::newRow("46: right half starts at the middle stop")
        << BorderStyle::Sunken << 23 << Colour{200, 100, 50};
    // Red falls by 190 * 11 / 23 = 90.87, cut to 90, which leaves 110. Rounding the step, or
    // cutting the finished sum of 109.13, would give 109.
    QTest::newRow("46: eleven of 23 down to the right stop")
        << BorderStyle::Sunken << 34 << Colour{110, 62, 41};
    QTest::newRow("46: last column") << BorderStyle::Sunken << 45 << Colour{19, 24, 31};

    // Content 44 wide: halves of 22.
    QTest::newRow("44: halfway to the middle stop") << BorderStyle::RaisedFrame << 11 << Colour{100, 50, 25};
    // 200 * 21 / 22 = 190.91, so rounding to nearest would show here as 191.
    QTest::newRow("44: last column of the left half")
        << BorderStyle::RaisedFrame << 21 << Colour{190, 95, 47};
    QTest::newRow("44: right half starts at the middle stop")
        << BorderStyle::RaisedFrame << 22 << Colour{200, 100, 50};
    QTest::newRow("44: last column") << BorderStyle::RaisedFrame << 43 << Colour{19, 24, 31};
}

void TileWidgetTest::gradientColumns()
{
    QFETCH(BorderStyle, style);
    QFETCH(int, column);
    QFETCH(Colour, expected);

    const QImage image = paintedTile(style, QString(), kProbeStops);
    const int inset = frameWidth(style);
    // Table columns count from the content's left edge. In the hover frame column 43 is x = 46,
    // the last one before the frame's right side at 47 to 49.
    const int x = inset + column;
    // The same colour from the content's top row to its bottom row.
    for (int y = inset; y < kSize - inset; ++y)
        QCOMPARE(pixel(image, x, y), toQColor(expected));
}

// The rows pair all three frame widths with captions of two and three digits, as the centring has
// to hold for each.
void TileWidgetTest::captionIsBoldInItsColourAndCentred_data()
{
    QTest::addColumn<BorderStyle>("style");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<Colour>("colour");
    const Colour magenta{255, 0, 255};
    QTest::newRow("normal, 01") << BorderStyle::ThinSunken << QStringLiteral("01") << magenta;
    QTest::newRow("selected, 88") << BorderStyle::Sunken << QStringLiteral("88") << magenta;
    QTest::newRow("hover, 100") << BorderStyle::RaisedFrame << QStringLiteral("100") << magenta;
    // Tile 100 at rest: the game dims its caption.
    QTest::newRow("resting 100") << BorderStyle::ThinSunken << QStringLiteral("100") << Colour{215, 175, 215};
}

// Finds the caption by painting the tile twice, with and without text, and taking the pixels that
// differ. Both pictures need the same style and stops, or the gradient and frame would count as
// caption.
void TileWidgetTest::captionIsBoldInItsColourAndCentred()
{
    QFETCH(BorderStyle, style);
    QFETCH(QString, caption);
    QFETCH(Colour, colour);

    const GradientStops normal{{255, 255, 0}, {255, 255, 255}, {255, 255, 0}};
    const QImage image = paintedTile(style, caption, normal, colour);
    const QImage blank = paintedTile(style, QString(), normal, colour);
    const QColor ink = toQColor(colour);

    // The bounds start inside out, so the first differing pixel sets all four. If no text was
    // drawn, solid stays 0 and the check after the loops fails before the bounds are used.
    int left = kSize, right = -1, top = kSize, bottom = -1, solid = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            if (image.pixel(x, y) == blank.pixel(x, y))
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            // Smoothed glyph edges blend with the gradient, so only fully covered pixels match the
            // ink exactly.
            if (pixel(image, x, y) == ink)
                ++solid;
        }
    }
    QVERIFY2(solid > 20, "bold strokes show solid caption colour");
    // Centred in the content area (which is centred in the tile) within the
    // rounding of glyph metrics.
    QVERIFY2(std::abs(left - (kSize - 1 - right)) <= 3,
             qPrintable(QString("left %1 right %2").arg(left).arg(right)));
    // Wider than the sideways limit: digits have no descenders, so text centred by its line height
    // need not have its ink centred. With top 18 and bottom 30 the margins are 18 and 19, a
    // difference of 1.
    QVERIFY2(std::abs(top - (kSize - 1 - bottom)) <= 5,
             qPrintable(QString("top %1 bottom %2").arg(top).arg(bottom)));
    // Only the glyphs changed: nothing was filled behind them, so the gaps
    // between the strokes keep the gradient.
    int unchangedInside = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (image.pixel(x, y) == blank.pixel(x, y))
                ++unchangedInside;
    // For a 20 by 12 box, more than 60 of its 240 pixels must be untouched; a filled background
    // would leave hardly any.
    QVERIFY(unchangedInside > (right - left + 1) * (bottom - top + 1) / 4);
}

void TileWidgetTest::captionFaceIsTheSubstitutedSerif()
{
    TileWidget tile(nullptr);
    QCOMPARE(tile.font().family(), QString::fromUtf8(kTileFontFamily));
    QCOMPARE(tile.font().pixelSize(), kTileFontPixelSize);
    QCOMPARE(tile.font().weight(), QFont::Bold);
    const QString carried = carriedTileDigitsFamily();
    QCOMPARE(QFontInfo(tile.font()).family(),
             carried.isEmpty() ? QString::fromUtf8(kTileFontStandIn) : carried);
}

// The carried digits are the stand-in's own: every caption draws to the same
// pixels in both.
void TileWidgetTest::carriedDigitsDrawAsTheStandIn_data()
{
    QTest::addColumn<QString>("caption");
    QTest::newRow("01") << QStringLiteral("01");
    QTest::newRow("47") << QStringLiteral("47");
    QTest::newRow("88") << QStringLiteral("88");
    QTest::newRow("100") << QStringLiteral("100");
    QTest::newRow("all ten") << QStringLiteral("0123456789");
}

void TileWidgetTest::carriedDigitsDrawAsTheStandIn()
{
    QFETCH(QString, caption);
    const QString carried = carriedTileDigitsFamily();
    // A skip ends only the current row and is not counted as a failure.
    if (carried.isEmpty())
        QSKIP("this build carries no tile digits");
    if (!QFontDatabase::hasFamily(QString::fromUtf8(kTileFontStandIn)))
        QSKIP("the stand-in face is not installed");
    const QImage fromCarried = captionDrawnIn(carried, caption);
    const QImage fromStandIn = captionDrawnIn(QString::fromUtf8(kTileFontStandIn), caption);
    QImage blank(fromCarried.size(), fromCarried.format());
    blank.fill(Qt::white);
    // Two empty pictures would also be equal, so the text must first be shown to have left some
    // ink.
    QVERIFY(fromCarried != blank);
    QCOMPARE(fromCarried, fromStandIn);
}

void TileWidgetTest::freshTileHasTheNormalLook()
{
    TileWidget tile(nullptr);
    QCOMPARE(tile.caption(), QStringLiteral("99"));
    QCOMPARE(tile.border(), BorderStyle::ThinSunken);
    QCOMPARE(tile.stops(), (GradientStops{{255, 255, 0}, {255, 255, 255}, {255, 255, 0}}));
    QCOMPARE(tile.captionColour(), (Colour{255, 0, 255}));
    QCOMPARE(tile.geometry(), QRect(200, 120, 50, 50));
    // The 50-pixel tile less the 1-pixel frame on each side.
    QCOMPARE(tile.contentRect(), QRect(1, 1, 48, 48));
}

// Every value set here differs from what freshTileHasTheNormalLook expects, so a property left out
// of the copy shows up as its default. Both tiles are children of the window, which deletes them.
void TileWidgetTest::copyCarriesEveryProperty()
{
    QWidget window;
    auto* original = new TileWidget(&window);
    original->setCaption(QStringLiteral("37"));
    original->setBorder(BorderStyle::Sunken);
    original->setStops(kProbeStops);
    original->setCaptionColour({1, 2, 3});
    original->setGeometry(150, 100, 50, 50);
    original->setEnabled(false);
    original->hide();

    TileWidget* copy = original->copyTo(&window);
    QCOMPARE(copy->parentWidget(), &window);
    QCOMPARE(copy->caption(), QStringLiteral("37"));
    QCOMPARE(copy->border(), BorderStyle::Sunken);
    QCOMPARE(copy->stops(), kProbeStops);
    QCOMPARE(copy->captionColour(), (Colour{1, 2, 3}));
    QCOMPARE(copy->geometry(), QRect(150, 100, 50, 50));
    QVERIFY(!copy->isEnabled());
    // The window is never shown, so isVisible() would be false even for a tile that was not
    // hidden; isVisibleTo() tells the tile's own state.
    QVERIFY(!copy->isVisibleTo(&window));
    // The test never turns tracking on itself, and without it the copy would receive moves only
    // while a button is held.
    QVERIFY(copy->hasMouseTracking());

    // A change to the copy is its own.
    copy->setCaption(QStringLiteral("38"));
    QCOMPARE(original->caption(), QStringLiteral("37"));
}

void TileWidgetTest::mouseReleasesBecomeSignals_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<int>("lefts");
    QTest::addColumn<int>("rights");
    QTest::newRow("left") << Qt::LeftButton << 1 << 0;
    QTest::newRow("right") << Qt::RightButton << 0 << 1;
    QTest::newRow("middle") << Qt::MiddleButton << 0 << 0;
}

// mouseClick sends a press and a release. Both spies are checked on every row, so a button that
// also raised the other signal would be caught.
void TileWidgetTest::mouseReleasesBecomeSignals()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(int, lefts);
    QFETCH(int, rights);

    TileWidget tile(nullptr);
    QSignalSpy left(&tile, &TileWidget::leftReleased);
    QSignalSpy right(&tile, &TileWidget::rightReleased);
    QTest::mouseClick(&tile, button, {}, QPoint(25, 25));
    QCOMPARE(left.count(), lefts);
    QCOMPARE(right.count(), rights);
}

void TileWidgetTest::releaseOffTheTileIsNoClick()
{
    TileWidget tile(nullptr);
    QSignalSpy left(&tile, &TileWidget::leftReleased);
    QTest::mousePress(&tile, Qt::LeftButton, {}, QPoint(25, 25));
    // x = 75 is beyond the 50-pixel tile. The event still goes to the tile, as it does for a real
    // drag, because the widget that took the press keeps the mouse until the release.
    QTest::mouseRelease(&tile, Qt::LeftButton, {}, QPoint(75, 25));
    QCOMPARE(left.count(), 0);
}

void TileWidgetTest::moveInsideTheTileIsReported()
{
    // Moves reach a shown tile without any button held (mouse tracking).
    TileWidget tile(nullptr);
    tile.show();
    // show() only asks for the window; moves sent before it is exposed could be lost.
    QVERIFY(QTest::qWaitForWindowExposed(&tile));
    QSignalSpy moved(&tile, &TileWidget::mouseMoved);
    QTest::mouseMove(&tile, QPoint(10, 10));
    QTest::mouseMove(&tile, QPoint(30, 20));
    // Moves can be merged on the way, so only a lower limit is checked, not one signal for each
    // move.
    QVERIFY(moved.count() >= 1);
}

// Supplies main() with the application object that widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TileWidgetTest)
#include "tile_widget_test.moc"
