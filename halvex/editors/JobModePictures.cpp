/*
 * Paints a small picture of a scanner's display for each job mode. An element number picks one
 * fixed layout: the picture size, the labelled lines and an optional key row. jobModePicture draws
 * the casing, the glass, each line's label and field box, a clock pattern or an input cursor per
 * field, and the keys beside the last line. The letter size is the largest with which the widest
 * label and the clock text fit on the glass.
 */
#include "JobModePictures.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <vector>

namespace hvx {

namespace {

enum class Field { Entry, Clock };

struct Line {
    const char* label;
    Field field;
};

struct Display {
    int width;
    int height;
    std::vector<Line> lines;
    bool keys; // up, enter and down keys beside the last line
};

// Elements 0 to 8; at() throws std::out_of_range for any other number.
const Display& display(int element) {
    static const std::vector<Display> displays = {
        {188, 112, {{"Item No.", Field::Entry}, {"Item No.", Field::Entry}, {"Item No.", Field::Entry},
                    {"Item No.", Field::Entry}}, false},
        {307, 89, {{"Time 1", Field::Clock}, {"Barcode 1", Field::Entry}, {"Time 2", Field::Clock},
                   {"Barcode 2", Field::Entry}}, false},
        {191, 113, {{"Time", Field::Clock}, {"Item No.", Field::Entry}, {"Qty", Field::Entry}}, true},
        {307, 90, {{"Time", Field::Clock}, {"Barcode", Field::Entry}, {"Site", Field::Entry}}, false},
        {307, 90, {{"Barcode", Field::Entry}, {"Qty", Field::Entry}, {"Site", Field::Entry}}, false},
        {307, 90, {{"Barcode", Field::Entry}}, false},
        {307, 90, {{"Barcode 1", Field::Entry}, {"Barcode 2", Field::Entry}}, false},
        {307, 90, {{"Time", Field::Clock}, {"Barcode", Field::Entry}}, false},
        {307, 90, {{"Time", Field::Clock}, {"Barcode", Field::Entry}, {"Qty", Field::Entry}}, false},
    };
    return displays.at(static_cast<std::size_t>(element));
}

const QColor Ink(32, 44, 28);
const QColor Screen(190, 208, 160);
const QColor Box(222, 232, 200);

// A key of the scanner's keypad: an up or down arrow, or enter.
enum class Key { Up, Enter, Down };

// A rounded key whose glyph is sized to 28% of the key's height: a filled triangle for the arrows,
// and for enter a bent line ending in a left-pointing head.
void drawKey(QPainter& p, const QRectF& r, Key key) {
    p.setPen(QPen(Ink, 1));
    p.setBrush(Box);
    p.drawRoundedRect(r, 2, 2);
    const QPointF c = r.center();
    const qreal s = r.height() * 0.28;
    p.setBrush(Ink);
    QPainterPath path;
    switch (key) {
    case Key::Up:
        path.moveTo(c.x(), c.y() - s);
        path.lineTo(c.x() + s, c.y() + s);
        path.lineTo(c.x() - s, c.y() + s);
        path.closeSubpath();
        p.drawPath(path);
        break;
    case Key::Down:
        path.moveTo(c.x(), c.y() + s);
        path.lineTo(c.x() + s, c.y() - s);
        path.lineTo(c.x() - s, c.y() - s);
        path.closeSubpath();
        p.drawPath(path);
        break;
    case Key::Enter:
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF{{c.x() + s, c.y() - s}, {c.x() + s, c.y() + s * 0.4}, {c.x() - s, c.y() + s * 0.4}});
        p.setBrush(Ink);
        path.moveTo(c.x() - s * 1.3, c.y() + s * 0.4);
        path.lineTo(c.x() - s * 0.5, c.y() - s * 0.2);
        path.lineTo(c.x() - s * 0.5, c.y() + s);
        path.closeSubpath();
        p.drawPath(path);
        break;
    }
}

} // namespace

QPixmap jobModePicture(int element) {
    const Display& d = display(element);
    QPixmap pm(d.width, d.height);
    pm.fill(QColor(90, 96, 104));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);

    // The display's glass inside the scanner's casing.
    const QRectF glass(4.5, 4.5, d.width - 9, d.height - 9);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(Screen);
    p.drawRoundedRect(glass, 3, 3);

    // At least four rows, so displays with fewer lines keep the same row height and are centred:
    // for a 90-pixel picture the glass is 81 high and each row is (81 − 8) / 4 = 18.25.
    const int rows = std::max<int>(4, static_cast<int>(d.lines.size()));
    const qreal rowHeight = (glass.height() - 8) / rows;
    QFont font(QStringLiteral("Monospace"));
    font.setStyleHint(QFont::TypeWriter);
    const QString clock = QStringLiteral("YY/MM/DD hh:mm");
    // Three square keys of row height, each followed by a 2-pixel gap.
    const qreal keysWidth = d.keys ? 3 * (rowHeight + 2) : 0;
    // The largest letters with which the widest line still fits on the glass.
    qreal labelWidth = 0;
    // Starts at 60% of the row height, kept within 7 to 13, so 18.25 gives 10. When no size fits,
    // the loop ends with 7 set.
    for (int size = std::clamp(static_cast<int>(rowHeight * 0.6), 7, 13); size >= 7; --size) {
        font.setPixelSize(size);
        const QFontMetricsF fm(font);
        labelWidth = 0;
        for (const Line& l : d.lines)
            labelWidth = std::max(labelWidth, fm.horizontalAdvance(QString::fromLatin1(l.label) + ":"));
        if (labelWidth + fm.horizontalAdvance(clock) + 20 <= glass.width()) break;
    }
    p.setFont(font);
    const QFontMetricsF fm(font);

    // The lines stand in the middle of the glass.
    qreal top = glass.top() + 4 + (rows - static_cast<int>(d.lines.size())) * rowHeight / 2;
    for (std::size_t i = 0; i < d.lines.size(); ++i, top += rowHeight) {
        const Line& l = d.lines[i];
        const QRectF row(glass.left() + 5, top, glass.width() - 10, rowHeight);
        p.setPen(Ink);
        p.drawText(QRectF(row.left(), row.top(), labelWidth, row.height()), Qt::AlignVCenter | Qt::AlignLeft,
                   QString::fromLatin1(l.label) + ":");
        const bool last = i + 1 == d.lines.size();
        // Only the last line's box is shortened, to leave room for the keys.
        const qreal right = row.right() - (last ? keysWidth : 0);
        // The box starts 4 pixels after the label column and keeps 1.5 pixels clear above and
        // below.
        const QRectF box(row.left() + labelWidth + 4, row.top() + 1.5, right - row.left() - labelWidth - 4,
                         row.height() - 3);
        p.setPen(QPen(Ink, 0.8));
        p.setBrush(Box);
        p.drawRect(box);
        if (l.field == Field::Clock) {
            p.drawText(box.adjusted(3, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, clock);
        } else {
            // The cursor waiting for the scan or the keys.
            p.setBrush(Ink);
            // A bar one average character wide and 1.5 pixels high, near the box's bottom.
            p.drawRect(QRectF(box.left() + 3, box.bottom() - 3, fm.averageCharWidth(), 1.5));
        }
        if (last && d.keys) {
            const Key keys[] = {Key::Up, Key::Enter, Key::Down};
            for (int k = 0; k < 3; ++k)
                drawKey(p, QRectF(right + 2 + k * (rowHeight + 2), row.top() + 1, rowHeight, rowHeight - 2), keys[k]);
        }
    }
    return pm;
}

} // namespace hvx
