/*
 * Holds the program-wide variables read through Application: the settings cells, the serial and
 * login flags, the two reply frames and the last clicked menu item. StartApplication sets several
 * of them again at startup.
 */
#pragma once
#include "SettingsImage.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace hvx {

// Halvex's program-wide variables, with their values before any window exists.
struct AppState {
    SettingsImage SettingCells;
    bool SettingsModified = false;
    bool Rs232Mode = true;
    std::int16_t CommPortNumber = 1;
    bool LoggedIn = false;
    // Eight spaces, the same blank value StartApplication writes before the login.
    QByteArray LoginPassword = QByteArray(8, ' ');
    bool MachineIdEnabled = false;
    bool RtcStampEnabled = false;
    std::int16_t SyncClockChecked = 0;
    std::int16_t BusyGuard = 0;
    QByteArray AckFrame;
    QByteArray NakFrame;
    QByteArray MachineId;
    QString PadValue;
    QString PickedCharCode;
    QString PickedCharText;
    std::int16_t MenuItemIndex = 0;
};

} // namespace hvx
