// Fuzz entry point of the settings-file loader: any bytes as a file. A file that loads must save
// and load again to the same 128 values, with the four transmit cells untouched; a file that does
// not load (wrong length, or unreadable) must leave the image as it was.
#include "DialogService.h"
#include "SettingsFile.h"
#include "SettingsImage.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "settings file invariant broken: %s\n", what);
    std::abort();
}

// The saves here go to a new file, so no question may be asked.
class NoDialogs : public hvx::DialogService {
public:
    hvx::MsgAnswer message(QWidget*, const QString&, hvx::MsgButtons, hvx::MsgIcon, const QString&) override {
        check(false, "a save onto a new file asked a question");
        return hvx::MsgAnswer::No;
    }
    std::optional<QString> openFile(QWidget*, const QString&, const hvx::FileDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<QString> saveFile(QWidget*, const QString&, const hvx::FileDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<hvx::PrintChoice> print(QWidget*, bool) override { return std::nullopt; }
    void beep() override {}
};

// An image with every cell, the transmit cells too, set to something a load must replace or keep.
hvx::SettingsImage patterned(int seed) {
    hvx::SettingsImage image;
    for (int i = 0; i < hvx::SettingsImage::CellCount; ++i) image.set(i, (i * 37 + seed) & 0xFF);
    return image;
}

bool load(hvx::SettingsImage& image, const QString& path) {
    try {
        return hvx::LoadSettingsFile(image, path);
    } catch (const hvx::SettingsFileError&) {
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace hvx;
    static QTemporaryDir folder;
    check(folder.isValid(), "no temporary folder");
    const QString opened = folder.filePath(QStringLiteral("opened.msr"));
    const QString saved = folder.filePath(QStringLiteral("saved.msr"));
    {
        // A new file each time: rewriting one in place makes the file system flush it to disk.
        QFile::remove(opened);
        QFile file(opened);
        check(file.open(QIODevice::WriteOnly | QIODevice::NewOnly), "cannot write the input file");
        check(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size),
              "cannot write the input file");
    }

    const SettingsImage before = patterned(11);
    SettingsImage image = before;
    const bool loaded = load(image, opened);
    if (!loaded) {
        check(image == before, "a refused file changed the image");
        return 0;
    }
    check(size == std::size_t(SettingsFileLength), "a file of the wrong length loaded");
    for (int i = SettingsImage::SettingCount; i < SettingsImage::CellCount; ++i)
        check(image[i] == before[i], "a load changed a transmit cell");

    QFile::remove(saved);
    NoDialogs dialogs;
    check(SaveSettingsFile(image, saved, dialogs), "a loaded image did not save");
    QFile savedFile(saved);
    check(savedFile.open(QIODevice::ReadOnly), "the saved file cannot be read");
    check(savedFile.readAll() == settingsFileText(image), "the saved file is not the image's text");

    SettingsImage again = patterned(200);
    check(load(again, saved), "the saved file did not load");
    for (int i = 0; i < SettingsImage::SettingCount; ++i)
        check(again[i] == image[i], "a value changed on its way through a save");
    return 0;
}
