/*
 * Implements the scanner's side of the protocol. FrameSplitter cuts incoming bytes into STX to ETX
 * frames, and Scanner::answer checks each frame and hands it to command for short CR-ended
 * commands or to settingsFrame for a settings image, returning the kind and the reply bytes. The
 * password, download stream, clock offset and settings persist between frames, so one command
 * changes later answers: erase empties the download, a password change sets what the next login
 * must send, and setting the clock shifts every later clock reading. UploadStream and
 * GeneratedRecords build the stream the scanner starts with.
 */
#include "Scanner.h"

#include "Frames.h"

namespace hvxsim {

using hvx::CR;
using hvx::ETX;
using hvx::STX;

// m_frame persists across calls, so a frame may span reads: feeding "STX A B" and then "C ETX"
// returns nothing, then one frame.
QList<QByteArray> FrameSplitter::feed(const QByteArray& bytes) {
    QList<QByteArray> frames;
    for (char c : bytes) {
        if (c == STX) {
            m_frame = QByteArray(1, STX); // a new start drops an unfinished frame
            continue;
        }
        if (m_frame.isEmpty()) continue; // junk between frames
        m_frame += c;
        if (c == ETX) {
            frames << m_frame;
            m_frame.clear();
        } else if (m_frame.size() > MaxFrame) {
            m_frame.clear();
        }
    }
    return frames;
}

QByteArray UploadStream(const QByteArray& machineId, const QList<Record>& records) {
    QByteArray s;
    s += STX;
    // Longer IDs are cut to 8 characters and shorter ones padded with blanks.
    s += machineId.leftJustified(8, ' ', true);
    // The count wraps to five digits: 123456 records are written as "23456".
    s += QByteArray::number(records.size() % 100000).rightJustified(5, '0');
    for (const Record& r : records) {
        s += hvx::ClockBytes(r.stamp);
        s += r.text;
        s += ",\r";
    }
    return s;
}

QList<Record> GeneratedRecords(int count) {
    const QDateTime first(QDate(2024, 1, 2), QTime(8, 0, 0));
    QList<Record> records;
    records.reserve(count);
    for (int n = 1; n <= count; ++n)
        records.append({first.addSecs(n - 1), "A" + QByteArray::number(n).rightJustified(12, '0')});
    return records;
}

Scanner::Scanner(const QByteArray& password, const QByteArray& machineId, const QByteArray& stream)
    : m_password(password), m_machineId(machineId), m_stream(stream) {
    // The stored password is kept padded, so every later comparison is against the padded form.
    hvx::PadPassword(m_password);
    // After an erase the stream keeps the machine ID it was loaded with.
    if (m_stream.size() >= 9 && m_stream[0] == STX) m_machineId = m_stream.mid(1, 8);
}

Scanner::Answer Scanner::answer(const QByteArray& frame, const QDateTime& systemNow) {
    // Anything not bounded by STX and ETX gets the refusal.
    if (frame.size() < 2 || frame.front() != STX || frame.back() != ETX) return {Kind::Unknown, hvx::MakeNakFrame()};
    const QByteArray body = frame.mid(1, frame.size() - 2);
    // A command body ends with CR and one byte after it; the command is accepted only if
    // rebuilding the frame from its content gives exactly the received bytes, so any difference in
    // that trailing byte is refused.
    if (body.size() >= 2 && body[body.size() - 2] == CR) {
        const QByteArray content = body.left(body.size() - 2);
        if (hvx::CommandFrame(content, 0x7F) != frame) return {Kind::Unknown, hvx::MakeNakFrame()};
        return command(content, systemNow);
    }
    // A settings body is a password of at least 8 bytes, 'Z', then 258 characters that hold the
    // cells in pairs.
    if (body.size() >= 8 + 1 + 258 && body[body.size() - 259] == 'Z') return settingsFrame(body);
    return {Kind::Unknown, hvx::MakeNakFrame()};
}

Scanner::Answer Scanner::command(const QByteArray& content, const QDateTime& systemNow) {
    const QByteArray ack = hvx::MakeAckFrame();
    const QByteArray nak = hvx::MakeNakFrame();
    // The login puts its letter before the password.
    if (content.size() >= 9 && content[0] == 'P' && content.mid(1) == m_password) return {Kind::Login, ack};

    const int pw = static_cast<int>(m_password.size());
    // Every other command is the stored password, one letter, then its payload.
    if (content.size() > pw && content.left(pw) == m_password) {
        const char letter = content[pw];
        const QByteArray payload = content.mid(pw + 1);
        switch (letter) {
        case 'P':
            if (payload.isEmpty()) return {Kind::LinkCheck, ack};
            break;
        case 'D':
            if (payload.isEmpty()) return {Kind::Download, m_stream};
            break;
        case 'E':
            if (payload.isEmpty()) {
                m_stream = UploadStream(m_machineId, {});
                return {Kind::Erase, ack};
            }
            break;
        case 'C':
            if (payload.size() >= 8) {
                m_password = payload;
                return {Kind::ChangePassword, ack};
            }
            break;
        case 'T':
        case 'R':
            if (payload.size() == 6) {
                // A read carries six bytes that are ignored; the reply is the scanner's clock as
                // it now runs.
                if (letter == 'R') return {Kind::ReadClock, hvx::ClockReplyFrame(hvx::ClockBytes(clock(systemNow)))};
                const auto f = hvx::DecodeClockBytes(payload);
                const QDateTime set(QDate(f.year, f.month, f.day), QTime(f.hour, f.minute, f.second));
                if (!set.isValid()) return {Kind::SetClock, nak};
                // Only the offset from system time is kept, so the clock runs on: set to 10:00
                // when the system shows 09:00, it reads 10:30 at 09:30.
                m_clockOffsetMs = systemNow.msecsTo(set);
                return {Kind::SetClock, ack};
            }
            break;
        default:
            break;
        }
        // The password matched but the letter or payload did not, so the frame is refused.
        return {Kind::Unknown, nak};
    }
    // A 'P' frame with the wrong password is still reported as a login, a refused one.
    if (content.startsWith('P')) return {Kind::Login, nak};
    return {Kind::Unknown, nak};
}

Scanner::Answer Scanner::settingsFrame(const QByteArray& body) {
    const QByteArray nak = hvx::MakeNakFrame();
    // Everything before the 'Z' is the password.
    const QByteArray password = body.left(body.size() - 259);
    const QByteArray pairs = body.right(258);
    hvx::SettingsImage image;
    for (int cell = 0; cell <= hvx::SettingsImage::ChecksumCell; ++cell) {
        // Each half is a character 0x30 plus 0 to 15, so "1?" gives 1 × 16 + 15 = 31; any other
        // character refuses the frame.
        const int high = static_cast<unsigned char>(pairs[2 * cell]) - 0x30;
        const int low = static_cast<unsigned char>(pairs[2 * cell + 1]) - 0x30;
        if (high < 0 || high > 15 || low < 0 || low > 15) return {Kind::Settings, nak};
        image.set(cell, high * 16 + low);
    }
    QByteArray padded = password;
    // The sum covers the padding's result, the 'Z' and every setting cell; the checksum cell must
    // match what FrameChecksum makes of it.
    std::int64_t sum = hvx::PadPassword(padded) + 'Z';
    for (int cell = 0; cell < hvx::SettingsImage::SettingCount; ++cell) sum += image[cell];
    if (image[hvx::SettingsImage::ChecksumCell] != hvx::FrameChecksum(sum, 0x5F)) return {Kind::Settings, nak};
    // The password is checked only after the checksum, in the form SettingsFramePassword gives for
    // the stored password.
    if (password != hvx::SettingsFramePassword(m_password)) return {Kind::Settings, nak};
    // The stored image always has EndCell set to 3, whatever the frame held.
    image.set(hvx::SettingsImage::EndCell, 3);
    // Settings change only when a frame is accepted; settings() stays empty until the first one
    // is.
    m_settings = image;
    return {Kind::Settings, hvx::MakeAckFrame()};
}

} // namespace hvxsim
