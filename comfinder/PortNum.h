#pragma once
#include "DeviceList.h"

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace hvx {

// comfinder's window: the attached bridges with their COM port numbers, listed when the window
// is created and again on every "Refresh".
class PortNum : public QWidget {
    Q_OBJECT
public:
    PortNum(Cp210xLibrary& library, Registry& registry, const VersionWord& version, QWidget* parent = nullptr);

    QLabel* Label1;
    QPlainTextEdit* txtData;
    QPushButton* cmdRefresh;
    QPushButton* cmdQuit;

    void Form_Load();
    void cmdRefresh_Click();
    // Ends the program at once: the window's closing handler does not run.
    void cmdQuit_Click();
    // The window is being closed: a bridge still open is closed.
    void Form_Unload();

    const modMain& state() const { return m_state; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FillDeviceList();
    void EnumDevices();
    void GetDeviceData();

    BridgeServices m_services;
    modMain m_state;
};

} // namespace hvx
