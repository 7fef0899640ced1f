/*
 * Shows a modal grid of the 128 ASCII codes and hands the picked one back through the shared
 * application state. Form_Load fills the header row and column and names each body cell with
 * CharCodeName. A mouse press or a cell activation ends in pick, which stores the cell's text and
 * hexadecimal code and unloads the chart. Form_Activate clears both values once per showing, so
 * closing without a pick leaves them empty.
 */
#include "sfrmASC.h"

#include "Application.h"
#include "CharNames.h"
#include "FlexGrid.h"
#include "Twips.h"

namespace hvx {

namespace {

constexpr int GridWidth = 4960;  // twips
constexpr int ColWidth = 550;    // twips
constexpr int RowHeight = 240;   // twips
constexpr int GridMargin = 105;  // twips
constexpr int PickLeft = 570;    // twips: right of the header column
constexpr int PickTop = 255;     // twips: below the header row

// The code that a body cell stands for.
int codeOf(int row, int col) { return (col - 1) * 16 + (row - 1); }

} // namespace

sfrmASC::sfrmASC(QWidget* parent) : Form(QStringLiteral("sfrmASC"), parent) {
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setWindowTitle(QStringLiteral("RS-232 Interface   ASCII Table"));

    MSHFlexGrid1 = new FlexGrid(Rows, Cols, 1, 1, this);
    MSHFlexGrid1->setObjectName(QStringLiteral("MSHFlexGrid1"));
    MSHFlexGrid1->setCursor(Qt::PointingHandCursor);
    MSHFlexGrid1->setRowHeight(tw(RowHeight));
    connect(MSHFlexGrid1, &FlexGrid::MouseDown, this, [this](Qt::MouseButton button, const QPoint& pos) {
        MSHFlexGrid1_MouseDown(button, toTwips(pos.x()), toTwips(pos.y()));
    });
    connect(MSHFlexGrid1, &FlexGrid::cellActivated, this, &sfrmASC::pick);
}

void sfrmASC::Form_Load() {
    for (int c = 0; c < Cols; ++c) {
        MSHFlexGrid1->setColWidth(c, tw(ColWidth));
        for (int r = 0; r < Rows; ++r) {
            QString text;
            // Row 0 carries the high digits 0 to 7; column 0 carries the low digits 0 to 9, then A
            // to F for rows 11 to 16.
            if (r == 0 && c == 0) text = QStringLiteral("L \\ H");
            else if (r == 0) text = QStringLiteral(" %1").arg(c - 1);
            else if (c == 0) text = r <= 10 ? QStringLiteral(" %1").arg(r - 1) : QString(QChar(u'A' + (r - 11)));
            else text = CharCodeName(QString::number(codeOf(r, c)));
            // Column c holds the high digit c-1 and row r the low digit r-1, so row 2, column 5 is
            // code 4*16+1 = 65, named by CharCodeName.
            MSHFlexGrid1->setTextMatrix(r, c, text);
        }
    }
    const QSize grid(tw(GridWidth), MSHFlexGrid1->sizeHint().height());
    MSHFlexGrid1->setGeometry(QRect(QPoint(tw(GridMargin), tw(GridMargin)), grid));
    setFixedSize(tw(GridWidth + 220), grid.height() + 2 * tw(GridMargin));
}

void sfrmASC::Form_Activate() {
    app().state.PickedCharCode.clear();
    app().state.PickedCharText.clear();
}

void sfrmASC::MSHFlexGrid1_MouseDown(Qt::MouseButton, int x, int y) {
    if (x < PickLeft || y < PickTop) return;
    // Whatever the button, the cell under the pointer is the one picked.
    int row = 0;
    int col = 0;
    // x and y arrive in twips, so they go back through tw before cellAt looks the cell up.
    if (!MSHFlexGrid1->cellAt(QPoint(tw(x), tw(y)), row, col)) return;
    pick(row, col);
}

void sfrmASC::pick(int row, int col) {
    // Keyboard activation can reach a header cell too, so only body cells are handed over.
    if (!MSHFlexGrid1->isBodyCell(row, col)) return;
    app().state.PickedCharText = MSHFlexGrid1->textMatrix(row, col);
    // The code goes out in upper-case hexadecimal without padding: 65 becomes "41", and 10 becomes
    // "A".
    app().state.PickedCharCode = QString::number(codeOf(row, col), 16).toUpper();
    unloadForm();
}

void sfrmASC::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    // The chart is modal and lives for one showing: it becomes the active window once.
    if (!m_activated) {
        m_activated = true;
        Form_Activate();
        MSHFlexGrid1->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace hvx
