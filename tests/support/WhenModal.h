#pragma once
#include <QApplication>
#include <QTimer>
#include <functional>

namespace hvx::test {

// Runs `act` on the modal dialog of type Dialog as soon as one shows, checking whenever the
// event loop runs (every 10 ms after the first look). The polling timer belongs to the
// application, so a dialog that never shows costs nothing past the test's end.
template <class Dialog> void whenModalShows(std::function<void(Dialog*)> act) {
    auto* timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act = std::move(act)] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            timer->setInterval(10);
            return;
        }
        // Stopped first: the act may run event loops of its own.
        timer->stop();
        timer->deleteLater();
        act(dialog);
    });
    timer->start(0);
}

} // namespace hvx::test
