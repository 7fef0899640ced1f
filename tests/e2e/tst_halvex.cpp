#include "CoreForms.h"
#include "EditorForms.h"
#include "FakeSerialPort.h"
#include "Frames.h"
#include "LinkForms.h"
#include "MDIfrmMain.h"
#include "MultiRowTab.h"
#include "StartUp.h"
#include "TestApp.h"
#include "Twips.h"
#include "VerticalMenu.h"
#include "frmBarcode.h"
#include "frmMenu.h"
#include "frmPword.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace hvx;
using namespace hvx::test;

namespace {

// Acts in the login dialog once start-up shows it modally.
void whenLoginShows(const std::function<void(frmPword*)>& act) {
    auto attempt = std::make_shared<std::function<void()>>();
    *attempt = [act, attempt] {
        if (auto* dlg = qobject_cast<frmPword*>(QApplication::activeModalWidget())) act(dlg);
        else QTimer::singleShot(10, *attempt);
    };
    QTimer::singleShot(0, *attempt);
}

void logInWith(const QString& port, const QString& password) {
    whenLoginShows([port, password](frmPword* dlg) {
        dlg->Combo1->setEditText(port);
        QTest::keyClicks(dlg->txtUserName, password);
        QTest::mouseClick(dlg->cmdOK, Qt::LeftButton);
    });
}

// The whole program on the test's services.
void registerProgram(Application& a) {
    registerCoreForms(a.forms);
    registerLinkForms(a.forms);
    registerEditorForms(a.forms);
}

void clickMenu(Application& a, int group, int item) {
    VerticalMenu* menu = qobject_cast<frmMenu*>(a.forms.loaded(QStringLiteral("frmMenu")))->VerticalMenu1;
    QTest::mouseClick(menu->groupButton(group), Qt::LeftButton);
    QTest::mouseClick(menu->itemButton(group, item), Qt::LeftButton);
}

} // namespace

class TestHalvex : public QObject {
    Q_OBJECT
private slots:
    void defaultTurnsTheBarcodePageToItsFirstTab() {
        FakeSerialPortFactory ports;
        ports.line->responder = [](const QByteArray&) { return MakeAckFrame(); };
        TestApp t(&ports);
        registerProgram(t.app());
        logInWith("1", "");
        QVERIFY(StartApplication(t.app()));
        auto* main = qobject_cast<MDIfrmMain*>(t.app().forms.loaded(QStringLiteral("MDIfrmMain")));
        QVERIFY(QTest::qWaitForWindowExposed(main));

        clickMenu(t.app(), 2, 1);
        auto* barcode = t.app().forms.get<frmBarcode>(QStringLiteral("frmBarcode"));
        QVERIFY(barcode && barcode->isVisible());
        const int panel = tw(frmMenu::InnerWidthTwips);
        QCOMPARE(barcode->geometry(), QRect(panel, 0, main->innerWidth() - panel, main->innerHeight()));
        QCOMPARE(main->activeChild(), barcode);
        barcode->SSTab1->setTab(5);

        clickMenu(t.app(), 1, 1);
        QCOMPARE(t.dialogs.texts(), QStringList{"All Data has been changed to default value ! "});
        QCOMPARE(barcode->currentTab(), 0);
        QCOMPARE(main->activeChild(), t.app().forms.loaded(QStringLiteral("frmBase")));
        // Choosing the page again shows it at its first tab.
        clickMenu(t.app(), 2, 1);
        QCOMPARE(main->activeChild(), barcode);
        QCOMPARE(barcode->currentTab(), 0);
    }
};

QTEST_MAIN(TestHalvex)
#include "tst_halvex.moc"
