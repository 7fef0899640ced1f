/*
 * Builds the menu's icons: the File commands take the current style's standard icons, while the
 * barcode, parameter, job, transmit and upload entries and the program icon are painted at run
 * time. painted() prepares a transparent 32-pixel pixmap and an antialiasing painter and hands it
 * to one drawing function; the program icon reuses the barcode drawing.
 */
#include "MenuIcons.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>
#include <functional>

namespace hvx {

namespace {

// Side length in pixels of every painted icon; the drawings' coordinates assume this 32 by 32 box.
constexpr int Side = 32;

QIcon painted(const std::function<void(QPainter&)>& draw) {
    QPixmap pm(Side, Side);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return QIcon(pm);
}

void drawBars(QPainter& p) {
    // A barcode on a white label: bars at the even places, gaps between.
    p.setPen(QPen(Qt::darkGray, 1));
    p.setBrush(Qt::white);
    // Half-pixel offsets put the 1-pixel outline on pixel centres, so antialiasing keeps it sharp.
    p.drawRoundedRect(QRectF(2.5, 6.5, 27, 19), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // Twelve widths alternating bar and gap; x advances by each, so the first bar spans 5 to 7, a
    // 1-pixel gap follows and the next bar sits at 8. They sum to 19, ending at x = 24 inside the
    // label.
    const int widths[] = {2, 1, 1, 3, 1, 2, 1, 1, 2, 1, 3, 1};
    qreal x = 5;
    for (int i = 0; i < 12; ++i) {
        if (i % 2 == 0) p.drawRect(QRectF(x, 9, widths[i], 14));
        x += widths[i];
    }
}

void drawSliders(QPainter& p) {
    // Three sliders: general parameters such as the buzzer's pitch and duration.
    p.setPen(QPen(QColor(70, 70, 70), 2));
    // Tracks at y = 8, 16 and 24, one every 8 pixels.
    for (int i = 0; i < 3; ++i) p.drawLine(QPointF(5, 8 + 8 * i), QPointF(27, 8 + 8 * i));
    p.setPen(QPen(QColor(30, 60, 140), 1));
    p.setBrush(QColor(80, 130, 220));
    const qreal knobs[] = {11, 21, 15};
    // Each knob is 6 by 8, centred on its x from knobs and on its track's y.
    for (int i = 0; i < 3; ++i) p.drawRoundedRect(QRectF(knobs[i] - 3, 8 + 8 * i - 4, 6, 8), 1.5, 1.5);
}

void drawJob(QPainter& p) {
    // A clipboard with a checklist.
    p.setPen(QPen(QColor(110, 80, 40), 1));
    p.setBrush(QColor(200, 160, 100));
    p.drawRoundedRect(QRectF(6.5, 4.5, 19, 25), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8.5, 7.5, 15, 20));
    p.setBrush(QColor(150, 150, 150));
    p.drawRect(QRectF(12.5, 2.5, 7, 4));
    p.setPen(QPen(QColor(0, 130, 0), 1.5));
    for (int i = 0; i < 3; ++i) {
        // Rows 5 pixels apart from y = 12; each check is two strokes, down to the right then up,
        // with a grey line beside it.
        const qreal y = 12 + 5 * i;
        p.drawLine(QPointF(10, y), QPointF(11.5, y + 1.5));
        p.drawLine(QPointF(11.5, y + 1.5), QPointF(14, y - 1.5));
    }
    p.setPen(QPen(Qt::gray, 1));
    for (int i = 0; i < 3; ++i) p.drawLine(QPointF(15.5, 12 + 5 * i), QPointF(21.5, 12 + 5 * i));
}

void drawArrowIntoScanner(QPainter& p, bool towardsScanner) {
    // A scanner's head and an arrow to it (transmit) or from it (upload).
    QPainterPath scanner;
    scanner.moveTo(18, 4);
    scanner.lineTo(29, 4);
    scanner.lineTo(29, 14);
    scanner.lineTo(25, 16);
    scanner.lineTo(25, 28);
    scanner.lineTo(20, 28);
    scanner.lineTo(20, 14);
    scanner.lineTo(18, 12);
    scanner.closeSubpath();
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(QColor(90, 90, 100));
    p.drawPath(scanner);
    p.setBrush(QColor(220, 40, 40));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(18.5, 6, 2, 5));
    // Drawn pointing right, mirrored to point left.
    const QPointF right[] = {{2, 13}, {9, 13}, {9, 8}, {16, 16}, {9, 24}, {9, 19}, {2, 19}};
    QPolygonF shape;
    // Mirroring about x = 9 maps the tip at 16 to 2 and the tail at 2 to 16, so the left-pointing
    // arrow fills the same span.
    for (const QPointF& pt : right) shape << (towardsScanner ? pt : QPointF(18 - pt.x(), pt.y()));
    QPainterPath arrow;
    arrow.addPolygon(shape);
    arrow.closeSubpath();
    p.setBrush(towardsScanner ? QColor(40, 150, 40) : QColor(40, 90, 200));
    p.drawPath(arrow);
}

} // namespace

QIcon menuIcon(MenuPicture picture) {
    QStyle* style = QApplication::style();
    switch (picture) {
    case MenuPicture::Default: return style->standardIcon(QStyle::SP_BrowserReload);
    case MenuPicture::Open: return style->standardIcon(QStyle::SP_DialogOpenButton);
    case MenuPicture::Save: return style->standardIcon(QStyle::SP_DialogSaveButton);
    case MenuPicture::Exit: return style->standardIcon(QStyle::SP_DialogCloseButton);
    case MenuPicture::Barcode: return painted(drawBars);
    case MenuPicture::GeneralParameter: return painted(drawSliders);
    case MenuPicture::JobMode: return painted(drawJob);
    case MenuPicture::Transmit: return painted([](QPainter& p) { drawArrowIntoScanner(p, true); });
    case MenuPicture::Upload: return painted([](QPainter& p) { drawArrowIntoScanner(p, false); });
    }
    // A picture no case handles gets an empty icon.
    return {};
}

QIcon programIcon() { return painted(drawBars); }

} // namespace hvx
