#include "SettingsFile.h"

#include "AppState.h"
#include "Clock.h"
#include "DialogService.h"
#include "Numbers.h"
#include "SafeWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace hvx {

namespace {

// Opening for reading creates a missing file, as the old text-file service did; the empty file
// then fails the read.
QByteArray readWhole(const QString& path) {
    const QFileInfo info(path);
    if (isNoRegularFile(info)) throw SettingsFileError(QStringLiteral("Not a regular file: %1").arg(path));
    QFile f(path);
    if (!info.exists()) {
        QFile create(path);
        if (!create.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw SettingsFileError(QStringLiteral("File not found: %1").arg(path));
        create.close();
    }
    if (!f.open(QIODevice::ReadOnly)) throw SettingsFileError(QStringLiteral("Cannot open %1").arg(path));
    // One byte past the length is enough to refuse a file: a huge file is never read whole.
    const QByteArray data = f.read(SettingsFileLength + 1);
    if (f.error() != QFileDevice::NoError) throw SettingsFileError(QStringLiteral("Cannot read %1").arg(path));
    if (data.isEmpty()) throw SettingsFileError(QStringLiteral("Input past end of file: %1").arg(path));
    return data;
}

bool loadInto(SettingsImage& image, const QByteArray& text) {
    if (text.size() != SettingsFileLength) return false;
    SettingsImage loaded = image;
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 16; ++j) {
            const int pos = 51 * i + 3 * j + 1; // zero-based start of the field
            loaded.set(16 * i + j, readHexField(text.mid(pos, 2)));
        }
    image = loaded;
    return true;
}

} // namespace

QByteArray settingsFileText(const SettingsImage& image) {
    QByteArray out;
    out.reserve(SettingsFileLength);
    for (int i = 0; i < 8; ++i) {
        out += '>';
        for (int j = 0; j < 16; ++j) {
            if (j > 0) out += ',';
            out += hex2(image[16 * i + j]).toLatin1();
        }
        out += ",\r\n";
    }
    return out;
}

bool LoadDefaultSettings(AppState& state, const QString& programFolder) {
    try {
        const QByteArray text = readWhole(QDir(programFolder).filePath(QStringLiteral("Default.mag")));
        if (!loadInto(state.SettingCells, text)) return false;
    } catch (const SettingsFileError&) {
        return false;
    }
    state.Rs232Mode = false;
    return true;
}

bool LoadSettingsFile(SettingsImage& image, const QString& path) { return loadInto(image, readWhole(path)); }

bool SaveSettingsFile(const SettingsImage& image, const QString& path, DialogService& dialogs, QWidget* parent) {
    const QByteArray text = settingsFileText(image);
    {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            const bool ok = f.write(text) == text.size();
            f.close();
            // A half-written file of ours is no settings file: do not leave it behind.
            if (!ok) f.remove();
            return ok;
        }
    }
    const auto answer = dialogs.message(
        parent, QStringLiteral("File '") + path + QStringLiteral("' exist. Do you want to overwrite it ? "),
        MsgButtons::YesNo, MsgIcon::None, QString());
    if (answer != MsgAnswer::Yes) return false;
    // A failed write must not cost the user the old file.
    QString error;
    if (!replaceFileContents(path, text, &error)) throw SettingsFileError(error);
    return true;
}

QString DefaultSaveName(const Clock& clock) {
    QString date = clock.shortDateText();
    date.remove('/');
    date = date.mid(2);
    const QString seconds = secondsText(clock.secondsSinceMidnight()).left(4);
    return QStringLiteral("M") + date + seconds;
}

} // namespace hvx
