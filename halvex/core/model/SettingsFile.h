#pragma once
#include "SettingsImage.h"

#include <QByteArray>
#include <QString>
#include <stdexcept>

class QWidget;

namespace hvx {

struct AppState;
class Clock;
class DialogService;

// A read or write failure that reaches the command, which reports it.
class SettingsFileError : public std::runtime_error {
public:
    explicit SettingsFileError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

constexpr int SettingsFileLength = 408;

// The 408-character text of cells 0 to 127.
QByteArray settingsFileText(const SettingsImage& image);

// Reads Default.mag from `programFolder` into cells 0 to 127; on success Rs232Mode becomes false.
bool LoadDefaultSettings(AppState& state, const QString& programFolder);
// False for a file of the wrong length (image unchanged); throws SettingsFileError for a file
// that cannot be opened or read.
bool LoadSettingsFile(SettingsImage& image, const QString& path);
// False when the user refuses to replace an existing file or a new file cannot be written;
// once the user agreed to replace, a failure throws SettingsFileError and the old file stays.
bool SaveSettingsFile(const SettingsImage& image, const QString& path, DialogService& dialogs,
                      QWidget* parent = nullptr);
// The file name the save dialogs propose.
QString DefaultSaveName(const Clock& clock);

} // namespace hvx
