#pragma once
#include "Application.h"
#include "FlexGrid.h"
#include "sfrmASC.h"

#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>

namespace hvx::test {

// What happened while the ASCII chart was open.
struct ChartRun {
    bool shown = false;
    QString textWhileOpen; // PickedCharText as the chart opened
    QString codeWhileOpen;
    bool stillOpenAfterActions = false;
};

// The chart while it is open (nullptr once it closed; a modal run deletes it only when it
// returns).
inline sfrmASC* openChart() {
    auto* chart = qobject_cast<sfrmASC*>(app().forms.loaded(QStringLiteral("sfrmASC")));
    return chart && chart->isVisible() ? chart : nullptr;
}

// Arranges `act` to run on the chart as soon as it is open; a chart still open after it is
// closed with its close box. The arrangement ends with `scope`.
inline void whenChartOpens(QObject* scope, ChartRun& run, std::function<void(sfrmASC*)> act) {
    auto* timer = new QTimer(scope);
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, &run, act] {
        sfrmASC* chart = openChart();
        if (!chart) return;
        timer->stop();
        run.shown = true;
        run.textWhileOpen = app().state.PickedCharText;
        run.codeWhileOpen = app().state.PickedCharCode;
        if (act) act(chart);
        run.stillOpenAfterActions = openChart() != nullptr;
        if (openChart()) openChart()->close();
    });
    timer->start();
}

// A mouse button going down on a cell of the chart's grid, at the cell's middle.
inline void pressCell(sfrmASC* chart, Qt::MouseButton button, int row, int col) {
    QTest::mousePress(chart->MSHFlexGrid1, button, {}, chart->MSHFlexGrid1->cellRect(row, col).center());
}

} // namespace hvx::test
