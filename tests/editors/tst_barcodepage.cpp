#include "BarcodePageFixture.h"
#include "Docking.h"
#include "Twips.h"

#include <QCheckBox>
#include <QPushButton>

using namespace hvx;
using namespace hvx::test;

class TestBarcodePage : public QObject {
    Q_OBJECT
private slots:
    void loadTurnsToTheFirstTabAndShowsIt() {
        TestApp t;
        t.state().SettingCells = patternImage();
        // Built by hand so that a probe can watch the first tab's show step.
        auto* page = new frmBarcode;
        QStringList shown;
        page->tabBindings(0).custom({[&](const SettingsImage& c) { shown << QString::number(c[5]); }, {}, {}, {}});
        QCOMPARE(page->currentTab(), 16);
        page->Form_Load();
        QCOMPARE(page->currentTab(), 0);
        QCOMPARE(shown, QStringList{QString::number(patternImage()[5])});
        QCOMPARE(page->HexDigits, QStringLiteral("0123456789ABCDEF"));

        // Turning to the tab that is current runs nothing; another tab and back shows again.
        page->setCurrentTab(0);
        QCOMPARE(shown.size(), 1);
        page->setCurrentTab(4);
        page->setCurrentTab(0);
        QCOMPARE(shown.size(), 2);
        delete page;
    }

    void theTabControlFillsThePage() {
        BarcodePage p;
        MultiRowTab* tabs = p.page->SSTab1;
        QCOMPARE(tabs->tabCount(), 18);
        QCOMPARE(tabs->rowCount(), 3);
        QCOMPARE(tabs->tabHeight(), tw(500));
        QCOMPARE(tabs->geometry(), QRect(tw(50), 0, p.page->width() - tw(50), p.page->height()));
        const QStringList captions = {
            "Code 39 / Code 32", "Interleaved 2 of 5", "Industrial 2 of 5 / IATA", "Matrix 2 of 5", "China Postage",
            "Code 128",          "Code 11",            "Code 93",                  "MSI- PLESSEY",  "CODABAR / NW7",
            "CODE 4",            "EAN-13/ JAN-13",     "UPC-A",                    "EAN-8 / JAN-8", "UPC-E",
            "ISBN/ISSN",         "Code ID Setting",    "RSS-14"};
        for (int i = 0; i < 18; ++i) QCOMPARE(tabs->tabCaption(i), captions[i]);
        QVERIFY(p.t.app().forms.isLoaded(QStringLiteral("frmBarcode")));
    }

    void noControlCoversTheRowsOfTabs() {
        BarcodePage p;
        MultiRowTab* tabs = p.page->SSTab1;
        const int rowsBottom = tabs->rowCount() * tabs->tabHeight();
        for (int t = 0; t < tabs->tabCount(); ++t) {
            tabs->setTab(t);
            for (QWidget* w : tabs->page(t)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (w->isHidden()) continue;
                // A control over a tab's caption would catch the clicks meant for that tab.
                QVERIFY2(w->geometry().top() >= rowsBottom,
                         qPrintable(QStringLiteral("tab %1: %2 at %3").arg(t).arg(w->objectName()).arg(w->y())));
            }
        }
    }

    void buttonsStandAtTheSamePlaceOnEveryTab() {
        BarcodePage p;
        // Wherever the buttons stood before, showing a tab puts its two buttons in place.
        for (int t = 0; t < 18; ++t) {
            p.page->Command1[t]->move(tw(100 + 15 * t), tw(200));
            p.page->Command2[t]->move(tw(300), tw(400 + 15 * t));
        }
        for (int step = 1; step <= 18; ++step) {
            const int t = step % 18;
            p.showTab(t);
            QCOMPARE(p.page->currentTab(), t);
            QCOMPARE(p.page->Command1[t]->text(), QStringLiteral("Accept"));
            QCOMPARE(p.page->Command2[t]->text(), QStringLiteral("Default"));
            QCOMPARE(p.page->Command1[t]->geometry(), QRect(tw(3780), tw(5160), tw(1335), tw(495)));
            QCOMPARE(p.page->Command2[t]->geometry(), QRect(tw(5775), tw(5160), tw(1335), tw(495)));
            QVERIFY(p.page->Command1[t]->isVisible());
            // The buttons lie on their own tab, in the tab control's coordinates.
            QCOMPARE(p.page->Command1[t]->parentWidget(), p.page->SSTab1->page(t));
            QCOMPARE(p.page->SSTab1->page(t)->geometry(), p.page->SSTab1->rect());
        }
    }

    void acceptOnATabWithNoCellsStillEndsAsAccepted() {
        BarcodePage p(patternImage());
        p.showTab(10);
        QCOMPARE(p.page->SSTab1->tabCaption(10), QStringLiteral("CODE 4"));
        p.accept(10);
        QVERIFY(p.cells() == patternImage());
        QVERIFY(p.state().SettingsModified);
        QCOMPARE(p.t.dialogs.messages.size(), 1);
        QCOMPARE(p.t.dialogs.last().text, QStringLiteral("O.K. "));
        QCOMPARE(p.t.dialogs.last().icon, MsgIcon::Information);
        QCOMPARE(p.t.dialogs.last().buttons, MsgButtons::OK);
        QCOMPARE(p.t.dialogs.last().title, QString());
    }

    void defaultAnsweredNoChangesNoControl_data() {
        QTest::addColumn<int>("tab");
        for (int t = 1; t <= 4; ++t) QTest::addRow("tab %d", t) << t;
    }
    void defaultAnsweredNoChangesNoControl() {
        QFETCH(int, tab);
        BarcodePage p(patternImage());
        p.showTab(tab);
        const QStringList before = p.snapshot(tab);
        p.pressDefault(tab, MsgAnswer::No);
        QCOMPARE(p.snapshot(tab), before);
        const ShownMessage& q = p.t.dialogs.last();
        QCOMPARE(q.text, QStringLiteral("Current settings will be changed to factory default. Are you sure ?(Y/N) "));
        QCOMPARE(q.buttons, MsgButtons::YesNo);
        QCOMPARE(q.icon, MsgIcon::Information);
        QCOMPARE(q.title, QStringLiteral("Preamble & Postamble"));
        QVERIFY(p.cells() == patternImage());
        QVERIFY(!p.state().SettingsModified);
    }

    void defaultIsForgottenAtTheNextShowing_data() {
        QTest::addColumn<bool>("byActivation");
        QTest::newRow("another tab and back") << false;
        QTest::newRow("another page and back") << true;
    }
    void defaultIsForgottenAtTheNextShowing() {
        QFETCH(bool, byActivation);
        BarcodePage p(patternImage());
        p.showTab(2);
        const QStringList shown = p.snapshot(2);
        p.pressDefault(2, MsgAnswer::Yes);
        QVERIFY(p.snapshot(2) != shown);
        QVERIFY(p.cells() == patternImage());
        QVERIFY(!p.state().SettingsModified);
        if (byActivation) {
            ActivatePage(p.page);
        } else {
            p.showTab(7);
            p.showTab(2);
        }
        QCOMPARE(p.snapshot(2), shown);
        QVERIFY(p.cells() == patternImage());
    }

    void onlyTheAcceptedTabIsStored() {
        BarcodePage p(patternImage());
        p.showTab(1);
        const QStringList interleaved = p.snapshot(1);
        p.page->Check2[0]->toggle(); // Interleaved "Enable"
        p.page->Check2[2]->toggle(); // Interleaved "Verify Checksum"
        p.showTab(3);
        p.page->Check2[9]->toggle(); // Matrix "Enable"
        p.page->Check2[7]->toggle(); // Matrix "Verify Checksum"
        p.accept(3);

        SettingsImage expected = patternImage();
        expected.set(2, expected[2] ^ 0x08);
        expected.set(7, expected[7] ^ 0x40);
        QVERIFY(p.cells() == expected);
        // The other tab's edits are gone at its next showing.
        p.showTab(1);
        QCOMPARE(p.snapshot(1), interleaved);
    }

    void aFileOpenedMeanwhileShowsAtTheNextActivation() {
        BarcodePage p(defaultMagImage());
        p.showTab(4);
        QVERIFY(!p.page->Check2[12]->isChecked());

        SettingsImage file = defaultMagImage();
        file.set(3, file[3] | 0x20); // China Postage on
        file.set(25, 0x12);
        const QString path = p.t.folder.filePath(QStringLiteral("other.msr"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(settingsFileText(file));
        out.close();
        QVERIFY(LoadSettingsFile(p.cells(), path));

        // Nothing re-reads the image until the page becomes active again.
        QVERIFY(!p.page->Check2[12]->isChecked());
        ActivatePage(p.page);
        QVERIFY(p.page->Check2[12]->isChecked());
        QCOMPARE(p.page->Text1[6]->text(), QStringLiteral("1228"));
    }
};

QTEST_MAIN(TestBarcodePage)
#include "tst_barcodepage.moc"
