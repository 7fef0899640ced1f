/*
 * The File menu's commands and the save offered on leaving, each reading and clearing AppState's
 * SettingsModified flag. Messages go through the program's DialogService, parented to the main
 * window, and file names come from the shared common dialog. Default loads the factory settings
 * from the program folder, Open and Save read and write the setting cells, and Exit and
 * LeavingSaveAccepted offer a save before the program ends or the main window closes.
 */
#include "FileCommands.h"

#include "Application.h"
#include "Clock.h"
#include "DialogService.h"
#include "Docking.h"
#include "MDIfrmMain.h"
#include "SettingsFile.h"

#include <optional>

namespace hvx {

namespace {

const QString SaveQuestion = QStringLiteral("Do you want to save your setting ? (Y/N) ");
const QString NotSaved = QStringLiteral("Data not saved ! ");
const QString DefaultMagFailed = QStringLiteral("Cannot open file 'Default.mag', Program terminate ! ");

QWidget* parentWindow() { return mainWindow(); }

// Parented to the main window when it is open, else to nullptr, because mainWindow creates
// nothing.
MsgAnswer say(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) {
    return app().dialogs().message(parentWindow(), text, buttons, icon, title);
}

// get creates and loads frmBase when it is not open; ActivatePage returns at once on nullptr when
// no such page is registered.
void bringBaseToFront() { ActivatePage(app().forms.get(QStringLiteral("frmBase"))); }

// The save dialog with the proposed name; nothing when it was cancelled or failed.
std::optional<QString> askSaveName(const QString& filter) {
    FileDialogRequest req;
    req.filter = filter;
    req.filterIndex = 2;
    req.fileName = DefaultSaveName(app().clock());
    try {
        // A dialog that throws counts like a cancelled one: both give nullopt, which callers treat
        // as no name chosen.
        return app().dialogs().saveFile(parentWindow(), MDIfrmMain::CommonDialog1, req);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

void ShowNotSaved(QWidget* parent) {
    app().dialogs().message(parent, NotSaved, MsgButtons::OK, MsgIcon::Critical, QStringLiteral("Save"));
}

void FileDefault() {
    AppState& s = app().state;
    bringBaseToFront();
    // With unsaved changes the user must confirm first; any answer but Yes leaves the settings
    // untouched.
    if (s.SettingsModified) {
        const auto answer =
            say(QStringLiteral("Current Data will be changed to factory default value. Are you sure ? "),
                MsgButtons::YesNo, MsgIcon::Information, QStringLiteral("New"));
        if (answer != MsgAnswer::Yes) return;
        // A failed load after confirmation ends the program at once, with no close handlers and no
        // save offer.
        if (!LoadDefaultSettings(s, app().services.programFolder)) {
            say(DefaultMagFailed, MsgButtons::OK, MsgIcon::Critical, QString());
            app().endNow();
            return;
        }
        // Still modified: leaving asks to save the defaults too.
        say(QStringLiteral("All Data has been changed to factory default value ! "), MsgButtons::OK, MsgIcon::None,
            QStringLiteral("New"));
        return;
    }
    // Without unsaved changes a failed load is only reported and the program keeps running.
    if (!LoadDefaultSettings(s, app().services.programFolder)) {
        say(QStringLiteral("Can't change to default value."), MsgButtons::OK, MsgIcon::Critical, QString());
        return;
    }
    say(QStringLiteral("All Data has been changed to default value ! "), MsgButtons::OK, MsgIcon::None,
        QStringLiteral("New"));
    s.SettingsModified = false;
    // Loads the barcode page when it is not open; the page keeps its place behind the others.
    if (Form* barcode = app().forms.get(QStringLiteral("frmBarcode"))) barcode->setCurrentTab(0);
    bringBaseToFront();
}

void FileOpen() {
    AppState& s = app().state;
    bringBaseToFront();
    FileDialogRequest req;
    req.filter = SettingsFilesFilter;
    req.filterIndex = 2;
    req.fileName = QString();
    try {
        const auto chosen = app().dialogs().openFile(parentWindow(), MDIfrmMain::CommonDialog1, req);
        // A cancelled dialog is thrown so that it lands in the catch below with its message; an
        // empty name returns without a word.
        if (!chosen) throw SettingsFileError(QStringLiteral("cancelled"));
        if (chosen->isEmpty()) return;
        // Only a successful load clears SettingsModified; a failed one is reported and leaves the
        // flag as it was.
        if (LoadSettingsFile(s.SettingCells, *chosen)) {
            say(QStringLiteral("O.K."), MsgButtons::OK, MsgIcon::None, QStringLiteral("Open"));
            s.SettingsModified = false;
        } else {
            say(QStringLiteral("Can't open file ! "), MsgButtons::OK, MsgIcon::Critical, QStringLiteral("Open"));
        }
    } catch (const std::exception&) {
        say(QStringLiteral("File not opened ! "), MsgButtons::OK, MsgIcon::Critical, QStringLiteral("Save"));
    }
}

void FileSave() {
    AppState& s = app().state;
    bringBaseToFront();
    const auto chosen = askSaveName(SettingsFilesFilter);
    // A cancelled or throwing dialog shows the not-saved message; a false or throwing save falls
    // through to the same message below.
    if (!chosen) {
        ShowNotSaved(parentWindow());
        return;
    }
    if (chosen->isEmpty()) return;
    try {
        if (SaveSettingsFile(s.SettingCells, *chosen, app().dialogs(), parentWindow())) {
            say(QStringLiteral("O.K."), MsgButtons::OK, MsgIcon::None, QStringLiteral("Save"));
            s.SettingsModified = false;
            return;
        }
    } catch (const std::exception&) {
    }
    ShowNotSaved(parentWindow());
}

void FileExit() {
    AppState& s = app().state;
    if (!s.SettingsModified) {
        app().endNow();
        return;
    }
    const auto answer = say(SaveQuestion, MsgButtons::YesNoCancel, MsgIcon::Information, QString());
    // Cancel keeps the program running; No ends it without saving.
    if (answer == MsgAnswer::Cancel) return;
    if (answer == MsgAnswer::Yes) {
        // The program ends whatever becomes of the save; a cancelled dialog or a failing
        // write ends it without a word.
        const auto chosen = askSaveName(SettingsFilesFilter);
        if (chosen && !chosen->isEmpty()) {
            try {
                if (SaveSettingsFile(s.SettingCells, *chosen, app().dialogs(), parentWindow()))
                    say(QStringLiteral("O.K."), MsgButtons::OK, MsgIcon::None, QStringLiteral("Save"));
                else
                    ShowNotSaved(parentWindow());
            } catch (const std::exception&) {
            }
        }
    }
    app().endNow();
}

bool LeavingSaveAccepted(QWidget* parent) {
    AppState& s = app().state;
    // True lets the main window close: nothing modified, No, an empty name or a successful save;
    // false keeps it open.
    if (!s.SettingsModified) return true;
    const auto answer = app().dialogs().message(parent, SaveQuestion, MsgButtons::YesNoCancel, MsgIcon::Information,
                                                QString());
    if (answer == MsgAnswer::Cancel) return false;
    if (answer != MsgAnswer::Yes) return true;
    const auto chosen = askSaveName(LeavingFilesFilter);
    if (chosen && chosen->isEmpty()) return true;
    if (chosen) {
        try {
            if (SaveSettingsFile(s.SettingCells, *chosen, app().dialogs(), parent)) {
                app().dialogs().message(parent, QStringLiteral("O.K."), MsgButtons::OK, MsgIcon::None,
                                        QStringLiteral("Save"));
                return true;
            }
            // A save that returns false shows the critical message and keeps the window open; an
            // exception falls through to the informational message below instead.
            ShowNotSaved(parent);
            return false;
        } catch (const std::exception&) {
        }
    }
    // A cancelled dialog or a failing write.
    app().dialogs().message(parent, NotSaved, MsgButtons::OK, MsgIcon::Information, QString());
    return false;
}

} // namespace hvx
