// The yardstick of the start-up benchmark: a plain Qt Widgets window holding
// one hundred labels in a 10 x 10 grid, about the size of the game's board.

#include <QApplication>
#include <QLabel>
#include <QString>
#include <QWidget>

#include "bench/mapped_report.h"

namespace {

constexpr int kGridSide = 10;
constexpr int kCellSize = 50;
constexpr int kWindowWidth = 564;
constexpr int kWindowHeight = 500;

void addLabels(QWidget& window)
{
    for (int i = 0; i < kGridSide * kGridSide; ++i) {
        auto* label = new QLabel(QString::number(i + 1), &window);
        label->setAlignment(Qt::AlignCenter);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setGeometry((i % kGridSide) * kCellSize, (i / kGridSide) * kCellSize, kCellSize, kCellSize);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    kalvenor::bench::reportMappedIfAsked();

    QWidget window;
    window.setWindowTitle(QStringLiteral("minimal window"));
    window.setFixedSize(kWindowWidth, kWindowHeight);
    addLabels(window);
    window.show();
    return app.exec();
}
