#pragma once
#include "SettingsImage.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <optional>

namespace hvxsim {

// Cuts the byte stream from the PC into frames: STX up to the next ETX. Bytes outside a frame
// are dropped, a new STX starts the frame again, and a frame that grows past any real frame's
// length is dropped, so junk never stops the frames that follow.
class FrameSplitter {
public:
    static constexpr int MaxFrame = 1024;
    // Takes received bytes; returns the frames they complete.
    QList<QByteArray> feed(const QByteArray& bytes);

private:
    QByteArray m_frame; // from STX on, empty between frames
};

struct Record {
    QDateTime stamp;
    QByteArray text; // the first character is the code ID, the report leaves it out
};

// The upload stream: STX, machine ID (8), record count (5 digits), then per record its six
// clock bytes, its characters and "," CR.
QByteArray UploadStream(const QByteArray& machineId, const QList<Record>& records);
// `count` records: record n is "A" and n in 12 digits, stamped 2024-01-02 08:00:00 plus n-1 s.
QList<Record> GeneratedRecords(int count);

// What the scanner answers, and what it keeps: password, records, clock, settings.
class Scanner {
public:
    enum class Kind { Login, LinkCheck, Download, Erase, ChangePassword, SetClock, ReadClock, Settings, Unknown };
    struct Answer {
        Kind kind = Kind::Unknown;
        QByteArray bytes;
    };

    // `password` as typed (padded here); `stream` a ready upload stream.
    Scanner(const QByteArray& password, const QByteArray& machineId, const QByteArray& stream);

    // A whole frame from STX to ETX. Every frame gets an answer; a frame the scanner does not
    // accept (wrong password, bad checksum, unknown command) gets the refusal.
    Answer answer(const QByteArray& frame, const QDateTime& systemNow);

    QByteArray password() const { return m_password; }
    std::optional<hvx::SettingsImage> settings() const { return m_settings; }
    QDateTime clock(const QDateTime& systemNow) const { return systemNow.addMSecs(m_clockOffsetMs); }

private:
    Answer command(const QByteArray& content, const QDateTime& systemNow);
    Answer settingsFrame(const QByteArray& body);

    QByteArray m_password;
    QByteArray m_machineId;
    QByteArray m_stream;
    qint64 m_clockOffsetMs = 0;
    std::optional<hvx::SettingsImage> m_settings;
};

} // namespace hvxsim
