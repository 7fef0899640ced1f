/*
 * Checks PortMap, which maps COM numbers to device paths through the "Ports" group of an INI file,
 * and comNumberFor, which maps paths back. initTestCase points XDG_CONFIG_HOME at a temporary
 * folder, so the default file becomes hvx/ports.conf there. Each test rewrites that file with
 * writeConf and then builds a fresh PortMap. A COM number without a usable entry falls back to
 * /dev/ttyUSB with the number less one.
 */
#include "PortMap.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace hvx;

class TestPortMap : public QObject {
    Q_OBJECT

    QTemporaryDir m_config;

    QString confFile() const { return m_config.filePath(QStringLiteral("hvx/ports.conf")); }
    // The old file is removed first so that keys from an earlier test cannot survive into this
    // one. The sync and the status check ensure the file is on disk before PortMap reads it.
    void writeConf(const QMap<QString, QString>& ports) {
        QFile::remove(confFile());
        QSettings s(confFile(), QSettings::IniFormat);
        s.beginGroup(QStringLiteral("Ports"));
        for (auto it = ports.begin(); it != ports.end(); ++it) s.setValue(it.key(), it.value());
        s.endGroup();
        s.sync();
        QCOMPARE(s.status(), QSettings::NoError);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_config.isValid());
        QVERIFY(QDir().mkpath(m_config.filePath(QStringLiteral("hvx"))));
        // This is set before any PortMap is built, so defaultConfigFile resolves inside the
        // temporary folder.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    }

    void readsTheUsersConfigFolder() {
        writeConf({{"COM3", "/tmp/hvx-sim-3"}});
        QCOMPARE(PortMap::defaultConfigFile(), confFile());
        QCOMPARE(PortMap().deviceFor(3), std::optional<QString>(QStringLiteral("/tmp/hvx-sim-3")));
    }

    void deviceFor_data() {
        QTest::addColumn<int>("com");
        QTest::addColumn<QString>("device"); // empty: rejected
        QTest::newRow("key present") << 3 << "/tmp/hvx-sim-3";
        // The value "  /dev/pts/9 " written for COM7 must come back trimmed.
        QTest::newRow("key with blanks around") << 7 << "/dev/pts/9";
        QTest::newRow("no key: COM1") << 1 << "/dev/ttyUSB0";
        QTest::newRow("no key: COM12") << 12 << "/dev/ttyUSB11";
        // COM5's empty value counts as no entry and falls back to /dev/ttyUSB4.
        QTest::newRow("empty key") << 5 << "/dev/ttyUSB4";
        // Numbers below 1 yield no device.
        QTest::newRow("zero") << 0 << "";
        QTest::newRow("negative") << -2 << "";
    }
    void deviceFor() {
        QFETCH(int, com);
        QFETCH(QString, device);
        writeConf({{"COM3", "/tmp/hvx-sim-3"}, {"COM7", "  /dev/pts/9 "}, {"COM5", ""}});
        const auto got = PortMap().deviceFor(com);
        if (device.isEmpty()) QVERIFY(!got);
        else QCOMPARE(got, std::optional<QString>(device));
    }

    void withoutAFile() {
        QFile::remove(confFile());
        QCOMPARE(PortMap().deviceFor(2), std::optional<QString>(QStringLiteral("/dev/ttyUSB1")));
        QCOMPARE(PortMap().comNumberFor(QStringLiteral("/dev/ttyUSB1")), std::optional<int>(2));
    }

    void comNumberFor_data() {
        QTest::addColumn<QString>("device");
        QTest::addColumn<int>("com"); // 0: none
        QTest::newRow("entry") << "/tmp/hvx-sim-3" << 3;
        // COM2 and COM9 both name /dev/pts/4, and the lower number is expected.
        QTest::newRow("lowest of two entries") << "/dev/pts/4" << 2;
        QTest::newRow("ttyUSB without entry") << "/dev/ttyUSB5" << 6;
        // /dev/ttyUSB0 is COM1's fallback, but COM1 has its own entry, so no number leads there.
        QTest::newRow("ttyUSB0 moved away by COM1") << "/dev/ttyUSB0" << 0;
        // COM9, whose fallback this path would be, has an entry of its own, and COM4's entry names
        // the path.
        QTest::newRow("ttyUSB named by an entry") << "/dev/ttyUSB8" << 4;
        QTest::newRow("unknown device") << "/dev/ttyS0" << 0;
    }
    void comNumberFor() {
        QFETCH(QString, device);
        QFETCH(int, com);
        writeConf({{"COM1", "/dev/pts/1"},
                   {"COM2", "/dev/pts/4"},
                   {"COM9", "/dev/pts/4"},
                   {"COM3", "/tmp/hvx-sim-3"},
                   {"COM4", "/dev/ttyUSB8"}});
        const auto got = PortMap().comNumberFor(device);
        if (com == 0) QVERIFY2(!got, qPrintable(QString::number(got.value_or(-1))));
        else QCOMPARE(got, std::optional<int>(com));
    }

    // A path given to the constructor replaces the default file. The inner block ends the
    // QSettings object so that its value is written before PortMap reads the file.
    void explicitFile() {
        QTemporaryDir other;
        const QString file = other.filePath(QStringLiteral("ports.conf"));
        {
            QSettings s(file, QSettings::IniFormat);
            s.setValue(QStringLiteral("Ports/COM2"), QStringLiteral("/dev/pts/77"));
        }
        QCOMPARE(PortMap(file).deviceFor(2), std::optional<QString>(QStringLiteral("/dev/pts/77")));
        QCOMPARE(PortMap(file).comNumberFor(QStringLiteral("/dev/pts/77")), std::optional<int>(2));
    }
};

QTEST_GUILESS_MAIN(TestPortMap)
#include "tst_portmap.moc"
