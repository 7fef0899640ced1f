#pragma once
#include "Application.h"
#include "FakeClock.h"
#include "MemoryStore.h"
#include "ScriptedDialogs.h"
#include "SerialPort.h"

#include <QTemporaryDir>
#include <memory>

namespace hvx::test {

// The path of the factory defaults that ship with Halvex (copied into test program folders).
QString shippedDefaultMag();

// An Application on fakes: scripted dialogs, a fake clock, a store in memory, a temporary
// program folder holding the shipped Default.mag, and serial ports from `ports` (real ports
// through the COM port map when null).
class TestApp {
public:
    explicit TestApp(SerialPortFactory* ports = nullptr, bool withDefaultMag = true);
    ~TestApp();

    FakeClock clock;
    ScriptedDialogs dialogs;
    MemoryStore store;
    QTemporaryDir folder;
    std::unique_ptr<SerialPortFactory> ownPorts;
    std::unique_ptr<Application> application;

    Application& app() { return *application; }
    AppState& state() { return application->state; }
    QString programFolder() const { return folder.path(); }
};

} // namespace hvx::test
