/*
 * Declares the conversion of a held upload copy into a text report, with its options and a result
 * that carries success, a failure description, the report and counts.
 */
#pragma once
// Scratch stand-in until the real conversion header lands; deleted then.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <functional>

namespace hvx {
struct ConversionOptions {
    bool RtcStampEnabled = false;
    bool MachineIdEnabled = false;
    int currentYear = 2000;
};
struct ConversionResult {
    // Starts false, so a result left untouched reads as a failure.
    bool ok = false;
    QString failure;
    QString report;
    QByteArray MachineId;
    std::int32_t RecordCount = 0;
    std::int32_t VoidCount = 0;
};
ConversionResult ConvertRawToText(QByteArrayView heldCopy, const ConversionOptions& options,
                                  const std::function<void()>& step = {});
} // namespace hvx
