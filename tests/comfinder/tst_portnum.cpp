#include "FakeBridgeLibrary.h"
#include "FakeSysfs.h"
#include "KeyTreeRegistry.h"
#include "Paste.h"
#include "PortNum.h"
#include "SysfsBridges.h"
#include "SysfsRegistry.h"

#include <QDirIterator>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace hvx;
using namespace hvx::test;

namespace {

// Points the user's config folder at a folder of the test's own while it lives.
class ConfigHome {
public:
    ConfigHome() : m_old(qgetenv("XDG_CONFIG_HOME")) { qputenv("XDG_CONFIG_HOME", m_dir.path().toLocal8Bit()); }
    ~ConfigHome() { qputenv("XDG_CONFIG_HOME", m_old); }
    QString path() const { return m_dir.path(); }
    // Every file below the folder with its content.
    QMap<QString, QByteArray> files() const {
        QMap<QString, QByteArray> out;
        QDirIterator it(m_dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly)) out[f.fileName()] = f.readAll();
        }
        return out;
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
};

QString shown(const PortNum& w) { return w.txtData->toPlainText(); }

// The list box shows CR LF as one line end.
QString asShown(QString text) { return text.replace("\r\n", "\n"); }

void addTwoBridges(FakeSysfs& sys) {
    FakeSysfs::Device a;
    a.name = "1-1";
    a.tty = 0;
    sys.add(a);
    FakeSysfs::Device b;
    b.name = "1-2";
    b.idProduct = QByteArray("ea70");
    b.serial = QByteArray("a B7");
    b.product = QByteArray("CP2105 Dual UART");
    b.tty = 3;
    sys.add(b);
}

// A window over the fake library with `bridges` good bridges and an empty registry.
struct FakeWindow {
    FakeBridgeLibrary lib;
    KeyTreeRegistry tree;
    const FixedVersionWord version;
    std::unique_ptr<PortNum> w;
    explicit FakeWindow(int bridges) {
        lib.bridges = QList<FakeBridge>(bridges);
        w = std::make_unique<PortNum>(lib, tree, version);
        w->show();
    }
};

} // namespace

class TestPortNum : public QObject {
    Q_OBJECT
private slots:
    void window() {
        FakeWindow f(0);
        const PortNum& w = *f.w;
        QCOMPARE(w.objectName(), QString("PortNum"));
        QCOMPARE(w.windowTitle(), QString("USB_COM_PortNum"));
        QCOMPARE(w.Label1->text(), QString("USB Devices"));
        QCOMPARE(w.cmdRefresh->text(), QString("Refresh"));
        QCOMPARE(w.cmdQuit->text(), QString("Quit"));
        QVERIFY(w.txtData->isReadOnly());
        QCOMPARE(w.txtData->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        // Label across the top, the list below it and as wide, the buttons under the list at
        // its left and right edges, both the same size.
        QVERIFY(w.Label1->geometry().bottom() < w.txtData->geometry().top());
        QCOMPARE(w.txtData->geometry().left(), w.Label1->geometry().left());
        QCOMPARE(w.txtData->width(), w.Label1->width());
        QVERIFY(w.txtData->geometry().bottom() < w.cmdRefresh->geometry().top());
        QCOMPARE(w.cmdRefresh->geometry().left(), w.txtData->geometry().left());
        QCOMPARE(w.cmdQuit->geometry().right(), w.txtData->geometry().right());
        QCOMPARE(w.cmdQuit->geometry().top(), w.cmdRefresh->geometry().top());
        QCOMPARE(w.cmdQuit->size(), w.cmdRefresh->size());
        QVERIFY(w.rect().contains(w.cmdQuit->geometry()));
    }

    // Two bridges in sysfs, the text to the character: by the ttyUSB default, and with ports.conf
    // entries that move COM1 away and give ttyUSB3 COM9. Nothing is written anywhere.
    void listingFromSysfs_data() {
        QTest::addColumn<QByteArray>("portsConf");
        QTest::addColumn<QString>("text");
        const QString first = "  Serial Num = 0001\r\n  Device Name = CP2102 USB to UART Bridge Controller\r\n"
                              "  This device is on COM Port : ";
        const QString second = "  Serial Num = a B7\r\n  Device Name = CP2105 Dual UART\r\n"
                               "  This device is on COM Port : ";
        QTest::newRow("default map") << QByteArray()
                                     << first + " 1\r\n\r\n" + second + " 4\r\n\r\n\r\n\r\n";
        QTest::newRow("ports.conf") << QByteArray("[Ports]\nCOM1=/dev/ttyS0\nCOM9=/dev/ttyUSB3\n")
                                    << first + "-1\r\n\r\n" + second + " 9\r\n\r\n\r\n\r\n";
    }
    void listingFromSysfs() {
        QFETCH(QByteArray, portsConf);
        QFETCH(QString, text);
        FakeSysfs sys;
        addTwoBridges(sys);
        ConfigHome home;
        if (!portsConf.isEmpty()) {
            QVERIFY(QDir().mkpath(home.path() + "/hvx"));
            FakeSysfs::write(home.path() + "/hvx/ports.conf", portsConf.chopped(1));
        }
        const auto before = home.files();

        SysfsCp210xLibrary lib(sys.root());
        SysfsRegistry registry(sys.root());
        const FixedVersionWord version;
        {
            PortNum w(lib, registry, version);
            w.show();
            QCOMPARE(shown(w), asShown(text));
            QTest::mouseClick(w.cmdRefresh, Qt::LeftButton);
            QCOMPARE(shown(w), asShown(text));
            w.close();
        }
        QCOMPARE(home.files(), before);
    }

    void refreshAfterUnplug() {
        FakeSysfs sys;
        addTwoBridges(sys);
        ConfigHome home;
        SysfsCp210xLibrary lib(sys.root());
        SysfsRegistry registry(sys.root());
        const FixedVersionWord version;
        PortNum w(lib, registry, version);
        w.show();
        sys.unplug("1-1");
        QTest::mouseClick(w.cmdRefresh, Qt::LeftButton);
        QCOMPARE(shown(w), asShown("  Serial Num = a B7\r\n  Device Name = CP2105 Dual UART\r\n"
                                   "  This device is on COM Port :  4\r\n\r\n\r\n\r\n"));
        sys.unplug("1-2");
        QTest::mouseClick(w.cmdRefresh, Qt::LeftButton);
        QCOMPARE(shown(w), QString("\n\n"));
    }

    // Quit ends the program's event loop at once; the window is not closed first.
    void quitEndsAtOnce() {
        FakeWindow f(1);
        QTimer::singleShot(0, f.w.get(), [&] { QTest::mouseClick(f.w->cmdQuit, Qt::LeftButton); });
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        guard.start(20000);
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(f.w->isVisible());
        QCOMPARE(f.lib.calls.size(), 7); // the one listing, nothing more
    }

    // A bridge still open when the window closes is closed then, and only once.
    void closingClosesABridgeStillOpen() {
        FakeWindow f(1);
        f.lib.calls.clear();
        f.lib.onCall = [&](const QString& call) {
            if (call == "vid 0") f.w->close();
        };
        QTest::mouseClick(f.w->cmdRefresh, Qt::LeftButton);
        QCOMPARE(f.lib.calls, QStringList({"count", "open 0", "vid 0", "close 0"}));
        QCOMPARE(f.lib.opens, 2);
        QCOMPARE(f.lib.closes, 2);
        QVERIFY(!f.w->isVisible());
    }

    void closingAfterAListingClosesNothing() {
        FakeWindow f(2);
        const QStringList calls = f.lib.calls;
        f.w->close();
        QCOMPARE(f.lib.calls, calls);
        QCOMPARE(f.lib.closes, 2);
    }

    // The list takes no input: no paste changes it, text or nothing.
    void pasteChangesNothing_data() { addPasteRows(); }
    void pasteChangesNothing() {
        QFETCH(Clip, clip);
        QFETCH(PasteWay, way);
        FakeWindow f(1);
        const QString before = shown(*f.w);
        QVERIFY(!before.isEmpty());
        f.w->txtData->setFocus();
        pasteInto(f.w->txtData, clip, way);
        QCOMPARE(shown(*f.w), before);
        QVERIFY(f.w->isVisible());
    }
};

QTEST_MAIN(TestPortNum)
#include "tst_portnum.moc"
