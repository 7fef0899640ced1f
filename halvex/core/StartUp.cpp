/*
 * Sets the program's first state values, loads the factory settings from the program folder, runs
 * the login form and opens the main window. The first step that fails ends the application and
 * returns false.
 */
#include "StartUp.h"

#include "Application.h"
#include "DialogService.h"
#include "SettingsFile.h"

namespace hvx {

namespace {

// The size comes from the list itself, so codes of zero stay in the array instead of ending it.
QByteArray bytes(std::initializer_list<char> codes) { return QByteArray(codes.begin(), static_cast<qsizetype>(codes.size())); }

} // namespace

bool StartApplication(Application& a) {
    AppState& s = a.state;
    s.MachineIdEnabled = false;
    s.SyncClockChecked = 0;
    s.AckFrame = bytes({2, 6, 13, 51, 3});
    s.NakFrame = bytes({2, 21, 13, 34, 3});

    if (!LoadDefaultSettings(s, a.services.programFolder)) {
        a.dialogs().message(nullptr, QStringLiteral("Cannot open file 'Default.mag', Program terminate ! "),
                            MsgButtons::OK, MsgIcon::Critical, QString());
        // The program ends before returning, so the caller only has to skip the event loop.
        a.endNow();
        return false;
    }
    s.SettingsModified = false;
    s.Rs232Mode = true; // reading Default.mag cleared it
    s.CommPortNumber = 1;
    s.LoginPassword = QByteArray(8, ' ');

    // Nothing here sets LoggedIn, so a missing login form ends the program unless LoggedIn was
    // already true.
    if (Form* login = a.forms.get(QStringLiteral("frmPword"))) login->exec();
    if (!s.LoggedIn) {
        a.endNow();
        return false;
    }
    Form* main = a.forms.get(QStringLiteral("MDIfrmMain"));
    if (!main) {
        a.endNow();
        return false;
    }
    main->show();
    return true;
}

} // namespace hvx
