// Halvex's start-up in one process on the offscreen platform, with the program's own windows,
// the real clock and a scripted scanner that acknowledges the login:
//   - the time from creating the application to the login dialog being shown (target under
//     0.3 s),
//   - the resident memory when the login shows and once the main window is open (target under
//     80 MB each).
//
//     build/bin/startup_bench
#include "Application.h"
#include "Clock.h"
#include "CoreForms.h"
#include "EditorForms.h"
#include "FakeSerialPort.h"
#include "Frames.h"
#include "LinkForms.h"
#include "MemoryStore.h"
#include "ScriptedDialogs.h"
#include "StartUp.h"
#include "TestApp.h"
#include "frmPword.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

using namespace hvx;
using namespace hvx::test;

namespace {

constexpr double kLoginTargetSeconds = 0.3;
constexpr double kMemoryTargetMB = 80.0;

// The process's resident memory in MB, from /proc; -1 where it cannot be read.
double residentMB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith("VmRSS:")) continue;
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() >= 2) return parts[1].toDouble() / 1024.0; // kB
    }
    return -1;
}

// Notes the moment the login dialog shows, then presses its OK as the user would.
class LoginWatch : public QObject {
public:
    explicit LoginWatch(const QElapsedTimer& since) : m_since(since) {}
    double shownAfter = -1;
    double memoryAtLogin = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Show && shownAfter < 0) {
            if (auto* dlg = qobject_cast<frmPword*>(watched)) {
                shownAfter = m_since.nsecsElapsed() / 1e9;
                memoryAtLogin = residentMB();
                QPointer<frmPword> guard(dlg);
                QTimer::singleShot(0, dlg, [guard] {
                    if (guard) guard->cmdOK->click();
                });
            }
        }
        return false;
    }

private:
    const QElapsedTimer& m_since;
};

const char* verdict(bool met) { return met ? "met" : "NOT MET"; }

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QElapsedTimer sinceStart;
    sinceStart.start();
    QApplication qapp(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    SystemClock clock;
    ScriptedDialogs dialogs;
    MemoryStore store;
    FakeSerialPortFactory ports;
    ports.line->responder = [](const QByteArray&) { return MakeAckFrame(); };
    const Services services{.clock = &clock,
                            .dialogs = &dialogs,
                            .store = &store,
                            .ports = &ports,
                            .programFolder = QFileInfo(shippedDefaultMag()).path()};

    Application application(services);
    registerCoreForms(application.forms);
    registerLinkForms(application.forms);
    registerEditorForms(application.forms);

    LoginWatch watch(sinceStart);
    qapp.installEventFilter(&watch);
    const bool opened = StartApplication(application);
    qapp.removeEventFilter(&watch);
    if (!opened || watch.shownAfter < 0) {
        std::fprintf(stderr, "startup_bench: the main window did not open (%s)\n",
                     dialogs.messages.isEmpty() ? "no message" : qPrintable(dialogs.last().text));
        return 1;
    }
    // Let the main window, its panel and the background page lay out and paint once.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    const double memoryAtMain = residentMB();

    std::printf("start-up on the offscreen platform, scripted acknowledge\n");
    std::printf("application to login shown: %8.3f s  (target under %.1f s): %s\n", watch.shownAfter,
                kLoginTargetSeconds, verdict(watch.shownAfter < kLoginTargetSeconds));
    std::printf("resident at the login:      %8.1f MB (target under %.0f MB): %s\n", watch.memoryAtLogin,
                kMemoryTargetMB, verdict(watch.memoryAtLogin >= 0 && watch.memoryAtLogin < kMemoryTargetMB));
    std::printf("resident with main window:  %8.1f MB (target under %.0f MB): %s\n", memoryAtMain, kMemoryTargetMB,
                verdict(memoryAtMain >= 0 && memoryAtMain < kMemoryTargetMB));
    application.endNow();
    return 0;
}
