#pragma once
// Scratch stand-in until the real conversion header lands; deleted then.
#include <QByteArray>
#include <QString>
#include <functional>

namespace hvx {
struct UploadConversion {
    bool ok = false;
    QString failure;
    QByteArray report;
    QByteArray machineId;
};
UploadConversion ConvertRawToText(QByteArray& heldCopy, bool rtcStampEnabled, bool machineIdEnabled, int currentYear,
                                  const std::function<void()>& afterEachRecord);
} // namespace hvx
