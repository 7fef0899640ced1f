/*
 * Runs the application's start-up against a Default.mag in the program folder that is missing,
 * empty, longer than a readable one, or a FIFO, and checks that each case ends the program with
 * one critical message. The login form is registered as frmNoLogin, whose loads are counted in
 * g_logins, so any start-up that gets as far as the login shows up in the count. Each row starts
 * twice, so the file the first start leaves behind must end the second start in the same way.
 */
#include "CoreForms.h"
#include "SaveTargets.h"
#include "StartUp.h"
#include "TestApp.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

using namespace hvx;
using namespace hvx::test;

namespace {

// A login that never opens: counts whether start-up got as far as the login.
int g_logins = 0;
class frmNoLogin : public Form {
public:
    frmNoLogin() : Form(QStringLiteral("frmPword")) {}
    // The test resets this to zero before each row, so any value above zero means the start-up got
    // past the file check.
    void Form_Load() override { ++g_logins; }
};

} // namespace

class TestStartUp : public QObject {
    Q_OBJECT
private slots:
    void withoutAReadableDefaultMagTheProgramEnds_data() {
        QTest::addColumn<QString>("kind"); // "absent", "file" or "FIFO"
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<qint64>("sizeAfter");
        QTest::newRow("absent") << "absent" << QByteArray() << qint64(0);
        QTest::newRow("empty") << "file" << QByteArray() << qint64(0);
        QTest::newRow("one line too many") << "file" << QByteArray(459, '0') << qint64(459);
        // Not opened, so the start-up does not wait for a writer before any window shows.
        QTest::newRow("a FIFO") << "FIFO" << QByteArray() << qint64(0);
    }
    void withoutAReadableDefaultMagTheProgramEnds() {
        QFETCH(QString, kind);
        QFETCH(QByteArray, content);
        QFETCH(qint64, sizeAfter);
        TestApp t(nullptr, false);
        registerCoreForms(t.app().forms);
        g_logins = 0;
        // Registered after registerCoreForms under the same name, so a login the start-up creates
        // is this counting form.
        t.app().forms.registerForm(QStringLiteral("frmPword"), [] { return new frmNoLogin; });
        const QString mag = QDir(t.programFolder()).filePath(QStringLiteral("Default.mag"));
        if (kind == "file") {
            QFile f(mag);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        } else if (kind == "FIFO") {
            QVERIFY(makeFifo(mag));
        }
        bool quit = false;
        t.app().onEnd = [&] { quit = true; };

        // The message list is not cleared between starts, so after start 1 it holds one message
        // and after start 2 it holds two; the last one is checked each time.
        for (int start = 1; start <= 2; ++start) {
            quit = false;
            {
                const FifoRescue rescue(mag);
                QVERIFY(!StartApplication(t.app()));
                QVERIFY2(!rescue.rescued(), "the start-up waited on the FIFO");
            }
            QCOMPARE(t.dialogs.messages.size(), start);
            const ShownMessage& m = t.dialogs.last();
            QCOMPARE(m.text, QStringLiteral("Cannot open file 'Default.mag', Program terminate ! "));
            QCOMPARE(m.buttons, MsgButtons::OK);
            QCOMPARE(m.icon, MsgIcon::Critical);
            QCOMPARE(m.title, QString());
            QVERIFY(quit);
            QVERIFY(t.app().ended());
            // Nothing else was shown; the missing file was left behind empty.
            QCOMPARE(g_logins, 0);
            QVERIFY(!t.app().forms.isLoaded(QStringLiteral("MDIfrmMain")));
            QVERIFY(QFile::exists(mag));
            if (kind == "FIFO") QCOMPARE(describePath(mag), QStringLiteral("FIFO"));
            else QCOMPARE(QFileInfo(mag).size(), sizeAfter);
        }
    }
};

QTEST_MAIN(TestStartUp)
#include "tst_startup.moc"
