/*
 * Builds comfinder's fixed-size window: a read-only list box for the bridge listing, with Refresh
 * and Quit buttons beneath it. Filling the list, both at creation and on Refresh, first counts the
 * bridges and then reads each one, handing both steps to the DeviceList functions over the
 * window's own state and services. Closing the window runs Form_Unload, which closes a bridge
 * still marked open.
 */
#include "PortNum.h"

#include "TextBoxes.h"
#include "Twips.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace hvx {

PortNum::PortNum(Cp210xLibrary& library, Registry& registry, const VersionWord& version, QWidget* parent)
    : QWidget(parent), m_services{library, registry, version} {
    setObjectName(QStringLiteral("PortNum"));
    setWindowTitle(QStringLiteral("USB_COM_PortNum"));
    setFixedSize(tw(7200), tw(4695));

    Label1 = new QLabel(QStringLiteral("USB Devices"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(tw(120), tw(120), tw(6960), tw(255));

    txtData = new PlainTextBox(this);
    txtData->setObjectName(QStringLiteral("txtData"));
    txtData->setReadOnly(true);
    txtData->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtData->setGeometry(tw(120), tw(480), tw(6960), tw(3600));

    cmdRefresh = new QPushButton(QStringLiteral("Refresh"), this);
    cmdRefresh->setObjectName(QStringLiteral("cmdRefresh"));
    cmdRefresh->setGeometry(tw(120), tw(4200), tw(1335), tw(375));
    connect(cmdRefresh, &QPushButton::clicked, this, &PortNum::cmdRefresh_Click);

    cmdQuit = new QPushButton(QStringLiteral("Quit"), this);
    cmdQuit->setObjectName(QStringLiteral("cmdQuit"));
    cmdQuit->setGeometry(tw(5745), tw(4200), tw(1335), tw(375));
    connect(cmdQuit, &QPushButton::clicked, this, &PortNum::cmdQuit_Click);

    // Called last, since it writes into txtData, which must exist by then.
    Form_Load();
}

void PortNum::Form_Load() { FillDeviceList(); }

void PortNum::cmdRefresh_Click() { FillDeviceList(); }

void PortNum::cmdQuit_Click() { QCoreApplication::exit(0); }

void PortNum::Form_Unload() {
    // GetDeviceData closes each bridge it opens and clears the flag, so usually nothing is left to
    // close here.
    if (!m_state.DeviceOpen) return;
    m_services.library.CP210x_Close(m_state.DeviceHandle);
    m_state.DeviceOpen = false;
}

void PortNum::closeEvent(QCloseEvent* event) {
    Form_Unload();
    event->accept();
}

void PortNum::FillDeviceList() {
    // Must come first: GetDeviceData loops up to the count this stores.
    EnumDevices();
    GetDeviceData();
}

void PortNum::EnumDevices() { hvx::EnumDevices(m_state, m_services.library); }

void PortNum::GetDeviceData() { txtData->setPlainText(hvx::GetDeviceData(m_state, m_services)); }

} // namespace hvx
