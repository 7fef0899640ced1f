/*
 * Builds an Application for a test on fakes the TestApp owns, and ends it before those fakes. The
 * temporary program folder can get a copy of the shipped factory defaults, and ports come from the
 * caller or, when none is given, from a real factory the TestApp keeps.
 */
#include "TestApp.h"

#include <QFile>

#ifndef HVX_DEFAULT_MAG
#error "HVX_DEFAULT_MAG must name the shipped Default.mag"
#endif

namespace hvx::test {

QString shippedDefaultMag() { return QStringLiteral(HVX_DEFAULT_MAG); }

TestApp::TestApp(SerialPortFactory* ports, bool withDefaultMag) {
    if (withDefaultMag) QFile::copy(shippedDefaultMag(), folder.filePath(QStringLiteral("Default.mag")));
    // With no factory passed, the real one is kept in ownPorts so it lives as long as the
    // Application that points at it.
    if (!ports) {
        ownPorts = std::make_unique<QtSerialPortFactory>();
        ports = ownPorts.get();
    }
    Services s;
    s.clock = &clock;
    s.dialogs = &dialogs;
    s.store = &store;
    s.ports = ports;
    s.programFolder = folder.path();
    // Services carries pointers to members of this TestApp, so the Application must never outlive
    // them.
    application = std::make_unique<Application>(s);
}

// Ends the Application first, while every fake it points at still exists.
TestApp::~TestApp() { application.reset(); }

} // namespace hvx::test
