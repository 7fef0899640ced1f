/*
 * Wires the bench together: a system clock, Qt dialogs and Qt serial ports, the control built on
 * them, and the window on the control, then runs the event loop. Declaration order lets each
 * object outlive its users.
 */
#include "Clock.h"
#include "HVXController.h"
#include "QtDialogService.h"
#include "SerialPort.h"
#include "frmMain.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ctlbench"));
    hvx::SystemClock clock;
    hvx::QtDialogService dialogs(QStringLiteral("ctlbench"));
    hvx::QtSerialPortFactory ports;
    hvx::HVXController control(ports, clock);
    hvx::frmMain window(control, dialogs);
    window.show();
    return QApplication::exec();
}
