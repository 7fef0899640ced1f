#pragma once
#include <QString>

class QWidget;

namespace hvx {

// The filters of the settings-file dialogs: the File commands' and the one offered when the
// main window closes (its text differs).
inline const QString SettingsFilesFilter =
    QStringLiteral("All Files (*.*)|*.*|HVX Scanner Data Files (*.msr)|*.msr");
inline const QString LeavingFilesFilter = QStringLiteral("All Files (*.*)|*.*|HVX Data Files (*.msr)|*.msr");

// The File group's commands.
void FileDefault();
void FileOpen();
void FileSave();
void FileExit();

// The save offered when the main window closes: true when the window may close.
bool LeavingSaveAccepted(QWidget* parent);

// The program's own message for a save that failed: "Data not saved ! ".
void ShowNotSaved(QWidget* parent);

} // namespace hvx
