#include "UploadConversion.h"

#include "Frames.h"

#include <algorithm>
#include <cstring>

namespace hvx {

namespace {

constexpr qsizetype HeaderLength = 14;  // STX, machine ID, five count digits
constexpr qsizetype MachineIdLength = 8;
constexpr qsizetype CountDigits = 5;
constexpr qsizetype MinimumWithStamp = 17; // shorter streams give the header lines only
constexpr qsizetype StampLength = 6;
// After a record, a further stamp and record need at least this many characters.
constexpr qsizetype MinimumForNextRecord = 8;

// Blanks off both ends of the remaining text.
void trimBlanks(RemainingText& r) {
    while (r.begin < r.end && r.data[r.begin] == ' ') ++r.begin;
    while (r.end > r.begin && r.data[r.end - 1] == ' ') --r.end;
}

// Cuts the rest of a failing first stamp off the remaining text and falls back.
void fallBack(qsizetype cut, QByteArray& stampText, RemainingText& r) {
    r.begin = std::min(r.begin + cut, r.end);
    trimBlanks(r);
    stampText = FallbackStampText;
}

// A field value as at least two decimal digits.
QByteArray twoDigits(int value) {
    QByteArray text = QByteArray::number(value);
    if (value < 10) text.prepend('0');
    return text;
}

void appendTwoDigits(QByteArray& out, int value) {
    out.append(char('0' + value / 10));
    out.append(char('0' + value % 10));
}

// The stamp text of a stamp in front of any record after the first.
void appendLaterStamp(QByteArray& out, const unsigned char* b) {
    // Ranges are checked on the raw bytes: month 12, day 31, hour 24, minute and second 60. A
    // byte below 0x10 or a year past 99 has no two-digit text and falls back as well.
    const bool inRange = b[1] <= 28 && b[2] <= 47 && b[3] <= 40 && b[4] <= 76 && b[5] <= 76 && b[0] <= 0x73 &&
                         std::all_of(b, b + StampLength, [](unsigned char c) { return c >= 0x10; });
    if (!inRange) {
        out.append(FallbackStampText);
        return;
    }
    static constexpr char separators[] = "// ::"; // in front of month, day, hour, minute, second
    out.append("20");
    appendTwoDigits(out, b[0] - 0x10);
    for (int i = 1; i < StampLength; ++i) {
        out.append(separators[i - 1]);
        appendTwoDigits(out, b[i] - 0x10);
    }
}

// Index of the first "," CR in [from, end), or -1.
qsizetype findRecordEnd(const char* data, qsizetype from, qsizetype end) {
    qsizetype i = from;
    while (i < end) {
        const void* hit = std::memchr(data + i, CR, size_t(end - i));
        if (!hit) return -1;
        const qsizetype cr = static_cast<const char*>(hit) - data;
        if (cr > from && data[cr - 1] == ',') return cr - 1;
        i = cr + 1;
    }
    return -1;
}

ConversionResult failed(ConversionResult r, const char* description) {
    r.ok = false;
    r.failure = QString::fromLatin1(description);
    r.report.clear();
    r.RecordCount = 0;
    r.VoidCount = 0;
    return r;
}

} // namespace

void CheckRtcDatePart(int field, const QByteArray& fieldText, QByteArray& stampText, RemainingText& remaining,
                      int currentYear) {
    switch (field) {
    case 1:
        // The stamp text is "/" and the year's two digits: it becomes the four-digit year.
        stampText = "20" + stampText.mid(1);
        if (stampText.toLongLong() > currentYear) fallBack(5, stampText, remaining);
        break;
    case 2:
        if (fieldText.toInt() > 12) fallBack(4, stampText, remaining);
        break;
    case 3:
        if (fieldText.toInt() > 31) fallBack(3, stampText, remaining);
        break;
    default: break;
    }
}

void CheckRtcTimePart(int field, const QByteArray& fieldText, QByteArray& stampText, RemainingText& remaining) {
    switch (field) {
    case 1:
        stampText += ' ' + fieldText;
        if (fieldText.toInt() > 24) fallBack(2, stampText, remaining);
        break;
    case 2:
        stampText += ':' + fieldText;
        if (fieldText.toInt() > 60) fallBack(1, stampText, remaining);
        break;
    case 3:
        stampText += ':' + fieldText;
        if (fieldText.toInt() > 60) fallBack(0, stampText, remaining);
        break;
    default: break;
    }
}

ConversionResult ConvertRawToText(QByteArrayView heldCopy, const ConversionOptions& options,
                                  const std::function<void()>& step) {
    ConversionResult r;
    const char* data = heldCopy.data();
    const qsizetype size = heldCopy.size();

    // Header: STX, then the machine ID and the count digits with blanks off both ends.
    if (size >= 1 && data[0] == STX) {
        // Only blanks go: tabs and other control characters stay part of the fields.
        RemainingText header{data, 1, std::min(size, HeaderLength)};
        trimBlanks(header);
        const QByteArray fields(data + header.begin, header.end - header.begin);
        r.MachineId = fields.left(MachineIdLength);
        int power = 10000;
        for (qsizetype at = MachineIdLength; at < MachineIdLength + CountDigits; ++at, power /= 10) {
            if (at >= fields.size() || fields[at] == ' ')
                return failed(r, "The upload data is damaged: its header lacks a digit of the record count.");
            r.RecordCount += (static_cast<unsigned char>(fields[at]) - 48) * power;
        }
    }
    if (r.RecordCount < 0) r.RecordCount = 0;

    QByteArray lines;
    if (size >= MinimumWithStamp) {
        RemainingText rest{data, HeaderLength, size};

        // The first stamp: a field out of range makes it fall back and ends it.
        QByteArray stampText;
        for (int part = 0; part < 2 && stampText != FallbackStampText; ++part) {
            for (int field = 1; field <= 3 && stampText != FallbackStampText; ++field) {
                if (rest.begin >= rest.end)
                    return failed(r, "The upload data is damaged: it ends inside the first clock stamp.");
                const int code = static_cast<unsigned char>(data[rest.begin++]);
                if (code < 0x10)
                    return failed(r, "The upload data is damaged: its first clock stamp holds a byte below 10 hex.");
                const QByteArray fieldText = twoDigits(code - 0x10);
                if (part == 0) {
                    stampText += '/' + fieldText;
                    CheckRtcDatePart(field, fieldText, stampText, rest, options.currentYear);
                } else {
                    CheckRtcTimePart(field, fieldText, stampText, rest);
                }
            }
        }
        if (step) step();

        // Records: each ends with "," CR and, but for the first, follows a stamp of its own.
        QByteArray stamp = stampText;
        lines.reserve(rest.end - rest.begin + (rest.end - rest.begin) / 2);
        qsizetype at = rest.begin;
        for (;;) {
            const qsizetype recordEnd = findRecordEnd(data, at, rest.end);
            if (recordEnd < 0) break;
            const qsizetype length = recordEnd - at;
            if (length >= 2 && data[at] == '%' && data[at + 1] == '\0') {
                ++r.VoidCount;
            } else {
                if (options.RtcStampEnabled) {
                    lines.append(stamp);
                    lines.append(',');
                }
                if (length > 1) lines.append(data + at + 1, length - 1);
                lines.append("\r\n");
            }
            at = recordEnd + 2;
            if (step) step();
            if (rest.end - at < MinimumForNextRecord) break;
            stamp.resize(0); // keeps its capacity
            appendLaterStamp(stamp, reinterpret_cast<const unsigned char*>(data + at));
            at += StampLength;
        }
    }

    QByteArray head;
    if (options.MachineIdEnabled) head += "Machine ID: " + r.MachineId + "\r\n\r\n";
    head += QByteArray::number(qint64(r.RecordCount) - r.VoidCount) + " record(s) received\r\n \r\n";
    head.reserve(head.size() + lines.size());
    head += lines;
    r.report = QString::fromLatin1(head);
    r.ok = true;
    return r;
}

ConversionResult ConvertRawToText(const QByteArrayList& heldCopy, const ConversionOptions& options,
                                  const std::function<void()>& step) {
    if (heldCopy.size() == 1) return ConvertRawToText(QByteArrayView(heldCopy.first()), options, step);
    return ConvertRawToText(QByteArrayView(heldCopy.join()), options, step);
}

} // namespace hvx
