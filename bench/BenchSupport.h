#pragma once
#include "Application.h"
#include "Clock.h"
#include "LinkForms.h"
#include "MemoryStore.h"
#include "ScriptedDialogs.h"
#include "SerialPort.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include <sys/resource.h>

namespace hvx::bench {

// 19200 baud at ten bits a byte.
constexpr double LineBytesPerSecond = 1920.0;

// CPU time (user and system) this process has used so far, in seconds.
inline double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return s(u.ru_utime) + s(u.ru_stime);
}

// The real clock, telling whether a responsive wait is sleeping right now.
class ObservedClock : public SystemClock {
public:
    std::atomic<bool> responsiveWait{false};
    void sleep(Waiting how, int ms, SerialPort* port) override {
        if (how == Waiting::Responsive) responsiveWait = true;
        SystemClock::sleep(how, ms, port);
        responsiveWait = false;
    }
};

// Stands for a user's clicks: another thread posts an event to the window's thread every
// `everyMs`, and each is timed from its posting until it is handled. Events posted while a
// responsive wait sleeps are kept apart from the others, which wait by rule for the next pass
// of the window (a blocking wait, the reception between two blocks).
class ClickProbe : public QObject {
public:
    struct Figures {
        int count = 0;
        double worstMs = 0;
    };
    Figures duringWaits, elsewhere;

    // Posts at most `posts` clicks, so a long run pays for few.
    ClickProbe(const ObservedClock& clock, int everyMs, int posts = 1 << 30) : m_clock(clock) {
        m_since.start();
        m_poster = std::thread([this, everyMs, posts] {
            for (int i = 0; i < posts && !m_stop; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(everyMs));
                QCoreApplication::postEvent(this, new Click(m_since.nsecsElapsed(), m_clock.responsiveWait.load()));
            }
        });
    }
    ~ClickProbe() override { stop(); }
    // Stops posting; what is still queued is dropped with the probe.
    void stop() {
        m_stop = true;
        if (m_poster.joinable()) m_poster.join();
    }
    bool event(QEvent* e) override {
        if (e->type() != Click::Type) return QObject::event(e);
        const auto* c = static_cast<Click*>(e);
        Figures& f = c->duringWait ? duringWaits : elsewhere;
        ++f.count;
        f.worstMs = std::max(f.worstMs, static_cast<double>(m_since.nsecsElapsed() - c->postedNs) / 1e6);
        return true;
    }

private:
    struct Click : QEvent {
        static constexpr QEvent::Type Type = static_cast<QEvent::Type>(QEvent::User + 17);
        Click(qint64 posted, bool wait) : QEvent(Type), postedNs(posted), duringWait(wait) {}
        qint64 postedNs;
        bool duringWait;
    };
    const ObservedClock& m_clock;
    QElapsedTimer m_since;
    std::atomic<bool> m_stop{false};
    std::thread m_poster;
};

// A logged-in Halvex on the real clock and real serial ports, its boxes answered by script and
// its link windows registered.
struct BenchApp {
    ObservedClock clock;
    test::ScriptedDialogs dialogs;
    test::MemoryStore store;
    QtSerialPortFactory ports;
    Services services;
    std::unique_ptr<Application> application;

    explicit BenchApp(const QString& programFolder) {
        services.clock = &clock;
        services.dialogs = &dialogs;
        services.store = &store;
        services.ports = &ports;
        services.programFolder = programFolder;
        application = std::make_unique<Application>(services);
        application->state.LoggedIn = true;
        registerLinkForms(application->forms);
    }
};

} // namespace hvx::bench
