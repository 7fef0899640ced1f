/*
 * Drives the Transmit page (frmTransmit) over a fake serial line and checks each byte it writes,
 * each box it shows and the state it leaves behind. Rig sets answer as the line's responder.
 * answer records the progress bar and Label3 at every write, and it answers the erase frame and
 * the finished settings frame with replies that each test can set, hold back or leave empty.
 * dialogs.onMessage snapshots the page whenever a box comes up. A press runs through the question,
 * the erase frame, then the settings frame as one header write followed by single bytes, then the
 * wait for the reply. expectedFrame and expectedChecksum rebuild that frame independently of the
 * page.
 */
#include "FakeSerialPort.h"
#include "Frames.h"
#include "LinkForms.h"
#include "SettingsFile.h"
#include "TestApp.h"
#include "frmTransmit.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <utility>

using namespace hvx;
using namespace hvx::test;

namespace {

// Texts are compared exactly, so their spacing, trailing blanks and line breaks are part of what
// the page must show.
const QString kQuestion = QStringLiteral("All data store in scanner will be erased. Are you sure ? ");
const QString kEraseFailed = QStringLiteral("Communications failed to establish.   \r\n"
                                            "Check physical connections and  \r\n"
                                            "make sure reader is powered up.");
const QString kCommError = QStringLiteral("Communication Error ! (2)");
const QString kTimeOut = QStringLiteral("Device time out !(2) ");
const QString kOk = QStringLiteral("Transmit O.K. ");

// The frame the scanner expects, worked out byte by byte from the image and the password as
// it travels (already trimmed and padded).
int expectedChecksum(const SettingsImage& image, const QByteArray& framePassword) {
    int sum = 0;
    for (char c : framePassword)
        sum += static_cast<unsigned char>(c);
    sum += 'Z';
    for (int i = 0; i < 128; ++i)
        sum += image[i];
    return (sum & 0x5F) | 0x20;
}

// The frame is STX, the password, 'Z', two characters per cell, two for the checksum and ETX. With
// an eight-character password that is 1 + 8 + 1 + 256 + 2 + 1 = 269 bytes.
QByteArray expectedFrame(const SettingsImage& image, const QByteArray& framePassword) {
    const int checksum = expectedChecksum(image, framePassword);
    QByteArray f = "\x02" + framePassword + "Z";
    auto nibbles = [&f](int v) {
        // Each nibble is added to 0x30, so 0..9 become '0'..'9' and 10..15 become ':'..'?'. The
        // checksum 0x7A therefore goes out as 0x37 0x3A.
        f += static_cast<char>(0x30 + v / 16);
        f += static_cast<char>(0x30 + v % 16);
    };
    for (int i = 0; i < 128; ++i)
        nibbles(image[i]);
    nibbles(checksum);
    f += '\x03';
    return f;
}

// Cell 1 is 48 and cell 2 is 85. A step of 37 makes neighbouring cells differ, so a shifted or
// swapped cell shows up.
SettingsImage patternImage() {
    SettingsImage img;
    for (int i = 0; i < 128; ++i)
        img.set(i, (i * 37 + 11) % 256);
    return img;
}

// Cells 128 and 129 are skipped because a transmit writes the checksum and 3 into them. Cells 130
// and 131 must survive unchanged.
bool sameSettings(const SettingsImage& a, const SettingsImage& b) {
    for (int i = 0; i < 128; ++i)
        if (a[i] != b[i]) return false;
    return a[130] == b[130] && a[131] == b[131];
}

// A box's text, icon and title in one comparable line.
QString box(const QString& text, MsgIcon icon, const QString& title) {
    // The icon goes in as its number, so a mismatch prints all three parts side by side.
    return QStringLiteral("%1 | icon %2 | %3").arg(text).arg(int(icon)).arg(title);
}

// What the page looked like when a message box came up.
struct Snapshot {
    QString text;
    MsgIcon icon;
    QString title;
    bool portOpen;
    bool label3Visible;
    bool barVisible;
    // -2 marks that the page no longer existed when the box came up.
    int barValue;
    bool barPaints; // the bar is drawn as it changes
    // Seconds on the test clock at the moment the box appeared.
    double atSeconds;
    QString box() const { return ::box(text, icon, title); }
};

// A transmit page on a fake line whose far end answers like a scanner.
struct Rig {
    // Members are initialised in declaration order, so ports exists before t takes its address and
    // before line copies ports.line.
    FakeSerialPortFactory ports;
    TestApp t{&ports};
    std::shared_ptr<FakeLine> line = ports.line;
    QPointer<frmTransmit> page;

    QByteArray eraseReply = MakeAckFrame();    // empty: silent
    QByteArray settingsReply = MakeAckFrame(); // empty: silent
    // Hold the reply back and press "Transmit" again while the page waits for it.
    bool pressDuringEraseWait = false;
    bool pressDuringFinalWait = false;
    // Run this (once) from the event loop while the page waits, after the given write.
    std::function<void()> duringWait;
    // -1 never equals a write count, so duringWait stays idle unless a test sets this.
    int duringWaitAfterWrite = -1;

    // The settings frame as the responder saw it once it ended with ETX; it stays empty if that
    // never happened.
    QByteArray settingsReceived;
    // Stays -1 until the settings frame ends. It then holds the test-clock time of that moment,
    // which is used to measure the wait for the reply.
    double settingsDoneAt = -1;
    QList<int> barAtWrite;     // the bar's value as each byte or block went out
    QList<bool> label3AtWrite; // Label3's visibility as each byte or block went out
    QList<Snapshot> shown;

    Rig() {
        // Zero real sleep lets ten-second waits finish at once while the test clock still counts
        // them.
        t.clock.realSleepMs = 0;
        // The page unloads itself when nobody is logged in, so every rig starts logged in.
        t.state().LoggedIn = true;
        t.state().AckFrame = MakeAckFrame();
        t.state().NakFrame = MakeNakFrame();
        registerLinkForms(t.app().forms);
        // Each time the page writes, the fake line hands the bytes gathered so far to answer, and
        // the returned bytes are its reply.
        line->responder = [this](const QByteArray& pending) { return answer(pending); };
        // Each box is recorded with the page's state at that instant, so tests can check what was
        // visible before the page tidied up.
        t.dialogs.onMessage = [this](const ShownMessage& m) {
            shown << Snapshot{m.text,
                              m.icon,
                              m.title,
                              line->isOpen,
                              page && page->Label3->isVisible(),
                              page && page->ProgressBar1->isVisible(),
                              page ? page->ProgressBar1->value() : -2,
                              page && page->ProgressBar1->updatesEnabled(),
                              t.clock.elapsedSeconds()};
        };
    }

    // Returns null when the form refuses to load.
    frmTransmit* open() {
        page = t.app().forms.get<frmTransmit>(QStringLiteral("frmTransmit"));
        if (page) page->show();
        return page;
    }
    void press() { QTest::mouseClick(page->Command2, Qt::LeftButton); }
    // Opens the page and presses "Transmit" once; the box that ended the press, when the
    // question and exactly one more box came up.
    const Snapshot* transmitOnce() {
        open();
        press();
        return shown.size() == 2 ? &shown.last() : nullptr;
    }

    QByteArray answer(const QByteArray& pending) {
        // The hook runs only once, because std::exchange clears it. The zero-delay timer makes it
        // run from the event loop during the page's wait rather than inside the write.
        if (line->writes.size() == duringWaitAfterWrite && duringWait)
            QTimer::singleShot(0, std::exchange(duringWait, nullptr));
        // One entry is added per write, so index 0 belongs to the erase frame and index 1 to the
        // settings header.
        if (page) {
            barAtWrite << page->ProgressBar1->value();
            label3AtWrite << page->Label3->isVisible();
        }
        // Only the exact erase frame for the current login password counts as an erase.
        if (pending == EraseFrame(t.state().LoginPassword)) {
            if (std::exchange(pressDuringEraseWait, false)) return later(eraseReply);
            return eraseReply;
        }
        // More than 13 bytes ending in ETX is taken as the finished settings frame. Until its ETX
        // arrives, writes get no answer.
        if (pending.size() > 13 && pending.endsWith('\x03')) {
            settingsReceived = pending;
            settingsDoneAt = t.clock.elapsedSeconds();
            // The flag is cleared as it is read, so only the first settings frame is held back.
            if (std::exchange(pressDuringFinalWait, false)) return later(settingsReply);
            return settingsReply;
        }
        return {};
    }
    QByteArray later(const QByteArray& reply) {
        // The reply arrives from the event loop after a second press. With page as the context
        // object, nothing runs once the page is gone. pending is cleared before the reply is
        // delivered.
        QTimer::singleShot(0, page, [this, reply] {
            press();
            line->pending.clear();
            line->receive(reply);
        });
        return {};
    }

    // Writes made after the erase frame.
    QList<QByteArray> settingsWrites() const { return line->writes.mid(1); }
    // Counting question boxes shows whether a press started a new transmit.
    int questions() const { return static_cast<int>(t.dialogs.texts().count(kQuestion)); }
};

} // namespace

class TestTransmit : public QObject {
    Q_OBJECT
  private slots:
    void pageAsLoaded_data() {
        QTest::addColumn<int>("port");
        QTest::newRow("port 1") << 1;
        QTest::newRow("port 16") << 16;
        QTest::newRow("port beyond the list") << 23;
    }
    void pageAsLoaded() {
        QFETCH(int, port);
        Rig r;
        r.t.state().CommPortNumber = static_cast<std::int16_t>(port);
        frmTransmit* p = r.open();
        QVERIFY(p);

        // Port 23 lies beyond the 16 entries of the list, yet the box must still show it.
        QCOMPARE(p->SPort->currentText(), QString::number(port));
        QVERIFY(!p->SPort->isEnabled());
        QCOMPARE(p->SPort->count(), 16);
        QCOMPARE(p->SPort->itemText(0), QStringLiteral("1"));
        QCOMPARE(p->SPort->itemText(15), QStringLiteral("16"));

        QCOMPARE(p->SSTab1->count(), 1);
        QCOMPARE(p->SSTab1->tabText(0), QStringLiteral("Tab 0"));
        QCOMPARE(p->Command2->text(), QStringLiteral("Transmit"));
        QVERIFY(p->Command2->isEnabled());

        for (QGroupBox* f : {p->Frame1, p->Frame2, p->Frame3, p->Frame4})
            QVERIFY(!f->isEnabled());
        QVERIFY(p->Frame1->isVisible() && p->Frame2->isVisible() && p->Frame4->isVisible());
        // Frame3 stays hidden inside the page while Frames 1, 2 and 4 show.
        QVERIFY(!p->Frame3->isVisibleTo(p));
        QCOMPARE(p->Frame1->title(), QStringLiteral("Baud Rate"));
        QCOMPARE(p->Frame3->title(), QStringLiteral("Stop Bit"));
        const QStringList rates{"38400", "19200", "9600", "4800", "2400", "1200", "600", "300"};
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(p->Option1[i]->text(), rates[i]);
            QVERIFY(!p->Option1[i]->isEnabled());
            // Only 19200 (index 1) is checked, and only 300 (index 7) is hidden.
            QCOMPARE(p->Option1[i]->isChecked(), i == 1);
            QCOMPARE(p->Option1[i]->isVisibleTo(p), i != 7);
        }
        QVERIFY(p->Option2[0]->isChecked() && p->Option2[0]->isVisibleTo(p));
        QVERIFY(!p->Option2[1]->isChecked() && !p->Option2[1]->isVisibleTo(p));
        QVERIFY(p->Option2[3]->isChecked());
        QCOMPARE(p->Option2[3]->parentWidget(), p->Frame3);
        QVERIFY(p->Option3[0]->isChecked());
        QCOMPARE(p->Option3[2]->text(), QStringLiteral("Odd"));

        QCOMPARE(p->Label1->text(), QStringLiteral("Transmit :"));
        QVERIFY(!p->ProgressBar1->isVisible());
        QCOMPARE(p->Label3->text(), QStringLiteral("Processing ......"));
        QCOMPARE(p->Label3->palette().color(QPalette::WindowText), QColor(0, 128, 0));
        QVERIFY(!p->Label3->isVisible());
        // The bar and its labels sit below the tab, not on it.
        QVERIFY(!p->SSTab1->isAncestorOf(p->ProgressBar1));
        QVERIFY(p->SSTab1->isAncestorOf(p->Command2));
        // Loading the page must not open the port.
        QCOMPARE(r.line->opens, 0);
    }

    void notLoggedInUnloadsItself() {
        Rig r;
        r.t.state().LoggedIn = false;
        QVERIFY(r.open() == nullptr);
        // A refused page is also unloaded, not just hidden.
        QVERIFY(!r.t.app().forms.isLoaded(QStringLiteral("frmTransmit")));
    }

    void activationCaption_data() {
        QTest::addColumn<bool>("rs232");
        QTest::addColumn<QString>("caption");
        QTest::newRow("RS-232 mode") << true << QString();
        QTest::newRow("after reloading the defaults") << false << QStringLiteral("Tab 0");
    }
    void activationCaption() {
        QFETCH(bool, rs232);
        QFETCH(QString, caption);
        Rig r;
        r.t.state().Rs232Mode = rs232;
        frmTransmit* p = r.open();
        p->Form_Activate();
        QCOMPARE(p->SSTab1->tabText(0), caption);
        QCOMPARE(p->SSTab1->currentIndex(), 0);
    }

    void tabClickShowsCurrentPort() {
        Rig r;
        r.t.state().CommPortNumber = 4;
        frmTransmit* p = r.open();
        // The port changes after loading, and the box keeps showing 4 until the tab is clicked.
        r.t.state().CommPortNumber = 9;
        QCOMPARE(p->SPort->currentText(), QStringLiteral("4"));
        QTabBar* bar = p->SSTab1->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
        QCOMPARE(p->SPort->currentText(), QStringLiteral("9"));
        QCOMPARE(p->SSTab1->currentIndex(), 0);
    }

    void transmitsTheImage_data() {
        QTest::addColumn<QByteArray>("loginPassword");
        QTest::addColumn<QByteArray>("framePassword");
        QTest::addColumn<bool>("factory");
        // The second column is the password as the frame must carry it: leading blanks are dropped
        // and the rest is padded back to eight, while a nine-character password passes whole.
        QTest::newRow("empty password, factory image") << QByteArray(8, ' ') << QByteArray(8, ' ') << true;
        QTest::newRow("short password, every nibble")
            << QByteArray("ab12    ") << QByteArray("ab12    ") << false;
        QTest::newRow("leading blank is dropped")
            << QByteArray(" x      ") << QByteArray("x       ") << false;
        QTest::newRow("nine characters stay nine")
            << QByteArray("abcdefghi") << QByteArray("abcdefghi") << true;
        // A pasted tab or CR reaches the login's password; only blanks are trimmed away.
        QTest::newRow("tab and CR are no blanks")
            << QByteArray(" \tab\r   ") << QByteArray("\tab\r    ") << false;
    }
    void transmitsTheImage() {
        QFETCH(QByteArray, loginPassword);
        QFETCH(QByteArray, framePassword);
        QFETCH(bool, factory);
        Rig r;
        r.t.state().LoginPassword = loginPassword;
        r.t.state().CommPortNumber = 5;
        // factory loads the default settings from the program folder; otherwise the patterned
        // image is used.
        if (factory)
            QVERIFY(LoadDefaultSettings(r.t.state(), r.t.programFolder()));
        else
            r.t.state().SettingCells = patternImage();
        // SettingsModified is set first, so that the check after the transmit shows it was not
        // cleared.
        r.t.state().SettingsModified = true;
        const SettingsImage before = r.t.state().SettingCells;
        const QByteArray expected = expectedFrame(before, framePassword);
        r.open();
        r.press();

        QCOMPARE(r.t.dialogs.messages.size(), 2);
        const ShownMessage& q = r.t.dialogs.messages.first();
        QCOMPARE(box(q.text, q.icon, q.title), box(kQuestion, MsgIcon::Information, QStringLiteral("New")));
        QCOMPARE(q.buttons, MsgButtons::OKCancel);

        // The erase frame is built from the login password as it is stored.
        QCOMPARE(r.line->writes.first(), EraseFrame(loginPassword));
        QCOMPARE(r.settingsReceived, expected);
        // The header goes out in one write, every other byte alone.
        const QList<QByteArray> writes = r.settingsWrites();
        // One header write is followed by 256 cell nibbles, 2 checksum nibbles and ETX, each sent
        // alone: 1 + 259 = 260 writes.
        QCOMPARE(writes.size(), 260);
        // The header is STX, the password and 'Z', so its size is the password's size plus 2.
        QCOMPARE(writes.first(), expected.left(framePassword.size() + 2));
        for (int k = 1; k < writes.size(); ++k)
            QCOMPARE(writes[k].size(), 1);
        // The bar stands at a cell's number while that cell goes out, and Label3 is gone.
        for (int k = 1; k < writes.size(); ++k) {
            const int write = k + 1; // counted with the erase frame
            // Each cell takes two nibbles: k = 1 and 2 see 0, and k = 3 and 4 see 1. The checksum
            // nibbles (k = 257, 258) see 128, and ETX (k = 259) sees 129.
            QCOMPARE(r.barAtWrite[write], (k - 1) / 2);
            QVERIFY(!r.label3AtWrite[write]);
        }
        QCOMPARE(r.line->openPort, 5);
        QCOMPARE(r.t.state().CommPortNumber, 5);

        const Snapshot& ok = r.shown.last();
        QCOMPARE(ok.box(), box(kOk, MsgIcon::None, QStringLiteral("Transmit Setting to HVX Scanner")));
        QVERIFY(ok.portOpen); // closed after the box
        QVERIFY(!r.line->isOpen);
        QVERIFY(!r.page->ProgressBar1->isVisible());
        QVERIFY(!r.page->Label3->isVisible());

        const SettingsImage& after = r.t.state().SettingCells;
        QVERIFY(sameSettings(before, after));
        // Cell 128 keeps the checksum that was sent, and cell 129 keeps the value 3.
        QCOMPARE(after[128], expectedChecksum(before, framePassword));
        QCOMPARE(after[129], 3);
        QVERIFY(r.t.state().SettingsModified);
        QVERIFY(!r.page->transmitting());
    }

    void emptyPasswordAndZeroImageEndWith373A03() {
        Rig r;
        r.open();
        r.press();
        // Eight blanks and all-zero cells give 269 bytes: 256 '0' nibbles, then the checksum 0x7A
        // sent as 0x37 0x3A, as worked out at expectedChecksum.
        QCOMPARE(r.settingsReceived.size(), 269);
        QCOMPARE(r.settingsReceived.left(10), QByteArray("\x02        Z"));
        QCOMPARE(r.settingsReceived.mid(10, 256), QByteArray(256, '0'));
        QCOMPARE(r.settingsReceived.right(3), QByteArray("\x37\x3A\x03"));
        QCOMPARE(r.t.state().SettingCells[128], 0x7A);
    }

    void cancelSendsNothing() {
        Rig r;
        // The queued answer makes the question return Cancel.
        r.t.dialogs.answers.push_back(MsgAnswer::Cancel);
        const SettingsImage before = r.t.state().SettingCells;
        r.open();
        r.press();
        QCOMPARE(r.t.dialogs.texts(), QStringList{kQuestion});
        QCOMPARE(r.line->opens, 0);
        QVERIFY(r.line->written.isEmpty());
        QVERIFY(r.t.state().SettingCells == before);
        QVERIFY(!r.page->transmitting());
    }

    void silentEraseGivesUpAfterTenSeconds_data() {
        QTest::addColumn<QTime>("start");
        QTest::newRow("morning") << QTime(10, 0, 0);
        // Starting five seconds before midnight checks that the ten-second limit holds across the
        // change of day.
        QTest::newRow("across midnight") << QTime(23, 59, 55);
    }
    void silentEraseGivesUpAfterTenSeconds() {
        QFETCH(QTime, start);
        Rig r;
        r.t.clock.start = QDateTime(QDate(2026, 12, 17), start);
        r.eraseReply.clear();
        r.t.state().SettingCells = patternImage();
        const SettingsImage before = r.t.state().SettingCells;
        const Snapshot* outcome = r.transmitOnce();
        QVERIFY(outcome);
        const Snapshot& s = *outcome;
        QCOMPARE(s.box(), box(kEraseFailed, MsgIcon::Information, QStringLiteral("Erase Data in HVX")));
        // The box must come just after ten seconds on the test clock, neither earlier nor much
        // later.
        QVERIFY2(s.atSeconds > 10.0 && s.atSeconds < 10.5, qPrintable(QString::number(s.atSeconds)));
        // Label3 was still showing when the box came up, and it is hidden afterwards.
        QVERIFY(s.label3Visible);
        QVERIFY(s.portOpen);
        QVERIFY(!r.page->Label3->isVisible());
        QVERIFY(!r.line->isOpen);
        QCOMPARE(r.line->writes.size(), 1);          // no settings
        QVERIFY(r.t.clock.processEventsCalls > 100); // the window kept answering
        QVERIFY(r.t.state().SettingCells == before);
    }

    void anyEraseAnswerLetsTheSettingsGo_data() {
        QTest::addColumn<QByteArray>("eraseReply");
        QTest::newRow("acknowledge") << MakeAckFrame();
        QTest::newRow("refusal") << MakeNakFrame();
        // The explicit length 7 keeps the NUL byte.
        QTest::newRow("garbage") << QByteArray("\xFF\x00zz?\x01\x02", 7);
    }
    void anyEraseAnswerLetsTheSettingsGo() {
        QFETCH(QByteArray, eraseReply);
        Rig r;
        r.eraseReply = eraseReply;
        r.open();
        r.press();
        QCOMPARE(r.settingsReceived, expectedFrame(r.t.state().SettingCells, QByteArray(8, ' ')));
        QCOMPARE(r.t.dialogs.last().text, kOk);
        // The erase answer and the pause come first.
        QVERIFY(r.settingsDoneAt > 1.0 && r.settingsDoneAt < 1.2);
    }

    void settingsReply_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("barStays");
        QTest::addColumn<bool>("timesOut");
        const QString transmit = QStringLiteral("Transmit");
        // In these rows, only the exact acknowledge succeeds. Six bytes, a refusal or five bytes
        // of garbage give a communication error, while four bytes or silence give a time-out.
        QTest::newRow("acknowledge") << MakeAckFrame() << kOk << int(MsgIcon::None)
                                     << QStringLiteral("Transmit Setting to HVX Scanner") << false << false;
        QTest::newRow("acknowledge and one more byte")
            << (MakeAckFrame() + 'x') << kCommError << int(MsgIcon::Critical) << transmit << true << false;
        QTest::newRow("refusal") << MakeNakFrame() << kCommError << int(MsgIcon::Critical) << transmit << true
                                 << false;
        QTest::newRow("five bytes of garbage")
            << QByteArray("hello") << kCommError << int(MsgIcon::Critical) << transmit << true << false;
        QTest::newRow("four bytes") << MakeAckFrame().left(4) << kTimeOut << int(MsgIcon::Critical)
                                    << transmit << false << true;
        QTest::newRow("silence") << QByteArray() << kTimeOut << int(MsgIcon::Critical) << transmit << false
                                 << true;
    }
    void settingsReply() {
        QFETCH(QByteArray, reply);
        QFETCH(QString, message);
        QFETCH(int, icon);
        QFETCH(QString, title);
        QFETCH(bool, barStays);
        QFETCH(bool, timesOut);
        Rig r;
        r.settingsReply = reply;
        r.t.state().SettingCells = patternImage();
        const SettingsImage before = r.t.state().SettingCells;
        const Snapshot* outcome = r.transmitOnce();
        QVERIFY(outcome);
        const Snapshot& s = *outcome;
        QCOMPARE(s.box(), box(message, MsgIcon(icon), title));
        QVERIFY(s.portOpen); // the box comes first, then the port closes
        QVERIFY(s.barVisible);
        // When the box shows, the bar stands at 130, one past the 129 it held while ETX went out.
        QCOMPARE(s.barValue, 130);
        QVERIFY(s.barPaints);
        // The wait is measured from the end of the settings frame. A time-out comes just over
        // three seconds later; every other outcome comes at once.
        const double waited = s.atSeconds - r.settingsDoneAt;
        if (timesOut)
            QVERIFY2(waited > 3.0 && waited < 3.5, qPrintable(QString::number(waited)));
        else
            QVERIFY(waited < 0.1);

        QVERIFY(!r.line->isOpen);
        // After a communication error the bar stays full. After success or a time-out it is
        // hidden.
        QCOMPARE(r.page->ProgressBar1->isVisible(), barStays);
        if (barStays) QCOMPARE(r.page->ProgressBar1->value(), r.page->ProgressBar1->maximum());
        QVERIFY(!r.page->Label3->isVisible());
        QVERIFY(sameSettings(before, r.t.state().SettingCells));
        QVERIFY(!r.page->transmitting());
    }

    void portThatCannotOpen_data() {
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("missing");
        QTest::newRow("missing device") << 3 << true;
        // Port 0 is refused even though no fault is set on the line.
        QTest::newRow("number the system rejects") << 0 << false;
    }
    void portThatCannotOpen() {
        QFETCH(int, port);
        QFETCH(bool, missing);
        Rig r;
        r.t.state().CommPortNumber = static_cast<std::int16_t>(port);
        if (missing) r.line->openFails = SerialError::Kind::NotFound;
        r.t.state().SettingCells = patternImage();
        const SettingsImage before = r.t.state().SettingCells;
        r.open();
        r.press();
        QCOMPARE(r.t.dialogs.messages.size(), 2);
        const ShownMessage& m = r.t.dialogs.last();
        // The port error box has no title.
        QCOMPARE(box(m.text, m.icon, m.title),
                 box(QStringLiteral("Comm Port Error ! "), MsgIcon::Critical, QString()));
        QVERIFY(r.line->written.isEmpty());
        QVERIFY(!r.line->isOpen);
        QVERIFY(r.t.state().SettingCells == before);
        QVERIFY(!r.page->transmitting());
    }

    void portInUseByAnotherWindow() {
        Rig r;
        // Another port from the same factory already holds the line, so the page's open must fail
        // and leave that port open.
        auto other = r.ports.create();
        other->open();
        r.open();
        r.press();
        QCOMPARE(r.t.dialogs.last().text, QStringLiteral("Comm Port Error ! "));
        QVERIFY(r.line->written.isEmpty());
        QVERIFY(other->isOpen());
    }

    void cutInTheMiddleEndsInOrder_data() {
        QTest::addColumn<int>("bytesBeforeCut");
        QTest::addColumn<int>("bytesSent"); // a write that does not fit fails whole
        QTest::newRow("during the erase frame") << 5 << 0;
        // The erase frame is 13 bytes. Cutting 4 bytes into the 10-byte header leaves only those
        // 13 sent, because the header write fails whole.
        QTest::newRow("during the header") << 13 + 4 << 13;
        // 13 + 10 + 101 lets the header and exactly 101 single bytes through.
        QTest::newRow("in the middle of the cells") << 13 + 10 + 101 << 13 + 10 + 101;
        // Only the ETX fails here: 13 + 268 of the 13 + 269 bytes get out.
        QTest::newRow("at the end byte") << 13 + 268 << 13 + 268;
    }
    void cutInTheMiddleEndsInOrder() {
        QFETCH(int, bytesBeforeCut);
        QFETCH(int, bytesSent);
        Rig r;
        r.line->failWritesAfter = bytesBeforeCut;
        QVERIFY(LoadDefaultSettings(r.t.state(), r.t.programFolder()));
        const SettingsImage before = r.t.state().SettingCells;
        const Snapshot* outcome = r.transmitOnce();
        QVERIFY(outcome);
        const Snapshot& s = *outcome;
        QCOMPARE(s.box(), box(kCommError, MsgIcon::Critical, QStringLiteral("Transmit")));
        // The port is closed and the bar and Label3 hidden before the error box shows, unlike
        // after a bad reply.
        QVERIFY(!s.portOpen);
        QVERIFY(!s.label3Visible);
        QVERIFY(!s.barVisible);
        QVERIFY(s.barPaints); // the next transmit shows a bar that draws itself
        QCOMPARE(r.line->written.size(), bytesSent);
        QVERIFY(sameSettings(before, r.t.state().SettingCells));
        QVERIFY(!r.page->transmitting());

        // The program goes on: the next press transmits.
        r.line->failWritesAfter = -1;
        // With writes no longer failing, the same page must go through a whole transmit.
        r.press();
        QCOMPARE(r.t.dialogs.last().text, kOk);
    }

    void secondPressDuringTransmitDoesNothing_data() {
        QTest::addColumn<bool>("duringErase");
        QTest::newRow("while waiting for the erase") << true;
        QTest::newRow("while waiting for the reply") << false;
    }
    void secondPressDuringTransmitDoesNothing() {
        QFETCH(bool, duringErase);
        Rig r;
        // The responder holds the reply back and presses again during the chosen wait.
        r.pressDuringEraseWait = duringErase;
        r.pressDuringFinalWait = !duringErase;
        r.open();
        r.press();
        // One question, one open and one erase frame show that the second press started nothing.
        QCOMPARE(r.questions(), 1);
        QCOMPARE(r.line->opens, 1);
        QCOMPARE(r.line->writes.count(EraseFrame(r.t.state().LoginPassword)), 1);
        QCOMPARE(r.settingsReceived.size(), 269);
        // 13 erase bytes plus the 269-byte settings frame.
        QCOMPARE(r.line->written.size(), 13 + 269);
        QCOMPARE(r.t.dialogs.last().text, kOk);

        // Once it has ended, a press starts a new transmit.
        r.press();
        QCOMPARE(r.questions(), 2);
        QCOMPARE(r.line->opens, 2);
    }

    void programEndsDuringAWait_data() {
        QTest::addColumn<int>("afterWrite");
        QTest::addColumn<bool>("eraseAnswered");
        // With afterWrite 1, the end falls during the erase wait or the pause after it. With 261,
        // it falls after the last settings write, which is the erase frame plus 260 writes.
        QTest::newRow("waiting for the erase") << 1 << false;
        QTest::newRow("pausing after the erase") << 1 << true;
        QTest::newRow("waiting for the reply") << 261 << true;
    }
    void programEndsDuringAWait() {
        QFETCH(int, afterWrite);
        QFETCH(bool, eraseAnswered);
        Rig r;
        if (!eraseAnswered) r.eraseReply.clear();
        // A silent settings reply keeps the page waiting, so the end can fall into that wait.
        r.settingsReply.clear();
        r.duringWaitAfterWrite = afterWrite;
        r.duringWait = [&r] { r.t.app().endNow(); };
        r.open();
        r.page->Command2->click();
        // The page has been deleted, so the QPointer reads null.
        QVERIFY(r.page.isNull());
        QVERIFY(r.t.app().ended());
        QVERIFY(!r.line->isOpen);
        // No write follows the point at which the program ended.
        QCOMPARE(r.line->writes.size(), afterWrite);
        QCOMPARE(r.t.dialogs.texts(), QStringList{kQuestion});
    }

    void transmitWritesBackThePortShown() {
        Rig r;
        r.t.state().CommPortNumber = 7;
        r.open();
        // The page sends on the port it shows, 7, and writes 7 back over the 2 set elsewhere.
        r.t.state().CommPortNumber = 2; // changed elsewhere, not shown yet
        r.press();
        QCOMPARE(r.line->openPort, 7);
        QCOMPARE(r.t.state().CommPortNumber, 7);
        // The last write is the lone ETX.
        QCOMPARE(r.line->writes.last(), QByteArray("\x03"));
    }

    void checksumCellsNeverReachAFile() {
        Rig r;
        QVERIFY(LoadDefaultSettings(r.t.state(), r.t.programFolder()));
        r.open();
        r.press();
        QCOMPARE(r.t.dialogs.last().text, kOk);
        // In memory, cell 129 holds 3 after the transmit.
        QCOMPARE(r.t.state().SettingCells[129], 3);

        const QString path = r.t.folder.filePath(QStringLiteral("after.msr"));
        QVERIFY(SaveSettingsFile(r.t.state().SettingCells, path, r.t.dialogs));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray saved = f.readAll();
        QFile shipped(shippedDefaultMag());
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        // The saved file equals the shipped default byte for byte, and reading it back gives zero
        // in cells 128 and 129, so neither the checksum nor the 3 reaches the file.
        QCOMPARE(saved, shipped.readAll());

        SettingsImage reread;
        QVERIFY(LoadSettingsFile(reread, path));
        QCOMPARE(reread[128], 0);
        QCOMPARE(reread[129], 0);
    }
};

// QTEST_MAIN creates the full application that the widgets need.
QTEST_MAIN(TestTransmit)
#include "tst_transmit.moc"
