#pragma once
// What the Upload page's tests share: the page's texts, upload streams and a viewer watch.
#include "Application.h"
#include "Data.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace hvx::test {

inline const QString LinkFailed = QStringLiteral(
    "Communications failed to establish.   \r\nCheck physical connections and  \r\nmake sure reader is powered up.");
inline const QString NoUpload =
    QStringLiteral("Communications failed to establish.   \r\nCheck physical connections and  \r\ntry again.");
inline const QString SaveQuestion = QStringLiteral("Raw data has been uploded. Save to a file? (Y/N) ");
inline const QString UploadOk = QStringLiteral("Upload OK ");
inline const QString NotSaved = QStringLiteral("Data not saved ! ");
inline const QString EraseQuestion = QStringLiteral("All data in HVX will be erased!!   \r\nAre you sure? ");
inline const QString Erased = QStringLiteral(" No more data stored in reader. ");

inline const QByteArray Blank8(8, ' ');

// Every byte value, so nothing on the way may treat the stream as text.
inline QByteArray binaryStream(int size) {
    QByteArray b(size, 0);
    for (int i = 0; i < size; ++i) b[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    return b;
}

// An upload stream of `records` records after the header, every fifth one void, each behind
// its own stamp.
inline QByteArray recordStream(int records, const QByteArray& machineId = "A1B2C3D4") {
    QByteArray s = '\x02' + machineId + QByteArray::number(records).rightJustified(5, '0');
    for (int i = 0; i < records; ++i) {
        const char stamp[] = {0x17, 0x1B, 0x2C, static_cast<char>(0x10 + i % 24), static_cast<char>(0x10 + i % 60),
                              static_cast<char>(0x10 + (i * 7) % 60)};
        s += QByteArray(stamp, 6);
        s += i % 5 == 4 ? QByteArray("%\0void", 6) : "x" + QByteArray::number(i);
        s += ",\r";
    }
    return s;
}

// Reads the report viewer each time it is shown modally, and closes it as the user would.
struct ViewerWatch {
    QStringList texts;
    QTimer timer;
    ViewerWatch() {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto* v = qobject_cast<Data*>(app().forms.loaded(QStringLiteral("Data")));
            if (!v || !v->isVisible() || !v->isModal()) return;
            texts << v->text();
            v->mnuExit_Click();
        });
        timer.start();
    }
};

} // namespace hvx::test
