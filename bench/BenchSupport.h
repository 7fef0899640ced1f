#pragma once
#include "Application.h"
#include "Clock.h"
#include "LinkForms.h"
#include "MemoryStore.h"
#include "ScriptedDialogs.h"
#include "SerialPort.h"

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

// A logged-in Halvex on the real clock and real serial ports, its boxes answered by script and
// its link windows registered.
struct BenchApp {
    SystemClock clock;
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
