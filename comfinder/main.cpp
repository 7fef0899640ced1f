/*
 * Runs comfinder on bridges and a registry read from sysfs, with a fixed version word, until the
 * window quits.
 */
#include "PortNum.h"
#include "SysfsBridges.h"
#include "SysfsRegistry.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    hvx::SysfsCp210xLibrary library;
    hvx::SysfsRegistry registry;
    const hvx::FixedVersionWord version;
    hvx::PortNum window(library, registry, version);
    window.show();
    return app.exec();
}
