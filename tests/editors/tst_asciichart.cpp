/*
 * Tests the modal ASCII chart form, whose 17 by 9 grid shows character names under hex digit
 * headers, along with its window layout and every way of picking a cell: mouse, keyboard and an
 * assistive press. showChart sets both picked-character state variables to "stale", hooks the
 * callback through whenChartOpens so it runs while exec blocks, and then reads the variables once
 * the chart has closed. The ChartRun fields the tests check are what was seen while the chart was
 * open. Each test builds its own TestApp and registers the editor forms before it fetches the
 * chart.
 */
#include "ChartDriver.h"
#include "EditorForms.h"
#include "TestApp.h"
#include "Twips.h"

#include <QAccessible>
#include <QTest>

using namespace hvx;
using namespace hvx::test;

namespace {

// Opens the chart as the preamble and postamble page does, runs `act` on it while it is open
// and returns what it handed over.
struct Result {
    // Filled through whenChartOpens; the tests read shown, textWhileOpen, codeWhileOpen and
    // stillOpenAfterActions from it.
    ChartRun run;
    QString text;
    QString code;
};

Result showChart(std::function<void(sfrmASC*)> act) {
    Result r;
    QObject scope;
    whenChartOpens(&scope, r.run, std::move(act));
    // Whatever the variables held, the chart leaves its own result in them.
    app().state.PickedCharText = QStringLiteral("stale");
    app().state.PickedCharCode = QStringLiteral("stale");
    auto* chart = app().forms.get<sfrmASC>(QStringLiteral("sfrmASC"));
    // If the chart is not registered, the Result stays default, so a caller's check of run.shown
    // fails instead of crashing here.
    if (!chart) return r;
    // exec blocks until the chart closes, and the callback handed to whenChartOpens runs inside
    // this call.
    chart->exec();
    r.text = app().state.PickedCharText;
    r.code = app().state.PickedCharCode;
    return r;
}

// Accessible children are counted row-major across the whole grid. With the 9 columns that
// windowAndGrid expects, row 7, column 3 is child 66.
QAccessibleInterface* cellInterface(sfrmASC* chart, int row, int col) {
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(chart->MSHFlexGrid1);
    // Yields null when the grid exposes no accessible interface, and the callers' QVERIFY then
    // fails.
    return grid ? grid->child(row * sfrmASC::Cols + col) : nullptr;
}

} // namespace

class TestAsciiChart : public QObject {
    Q_OBJECT
private slots:
    // Row 0 holds the high hex digit and column 0 the low one. Cell (row, col) holds character
    // (col - 1) * 16 + (row - 1). For example, row 13, column 6 gives 5 * 16 + 12 = 0x5C, the
    // backslash. The labels 0 to 9 carry a leading space and A to F do not.
    void textsAtCornersAndEdges_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("text");
        QTest::newRow("corner") << 0 << 0 << "L \\ H";
        QTest::newRow("high digit 0") << 0 << 1 << " 0";
        QTest::newRow("high digit 7") << 0 << 8 << " 7";
        QTest::newRow("low digit 0") << 1 << 0 << " 0";
        QTest::newRow("low digit 9") << 10 << 0 << " 9";
        QTest::newRow("low digit A") << 11 << 0 << "A";
        QTest::newRow("low digit F") << 16 << 0 << "F";
        QTest::newRow("0x00") << 1 << 1 << "NUL";
        QTest::newRow("0x0D") << 14 << 1 << "CR";
        QTest::newRow("0x0F") << 16 << 1 << "SI";
        QTest::newRow("0x10") << 1 << 2 << "DLE";
        QTest::newRow("0x1A") << 11 << 2 << "SUB";
        QTest::newRow("0x1F") << 16 << 2 << "US";
        QTest::newRow("0x20") << 1 << 3 << "SP";
        QTest::newRow("0x21") << 2 << 3 << "!";
        QTest::newRow("0x26") << 7 << 3 << "&";
        QTest::newRow("0x2F") << 16 << 3 << "/";
        QTest::newRow("0x30") << 1 << 4 << "0";
        QTest::newRow("0x41") << 2 << 5 << "A";
        QTest::newRow("0x5C") << 13 << 6 << "\\";
        QTest::newRow("0x60") << 1 << 7 << "`";
        QTest::newRow("0x70") << 1 << 8 << "p";
        QTest::newRow("0x7E") << 15 << 8 << "~";
        QTest::newRow("0x7F") << 16 << 8 << "DEL";
    }
    void textsAtCornersAndEdges() {
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(QString, text);
        TestApp t;
        registerEditorForms(t.app().forms);
        auto* chart = t.app().forms.get<sfrmASC>(QStringLiteral("sfrmASC"));
        QVERIFY(chart);
        // The comparison is exact, so the leading space on digit labels must match.
        QCOMPARE(chart->MSHFlexGrid1->textMatrix(row, col), text);
        // Assistive tools read the same text.
        QAccessibleInterface* cell = cellInterface(chart, row, col);
        QVERIFY(cell);
        QCOMPARE(cell->text(QAccessible::Name), text);
        chart->unloadForm();
    }

    void windowAndGrid() {
        TestApp t;
        registerEditorForms(t.app().forms);
        auto* chart = t.app().forms.get<sfrmASC>(QStringLiteral("sfrmASC"));
        QVERIFY(chart);
        // The title has three spaces between its two parts.
        QCOMPARE(chart->windowTitle(), QStringLiteral("RS-232 Interface   ASCII Table"));
        QVERIFY(chart->isModal());
        const Qt::WindowFlags flags = chart->windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(chart->MSHFlexGrid1->rows(), 17);
        QCOMPARE(chart->MSHFlexGrid1->cols(), 9);
        // Sizes are written in twips through tw. The window is 220 twips wider than the grid, and
        // nine 550-twip columns (4950) just fit the 4960-twip grid.
        QCOMPARE(chart->MSHFlexGrid1->width(), tw(4960));
        QCOMPARE(chart->width(), tw(4960 + 220));
        for (int c = 0; c < 9; ++c) QCOMPARE(chart->MSHFlexGrid1->colWidth(c), tw(550));
        // Every row fits in the grid.
        QVERIFY(chart->MSHFlexGrid1->rect().contains(chart->MSHFlexGrid1->cellRect(16, 8)));
        chart->unloadForm();
    }

    // A right or middle button picks the cell under the pointer, as the left one does, not
    // the cell that was current before.
    void pickByMouse_data() {
        // Codes are upper-case hex with no leading zero, so NUL gives "0" and US gives "1F".
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("code");
        const QList<QPair<const char*, Qt::MouseButton>> buttons{
            {"left", Qt::LeftButton}, {"right", Qt::RightButton}, {"middle", Qt::MiddleButton}};
        for (const auto& [name, button] : buttons) {
            QTest::addRow("%s A", name) << int(button) << 2 << 5 << "A" << "41";
            QTest::addRow("%s NUL", name) << int(button) << 1 << 1 << "NUL" << "0";
            QTest::addRow("%s SP", name) << int(button) << 1 << 3 << "SP" << "20";
            QTest::addRow("%s DEL", name) << int(button) << 16 << 8 << "DEL" << "7F";
            QTest::addRow("%s &", name) << int(button) << 7 << 3 << "&" << "26";
            QTest::addRow("%s US", name) << int(button) << 16 << 2 << "US" << "1F";
            QTest::addRow("%s p", name) << int(button) << 1 << 8 << "p" << "70";
        }
    }
    void pickByMouse() {
        QFETCH(int, button);
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(QString, text);
        QFETCH(QString, code);
        TestApp t;
        registerEditorForms(t.app().forms);
        const Result r = showChart([&](sfrmASC* chart) {
            // Another cell is current first.
            chart->MSHFlexGrid1->setCurrentCell(row == 9 ? 10 : 9, col == 4 ? 5 : 4);
            pressCell(chart, Qt::MouseButton(button), row, col);
        });
        QVERIFY(r.run.shown);
        // These are empty rather than "stale", so the chart clears both variables when it opens
        // and before any pick.
        QCOMPARE(r.run.textWhileOpen, QString());
        QCOMPARE(r.run.codeWhileOpen, QString());
        // A pick closes the chart during the callback itself.
        QVERIFY(!r.run.stillOpenAfterActions);
        QCOMPARE(r.text, text);
        QCOMPARE(r.code, code);
        // Closing by a pick also unloads the form.
        QVERIFY(!t.app().forms.isLoaded(QStringLiteral("sfrmASC")));
    }

    // Right of the header column and below the header row, in twips from the grid's corner.
    // A coordinate of -1 stands for the middle of the row or column named beside it.
    void pickOnlyOutsideTheHeaders_data() {
        // Positions are in twips from the grid's top-left corner. Column 0 and row 0 are the
        // header column and header row.
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("code");
        // An empty text means no pick: the chart stays open and both variables remain empty.
        QTest::newRow("corner cell") << -1 << 0 << -1 << 0 << "" << "";
        QTest::newRow("high digit label") << -1 << 4 << -1 << 0 << "" << "";
        QTest::newRow("low digit label") << -1 << 0 << -1 << 5 << "" << "";
        QTest::newRow("x just left of 570") << 555 << 0 << -1 << 2 << "" << "";
        // 570 twips is the first x taken as body column 1. With the middle of row 2, that is
        // character 0x01, SOH.
        QTest::newRow("x at 570") << 570 << 0 << -1 << 2 << "SOH" << "1";
        QTest::newRow("y just above 255") << -1 << 2 << 240 << 0 << "" << "";
        // At y = 255 the press lands in row 1. With the middle of column 2, that is character
        // 0x10, DLE.
        QTest::newRow("y at 255") << -1 << 2 << 255 << 0 << "DLE" << "10";
    }
    void pickOnlyOutsideTheHeaders() {
        QFETCH(int, x);
        QFETCH(int, col);
        QFETCH(int, y);
        QFETCH(int, row);
        QFETCH(QString, text);
        QFETCH(QString, code);
        TestApp t;
        registerEditorForms(t.app().forms);
        // Each row is checked with both the left and the right button, and each press gets a fresh
        // showing of the chart.
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
            const Result r = showChart([&](sfrmASC* chart) {
                const QPoint middle = chart->MSHFlexGrid1->cellRect(row, col).center();
                const QPoint pos(x < 0 ? middle.x() : tw(x), y < 0 ? middle.y() : tw(y));
                QTest::mousePress(chart->MSHFlexGrid1, button, {}, pos);
            });
            QVERIFY(r.run.shown);
            // The chart should still be open after the press exactly when the row expects no pick.
            QCOMPARE(r.run.stillOpenAfterActions, text.isEmpty());
            QCOMPARE(r.text, text);
            QCOMPARE(r.code, code);
        }
    }

    void pickByKeyboard_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("code");
        // Keys start from the current cell (1, 1), NUL. Right 4 and down 1 reach (2, 5), "A".
        // Right 2 and down 6 reach (7, 3), "&". Return, Enter and Space all pick.
        const int R = Qt::Key_Right, L = Qt::Key_Left, U = Qt::Key_Up, D = Qt::Key_Down;
        QTest::newRow("Enter on the first cell") << QList<int>{Qt::Key_Return} << "NUL" << "0";
        QTest::newRow("right 4, down 1, Enter") << QList<int>{R, R, R, R, D, Qt::Key_Enter} << "A" << "41";
        QTest::newRow("right 2, down 6, Space") << QList<int>{R, R, D, D, D, D, D, D, Qt::Key_Space} << "&" << "26";
        QTest::newRow("left and up stop at the first cell") << QList<int>{L, U, L, U, Qt::Key_Space} << "NUL" << "0";
        QList<int> toLast;
        // Twenty pairs are more than the 15 downs and 7 rights from (1, 1) to (16, 8), so movement
        // clamps at DEL.
        for (int i = 0; i < 20; ++i) toLast << D << R;
        toLast << Qt::Key_Return;
        QTest::newRow("down and right stop at the last cell") << toLast << "DEL" << "7F";
        // Down twice reaches row 3 and right reaches column 2. Up returns to row 2, and the two
        // lefts stop at column 1 rather than entering the header, which gives 0x01, SOH.
        QTest::newRow("back again") << QList<int>{D, D, R, U, L, L, Qt::Key_Return} << "SOH" << "1";
    }
    void pickByKeyboard() {
        QFETCH(QList<int>, keys);
        QFETCH(QString, text);
        QFETCH(QString, code);
        TestApp t;
        registerEditorForms(t.app().forms);
        const Result r = showChart([&](sfrmASC* chart) {
            // The window must be active before focus can be checked and before key clicks reach
            // the grid.
            QVERIFY(QTest::qWaitForWindowActive(chart));
            QWidget* focused = QApplication::focusWidget();
            // The grid takes the keys from the start.
            QCOMPARE(focused, chart->MSHFlexGrid1);
            for (int k : keys)
                if (openChart()) QTest::keyClick(chart->MSHFlexGrid1, Qt::Key(k));
        });
        QVERIFY(r.run.shown);
        QVERIFY(!r.run.stillOpenAfterActions);
        QCOMPARE(r.text, text);
        QCOMPARE(r.code, code);
    }

    // Header cells offer no press action, so pressing one picks nothing and leaves the chart open.
    void pickByAssistivePress_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("code");
        QTest::newRow("body cell") << 7 << 3 << "&" << "26";
        QTest::newRow("last cell") << 16 << 8 << "DEL" << "7F";
        QTest::newRow("corner header") << 0 << 0 << "" << "";
        QTest::newRow("column header") << 0 << 5 << "" << "";
        QTest::newRow("row header") << 5 << 0 << "" << "";
    }
    void pickByAssistivePress() {
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(QString, text);
        QFETCH(QString, code);
        TestApp t;
        registerEditorForms(t.app().forms);
        QStringList actions;
        const Result r = showChart([&](sfrmASC* chart) {
            QAccessibleInterface* cell = cellInterface(chart, row, col);
            QVERIFY(cell && cell->actionInterface());
            actions = cell->actionInterface()->actionNames();
            cell->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        });
        QVERIFY(r.run.shown);
        // The press action is listed for exactly the body cells.
        QCOMPARE(actions.contains(QAccessibleActionInterface::pressAction()), !text.isEmpty());
        QCOMPARE(r.run.stillOpenAfterActions, text.isEmpty());
        QCOMPARE(r.text, text);
        QCOMPARE(r.code, code);
    }

    void closedWithoutPickAndShownAgain() {
        TestApp t;
        registerEditorForms(t.app().forms);
        // An empty callback leaves the chart open with no pick. The "stale" preset must still come
        // back as empty strings.
        const Result closed = showChart({});
        QVERIFY(closed.run.shown);
        QCOMPARE(closed.text, QString());
        QCOMPARE(closed.code, QString());

        const Result picked = showChart([](sfrmASC* chart) { pressCell(chart, Qt::LeftButton, 2, 5); });
        QCOMPARE(picked.text, QStringLiteral("A"));
        // The next showing starts empty and builds its table anew.
        const Result again = showChart([](sfrmASC* chart) {
            // After the earlier pick at (2, 5), a new showing resets the current cell to (1, 1).
            QCOMPARE(chart->MSHFlexGrid1->row(), 1);
            QCOMPARE(chart->MSHFlexGrid1->col(), 1);
            QVERIFY(QTest::qWaitForWindowActive(chart));
            // Escape closes the chart without picking, so both variables stay empty.
            QTest::keyClick(chart->MSHFlexGrid1, Qt::Key_Escape);
        });
        QVERIFY(again.run.shown);
        QCOMPARE(again.run.textWhileOpen, QString());
        QCOMPARE(again.run.codeWhileOpen, QString());
        QVERIFY(!again.run.stillOpenAfterActions);
        QCOMPARE(again.text, QString());
        QCOMPARE(again.code, QString());
    }
};

QTEST_MAIN(TestAsciiChart)
#include "tst_asciichart.moc"
