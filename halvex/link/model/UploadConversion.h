#pragma once
#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <functional>

namespace hvx {

// How the report is laid out, and the PC's current year (a first stamp dated after it is
// taken for a scanner clock that was never set).
struct ConversionOptions {
    bool RtcStampEnabled = false;  // each record line starts with its stamp text and ","
    bool MachineIdEnabled = false; // the report starts with "Machine ID: ..." and an empty line
    int currentYear = 2000;
};

// What one conversion gives back.
struct ConversionResult {
    // False when the stream was unusable before its first record (a header that starts with STX
    // but lacks a count digit, a first-stamp byte below 0x10, or a stream that ends inside the
    // first stamp). The page then shows `failure` instead of a report.
    bool ok = false;
    QString failure;
    // The report, every line ended by CR LF, one character per byte of the stream (Latin-1).
    QString report;
    // Read from the header even when the conversion fails afterwards; empty without STX.
    QByteArray MachineId;
    // Both 0 when the conversion fails.
    std::int32_t RecordCount = 0; // from the header, never below 0
    std::int32_t VoidCount = 0;   // records that start with "%" NUL
};

// Turns an upload stream into the text report.
//
// `heldCopy` is the stream exactly as received: either one QByteArray or the pieces in which it
// was received, in order (the result does not depend on where the pieces are cut). The held copy
// is only read, never changed, so the same copy can be converted again.
//
// `step`, when given, runs once after the first stamp and once after every record, so the
// caller can move its progress bar and let its window process events. The conversion itself
// neither touches a window nor throws; its cost is linear in the size of the stream.
//
// Usage from the Upload page:
//   ConversionResult r = ConvertRawToText(RcvStr, {RtcStampEnabled, MachineIdEnabled,
//                                                  app().clock().now().date().year()}, step);
//   MachineId = r.MachineId;
//   if (!r.ok) -> message 10 with r.failure; else -> put r.report into the viewer, show it.
ConversionResult ConvertRawToText(QByteArrayView heldCopy, const ConversionOptions& options,
                                  const std::function<void()>& step = {});
ConversionResult ConvertRawToText(const QByteArrayList& heldCopy, const ConversionOptions& options,
                                  const std::function<void()>& step = {});

// The text of a stamp that fails its checks.
inline constexpr char FallbackStampText[] = "2000/01/01 00:00:00";

// Checks of the first stamp, one field at a time (field numbers 1 to 3). `stampText` collects
// the fields read so far; `remaining` is the unread text. A field out of range cuts the rest of
// the stamp off the remaining text, removes blanks at both of its ends and replaces the stamp
// text by the fallback. The date check gets the year, month or day; the time check gets the
// hour, minute or second and appends it to the stamp text itself.
struct RemainingText {
    const char* data;
    qsizetype begin;
    qsizetype end;
};
void CheckRtcDatePart(int field, const QByteArray& fieldText, QByteArray& stampText,
                      RemainingText& remaining, int currentYear);
void CheckRtcTimePart(int field, const QByteArray& fieldText, QByteArray& stampText,
                      RemainingText& remaining);

} // namespace hvx
