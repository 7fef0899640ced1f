#include "Application.h"
#include "Clock.h"
#include "CoreForms.h"
#include "EditorForms.h"
#include "LinkForms.h"
#include "QtDialogService.h"
#include "SerialPort.h"
#include "StartUp.h"
#include "UserStore.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication qapp(argc, argv);
    // The program ends with its main window or by a command, never because no window shows
    // (as between the login and the main window).
    QApplication::setQuitOnLastWindowClosed(false);

    hvx::SystemClock clock;
    hvx::QtDialogService dialogs(QStringLiteral("Halvex"));
    hvx::QSettingsStore store;
    hvx::QtSerialPortFactory ports;
    hvx::Services services;
    services.clock = &clock;
    services.dialogs = &dialogs;
    services.store = &store;
    services.ports = &ports;
    services.programFolder = QCoreApplication::applicationDirPath();

    hvx::Application application(services);
    application.onEnd = [] { QCoreApplication::quit(); };
    hvx::registerCoreForms(application.forms);
    hvx::registerLinkForms(application.forms);
    hvx::registerEditorForms(application.forms);

    if (!hvx::StartApplication(application)) return 0;
    return qapp.exec();
}
