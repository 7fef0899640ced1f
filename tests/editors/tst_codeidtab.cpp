#include "../core/MainWindowFixture.h"
#include "BarcodePageFixture.h"
#include "sfrmPad.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

using namespace hvx;
using namespace hvx::test;

namespace {

constexpr int Tab = 16;
constexpr int Code4 = 7; // the entry without a cell

// Entry by entry: the caption of its check box and its cell (-1: none).
struct Entry {
    const char* caption;
    int cell;
};
constexpr Entry Entries[15] = {
    {"Code 39 / Code 32", 67},
    {"Industrial 2 of 5", 70},
    {"China Postage", 76},
    {"Code 93", 73},
    {"MSI/PLESSEY", 75},
    {"EAN-13", 64},
    {"UPC-E", 66},
    {"Code 4", -1},
    {"Interleaved 2 of 5", 71},
    {"Matrix 2 of 5", 69},
    {"Code 128", 72},
    {"Code 11", 74},
    {"CODABAR / NW7", 68},
    {"EAN-8", 65},
    {"UPC-A", 15},
};
const QList<int> CodeIdCells{15, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76};

const QString Duplicate = QStringLiteral("CODE ID may not duplicate !! ");
const QString FormatError = QStringLiteral("Use the following characters only:   \r\n\r\n0123456789ABCDEF ");

QCheckBox* check(frmBarcode& f, int entry) {
    return f.Check2[47 + entry];
}

// What the user sees of an entry: ticked, its text, and the box and pad usable exactly when ticked.
void compareSeen(frmBarcode& f, int entry, bool ticked, const QString& text) {
    QCOMPARE(check(f, entry)->isChecked(), ticked);
    QCOMPARE(f.TB[entry]->text(), text);
    QCOMPARE(f.TB[entry]->isEnabled(), ticked);
    QCOMPARE(f.CB4[entry]->isEnabled(), ticked);
}

// Switches `entry` on with `text` in its box, put in as a paste would.
void putText(frmBarcode& f, int entry, const QString& text) {
    check(f, entry)->setChecked(true);
    f.TB[entry]->setText(text);
}

// Presses the pad button of `entry` and, on the pad, the digits of `keys`; a trailing "\n"
// presses "Enter", without it the pad is closed by its close button.
bool usePad(frmBarcode& page, int entry, const QString& keys) {
    bool opened = false;
    QTimer::singleShot(0, [&] {
        auto* pad = qobject_cast<sfrmPad*>(app().forms.loaded(QStringLiteral("sfrmPad")));
        opened = pad && pad->isModal() && pad->isVisible();
        if (!pad) return;
        for (QChar c : keys)
            pad->CB[c == QLatin1Char('\n') ? 18 : QStringLiteral("0123456789ABCDEF").indexOf(c)]->click();
        if (app().forms.isLoaded(QStringLiteral("sfrmPad"))) pad->close();
        // As the window manager does: the page's window is active again once the pad is gone.
        page.window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(page.window()));
    });
    page.CB4[entry]->click();
    return opened;
}

enum Trigger { Key, Leave, Pad };

// Runs the user's action on `entry`: types `input` into its box, leaves the box by Tab, or
// uses its pad with `input` as the pad's keys.
void act(BarcodePage& p, int entry, Trigger trigger, const QString& input) {
    frmBarcode& f = *p.page;
    switch (trigger) {
    case Key:
        f.TB[entry]->setFocus();
        typeInto(f.TB[entry], input);
        break;
    case Leave:
        f.TB[entry]->setFocus();
        QVERIFY(f.TB[entry]->hasFocus());
        QTest::keyClick(f.TB[entry], Qt::Key_Tab);
        break;
    case Pad:
        QVERIFY(usePad(*p.page, entry, input));
        break;
    }
}

// The program's main window, active, with the barcode page opened from the menu and turned to
// this tab; `page` stays null when a step fails.
void openTabInTheProgram(TestApp& t, MDIfrmMain*& main, frmBarcode*& page) {
    registerCoreForms(t.app().forms);
    registerEditorForms(t.app().forms);
    main = openMainWindow(t.app());
    QVERIFY(main);
    // Focus changes, and so the checks on leaving a box, need the window active.
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main));
    clickMenu(t.app(), 2, 1);
    auto* f = qobject_cast<frmBarcode*>(t.app().forms.loaded(QStringLiteral("frmBarcode")));
    QVERIFY(f && f->isVisible());
    QTest::mouseClick(f->SSTab1, Qt::LeftButton, {}, f->SSTab1->tabRect(Tab).center());
    QCOMPARE(f->currentTab(), Tab);
    page = f;
}

} // namespace

class TestCodeIdTab : public QObject {
    Q_OBJECT
private slots:
    void entriesStandInThreeColumnsAndStartSwitchedOff() {
        BarcodePage p(patternImage());
        frmBarcode& f = *p.page;
        QCOMPARE(f.SSTab1->tabCaption(Tab), QStringLiteral("Code ID Setting"));
        QWidget* page = f.SSTab1->page(Tab);
        QList<QWidget*> controls;
        for (int i = 0; i < 15; ++i) {
            QLabel* label = f.Label2[8 + i];
            QCOMPARE(check(f, i)->text(), QString::fromLatin1(Entries[i].caption));
            QCOMPARE(label->text(), QStringLiteral("(Hex)"));
            QCOMPARE(f.TB[i]->maxLength(), 2);
            for (QWidget* w : {static_cast<QWidget*>(check(f, i)), static_cast<QWidget*>(f.TB[i]),
                               static_cast<QWidget*>(f.CB4[i]), static_cast<QWidget*>(label)}) {
                QCOMPARE(w->parentWidget(), page);
                controls << w;
            }
            // The check box on its own line; below it the box, the pad button and the label.
            QVERIFY(check(f, i)->geometry().bottom() < f.TB[i]->y());
            QVERIFY(f.TB[i]->geometry().right() < f.CB4[i]->x());
            QVERIFY(f.CB4[i]->geometry().right() < label->x());
            QCOMPARE(f.CB4[i]->y(), f.TB[i]->y());
            QCOMPARE(label->y(), f.TB[i]->y());
            // Columns of five, top to bottom in entry order.
            const int above = i - 1;
            if (i % 5 != 0) {
                QCOMPARE(check(f, i)->x(), check(f, above)->x());
                QVERIFY(f.TB[above]->geometry().bottom() < check(f, i)->y());
            } else if (i > 0) {
                QVERIFY(check(f, i)->x() > f.Label2[8 + above]->geometry().right());
                QCOMPARE(check(f, i)->y(), check(f, 0)->y());
            }
            // Before the tab was first shown: switched off, empty.
            compareSeen(f, i, false, QString());
        }
        controls << f.Command1[Tab] << f.Command2[Tab];
        for (QWidget* a : controls) {
            QVERIFY2(f.SSTab1->paneRect().contains(a->geometry()), qPrintable(a->objectName()));
            for (QWidget* b : controls)
                if (a != b && a->geometry().intersects(b->geometry()))
                    QFAIL(qPrintable(a->objectName() + " overlaps " + b->objectName()));
        }
        QVERIFY(!check(f, Code4)->isEnabled());
        QCOMPARE(f.TB[0]->accessibleName(), QStringLiteral("Code 39 / Code 32"));
    }

    void showWritesHexadecimalWithoutLeadingZeros_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("0: no Code ID") << 0 << "";
        QTest::newRow("5") << 5 << "5";
        QTest::newRow("0x0A") << 0x0A << "A";
        QTest::newRow("0x41") << 0x41 << "41";
        QTest::newRow("0x10") << 0x10 << "10";
        QTest::newRow("0xFF") << 0xFF << "FF";
    }
    void showWritesHexadecimalWithoutLeadingZeros() {
        QFETCH(int, value);
        QFETCH(QString, text);
        // Every Code ID cell holds the value: duplicates as far as the image goes.
        SettingsImage image = patternImage();
        for (int cell : CodeIdCells)
            image.set(cell, value);
        BarcodePage p(image);
        p.showTab(Tab);
        frmBarcode& f = *p.page;
        for (int i = 0; i < 15; ++i) {
            if (i == Code4) continue;
            compareSeen(f, i, !text.isEmpty(), text);
        }
        compareSeen(f, Code4, false, QString());
        QVERIFY(!check(f, Code4)->isEnabled());
        // Duplicates in the image are shown as they are, without a message.
        QVERIFY(p.t.dialogs.messages.isEmpty());
    }

    void eachEntryShowsItsOwnCell() {
        for (int i = 0; i < 15; ++i) {
            SettingsImage image;
            if (Entries[i].cell >= 0) image.set(Entries[i].cell, 0x41);
            // The cells around the Code ID cells belong to other tabs.
            image.set(14, 0x42);
            image.set(16, 0x43);
            image.set(63, 0x44);
            image.set(77, 0x45);
            BarcodePage p(image);
            p.showTab(Tab);
            for (int j = 0; j < 15; ++j) {
                const bool shown = j == i && i != Code4;
                compareSeen(*p.page, j, shown, shown ? QStringLiteral("41") : QString());
            }
        }
    }

    void acceptWritesOnlyTheCodeIdCells_data() {
        QTest::addColumn<int>("entry");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("shownAfter");
        QTest::newRow("4A") << 0 << true << "4A" << 74 << "4A";
        QTest::newRow("UPC-A reads and writes cell 15") << 14 << true << "7" << 7 << "7";
        QTest::newRow("05 is shown as 5") << 13 << true << "05" << 5 << "5";
        QTest::newRow("00 writes 0") << 12 << true << "00" << 0 << "";
        QTest::newRow("switched on, empty box") << 5 << true << "" << 0 << "";
        QTest::newRow("switched off") << 3 << false << "41" << 0 << "";
        QTest::newRow("lower-case pasted") << 2 << true << "a" << 10 << "A";
        QTest::newRow("pasted junk") << 1 << true << "G1" << 0 << "";
        QTest::newRow("junk after a digit") << 4 << true << "1G" << 1 << "1";
        QTest::newRow("blank before a digit") << 6 << true << " 5" << 5 << "5";
        QTest::newRow("a sign") << 8 << true << "-1" << 0 << "";
        QTest::newRow("overlong text keeps two characters") << 9 << true << "ABC" << 0xAB << "AB";
        QTest::newRow("Code 4 writes nothing") << Code4 << true << "41" << -1 << "";
    }
    void acceptWritesOnlyTheCodeIdCells() {
        QFETCH(int, entry);
        QFETCH(bool, ticked);
        QFETCH(QString, text);
        QFETCH(int, stored);
        QFETCH(QString, shownAfter);
        BarcodePage p(patternImage());
        p.showTab(Tab);
        frmBarcode& f = *p.page;
        if (entry == Code4) {
            f.TB[entry]->setText(text);
        } else {
            putText(f, entry, text);
            if (!ticked) check(f, entry)->setChecked(false);
        }
        p.accept(Tab);

        // The shown entries go back unchanged; only the edited entry's cell changes.
        SettingsImage expected = patternImage();
        if (Entries[entry].cell >= 0) expected.set(Entries[entry].cell, stored);
        compareImages(p.cells(), expected);
        QVERIFY(p.state().SettingsModified);
        QCOMPARE(p.t.dialogs.texts(), QStringList{"O.K. "});

        p.showTab(0);
        p.showTab(Tab);
        compareSeen(f, entry, !shownAfter.isEmpty(), shownAfter);
    }

    void defaultThenAcceptZeroesTheFourteenCells() {
        SettingsImage image = patternImage();
        for (int k = 0; k < CodeIdCells.size(); ++k)
            image.set(CodeIdCells[k], 0x30 + k);
        BarcodePage p(image);
        p.showTab(Tab);
        frmBarcode& f = *p.page;
        f.TB[0]->setFocus();
        p.pressDefault(Tab, MsgAnswer::Yes);
        for (int i = 0; i < 15; ++i)
            compareSeen(f, i, false, QString());
        QVERIFY(!check(f, Code4)->isEnabled());
        QVERIFY(p.cells() == image);
        QVERIFY(!p.state().SettingsModified);

        p.accept(Tab);
        SettingsImage expected = image;
        for (int cell : CodeIdCells)
            expected.set(cell, 0);
        compareImages(p.cells(), expected);
        // Only the question and the end of Accept: emptying the boxes checked nothing.
        QCOMPARE(p.t.dialogs.messages.size(), 2);
        QCOMPARE(p.t.dialogs.last().text, QStringLiteral("O.K. "));
    }

    void tickingSwitchesTheEntry() {
        BarcodePage p;
        p.showTab(Tab);
        frmBarcode& f = *p.page;
        check(f, 10)->setChecked(true);
        compareSeen(f, 10, true, QString());
        typeInto(f.TB[10], QStringLiteral("4f"));
        QCOMPARE(f.TB[10]->text(), QStringLiteral("4F"));
        // Unticking empties the box at once; ticking again gives an empty box.
        check(f, 10)->setChecked(false);
        compareSeen(f, 10, false, QString());
        QTest::mouseClick(check(f, 10), Qt::LeftButton, {}, QPoint(6, check(f, 10)->height() / 2));
        compareSeen(f, 10, true, QString());
        // Code 4 cannot be switched on by a click.
        QTest::mouseClick(check(f, Code4), Qt::LeftButton, {}, QPoint(6, check(f, Code4)->height() / 2));
        compareSeen(f, Code4, false, QString());
        QVERIFY(p.t.dialogs.messages.isEmpty());
    }

    void duplicateCheck_data() {
        QTest::addColumn<int>("trigger");
        QTest::addColumn<QString>("other"); // the text of the EAN-13 entry
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("selected"); // leading characters of `before` selected; 0: caret at the end
        QTest::addColumn<QString>("input");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("after");
        const QStringList dup{Duplicate};
        const QStringList refused{FormatError};
        const QStringList none;
        QTest::newRow("key in a full box, same text") << int(Key) << "41"
                                                      << "41" << 0 << "5" << dup << "5";
        QTest::newRow("key in a full box, 05 against 5") << int(Key) << "5"
                                                         << "05" << 0 << "1" << dup << "1";
        QTest::newRow("key in a full box, pasted 0a against A") << int(Key) << "A"
                                                                << "0a" << 0 << "2" << dup << "2";
        QTest::newRow("key in a full box, 00 against 0") << int(Key) << "0"
                                                         << "00" << 0 << "3" << dup << "3";
        QTest::newRow("backspace in a full box") << int(Key) << "41"
                                                 << "41" << 0 << "\b" << dup << "";
        QTest::newRow("refused key in a full box")
            << int(Key) << "41"
            << "41" << 0 << "g" << QStringList{FormatError, Duplicate} << "";
        QTest::newRow("key in a full box, no duplicate") << int(Key) << "41"
                                                         << "42" << 0 << "5" << none << "42";
        QTest::newRow("key in a box not full yet") << int(Key) << "41"
                                                   << "4" << 0 << "1" << none << "41";
        QTest::newRow("key in a duplicate box not full yet") << int(Key) << "4"
                                                             << "4" << 0 << "1" << none << "41";
        QTest::newRow("lower-case becomes upper-case") << int(Key) << "50"
                                                       << "" << 0 << "0f" << none << "0F";
        QTest::newRow("refused key") << int(Key) << "50"
                                     << "4" << 0 << "x" << refused << "4";
        QTest::newRow("refused blank") << int(Key) << "50"
                                       << "4" << 0 << " " << refused << "4";
        QTest::newRow("refused key in a full box keeps the text") << int(Key) << "50"
                                                                  << "41" << 0 << "z" << refused << "41";
        QTest::newRow("refused key over a selection keeps it") << int(Key) << "50"
                                                               << "41" << 1 << "z" << refused << "41";
        QTest::newRow("key over a selection replaces it") << int(Key) << "50"
                                                          << "41" << 1 << "b" << none << "B1";
        QTest::newRow("key over a selection in a full duplicate box") << int(Key) << "41"
                                                                      << "41" << 1 << "b" << dup << "B";
        QTest::newRow("leaving, 5 against 05") << int(Leave) << "05"
                                               << "5" << 0 << "" << dup << "";
        QTest::newRow("leaving, lower-case against upper-case") << int(Leave) << "0B"
                                                                << "b" << 0 << "" << dup << "";
        QTest::newRow("leaving, no duplicate") << int(Leave) << "41"
                                               << "14" << 0 << "" << none << "14";
        QTest::newRow("leaving an empty box") << int(Leave) << "0"
                                              << "" << 0 << "" << none << "";
        QTest::newRow("pad, same text") << int(Pad) << "41"
                                        << "" << 0 << "41\n"
                                        << dup << "";
        QTest::newRow("pad, 0A against A") << int(Pad) << "A"
                                           << "7" << 0 << "0A\n"
                                           << dup << "";
        QTest::newRow("pad, three digits keep two") << int(Pad) << "41"
                                                    << "" << 0 << "ABC\n"
                                                    << none << "AB";
        QTest::newRow("pad, Enter on nothing keeps the box") << int(Pad) << "41"
                                                             << "14" << 0 << "\n"
                                                             << none << "14";
        QTest::newRow("pad closed without Enter, box holds a duplicate") << int(Pad) << "41"
                                                                         << "41" << 0 << "1" << dup << "";
        QTest::newRow("pad closed without Enter, empty box") << int(Pad) << "41"
                                                             << "" << 0 << "1" << none << "";
    }
    void duplicateCheck() {
        QFETCH(int, trigger);
        QFETCH(QString, other);
        QFETCH(QString, before);
        QFETCH(int, selected);
        QFETCH(QString, input);
        QFETCH(QStringList, messages);
        QFETCH(QString, after);
        BarcodePage p;
        p.showTab(Tab);
        frmBarcode& f = *p.page;
        constexpr int entry = 0;
        constexpr int otherEntry = 5;
        putText(f, otherEntry, other);
        putText(f, entry, before);
        if (selected) f.TB[entry]->setSelection(0, selected);
        act(p, entry, Trigger(trigger), input);

        QCOMPARE(p.t.dialogs.texts(), messages);
        for (const ShownMessage& m : p.t.dialogs.messages) {
            const bool duplicate = m.text == Duplicate;
            QCOMPARE(m.icon, duplicate ? MsgIcon::Exclamation : MsgIcon::Information);
            QCOMPARE(m.buttons, MsgButtons::OK);
            QCOMPARE(m.title, duplicate ? QString() : QStringLiteral("Format Error"));
        }
        compareSeen(f, entry, true, after);
        compareSeen(f, otherEntry, true, other);
        // A refused box gets the focus back; otherwise leaving goes on to the next control.
        if (!messages.isEmpty())
            QTRY_VERIFY(f.TB[entry]->hasFocus());
        else if (trigger == Leave)
            QVERIFY(!f.TB[entry]->hasFocus());
    }

    // The message box takes the focus from the refused box; neither that nor the focus coming
    // back runs the check again, on the refused box or on the box the focus passed through.
    void oneMessagePerRefusal_data() {
        QTest::addColumn<int>("trigger");
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("stealer"); // 0: a real message box, 1: focus to another box, 2: a key into it
        for (auto [name, trigger, input] :
             {std::tuple{"key", Key, "5"}, {"leaving", Leave, ""}, {"pad", Pad, "41\n"}}) {
            QTest::addRow("%s, a real message box", name) << int(trigger) << QString(input) << 0;
            QTest::addRow("%s, focus into a duplicate box", name) << int(trigger) << QString(input) << 1;
            QTest::addRow("%s, a refused key into another box", name) << int(trigger) << QString(input) << 2;
        }
    }
    void oneMessagePerRefusal() {
        QFETCH(int, trigger);
        QFETCH(QString, input);
        QFETCH(int, stealer);
        BarcodePage p;
        p.showTab(Tab);
        frmBarcode& f = *p.page;
        putText(f, 5, QStringLiteral("41"));
        putText(f, 10, QStringLiteral("41")); // the box the focus goes to meanwhile
        putText(f, 0, trigger == Pad ? QString() : QStringLiteral("41"));

        QWidget* focusMeanwhile = nullptr;
        p.t.dialogs.onMessage = [&](const ShownMessage& m) {
            if (stealer == 0) {
                QMessageBox box(QMessageBox::Warning, QString(), m.text, QMessageBox::Ok, p.page);
                QTimer::singleShot(0, &box, [&] {
                    if (QTest::qWaitFor([&] { return QApplication::activeWindow() == &box; }))
                        focusMeanwhile = QApplication::focusWidget();
                    box.accept();
                });
                box.exec();
                // As the window manager does: the page is active again once the box is gone.
                p.page->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(p.page));
            } else {
                f.TB[10]->setFocus();
                focusMeanwhile = QApplication::focusWidget();
                if (stealer == 2) typeInto(f.TB[10], QStringLiteral("g"));
            }
        };
        act(p, 0, Trigger(trigger), input);

        QVERIFY(focusMeanwhile != nullptr);
        QVERIFY(focusMeanwhile != f.TB[0]);
        QCOMPARE(p.t.dialogs.texts(), QStringList{Duplicate});
        QCOMPARE(f.TB[0]->text(), trigger == Key ? input : QString());
        QTRY_VERIFY(f.TB[0]->hasFocus());
        QCOMPARE(f.TB[5]->text(), QStringLiteral("41"));
        QCOMPARE(f.TB[10]->text(), QStringLiteral("41"));
    }

    void anotherWindowDoesNotLeaveTheBox() {
        BarcodePage p;
        p.showTab(Tab);
        frmBarcode& f = *p.page;
        putText(f, 5, QStringLiteral("41"));
        putText(f, 0, QStringLiteral("41"));
        f.TB[0]->setFocus();
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(!f.TB[0]->hasFocus());
        p.page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(p.page));
        QVERIFY(f.TB[0]->hasFocus());
        QVERIFY(p.t.dialogs.messages.isEmpty());
        QCOMPARE(f.TB[0]->text(), QStringLiteral("41"));
        // Leaving it for another control of the page does.
        QTest::keyClick(f.TB[0], Qt::Key_Tab);
        QCOMPARE(p.t.dialogs.texts(), QStringList{Duplicate});
    }

    void clickingAnotherTabFromADuplicateChecksOnce() {
        SettingsImage image;
        image.set(64, 0x2C); // EAN-13
        image.set(67, 0x5E); // Code 39
        BarcodePage p(image);
        p.showTab(Tab);
        frmBarcode& f = *p.page;
        putText(f, 0, QStringLiteral("2c"));
        f.TB[0]->setFocus();
        p.showTab(3);
        QCOMPARE(f.currentTab(), 3);
        QCOMPARE(p.t.dialogs.texts(), QStringList{Duplicate});
        // Unaccepted edits are gone at the next showing.
        p.showTab(Tab);
        QCOMPARE(f.TB[0]->text(), QStringLiteral("5E"));
        QCOMPARE(p.t.dialogs.texts(), QStringList{Duplicate});
    }

    void closingThePageInADuplicateBoxShowsNothing() {
        auto p = std::make_unique<BarcodePage>();
        p->showTab(Tab);
        frmBarcode& f = *p->page;
        putText(f, 5, QStringLiteral("41"));
        putText(f, 0, QStringLiteral("41"));
        f.TB[0]->setFocus();
        QVERIFY(f.TB[0]->hasFocus());
        int shown = 0;
        p->t.dialogs.onMessage = [&](const ShownMessage&) { ++shown; };
        p.reset();
        QCOMPARE(shown, 0);
    }

    void pastedTextIsStoredAsItReads() {
        BarcodePage p(patternImage());
        p.showTab(Tab);
        frmBarcode& f = *p.page;
        check(f, 0)->setChecked(true);
        f.TB[0]->clear();
        QGuiApplication::clipboard()->setText(QStringLiteral("zz9"));
        f.TB[0]->setFocus();
        QTest::keyClick(f.TB[0], Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.TB[0]->text(), QStringLiteral("zz"));
        QVERIFY(p.t.dialogs.messages.isEmpty());
        p.accept(Tab);
        QCOMPARE(p.cells()[67], 0);
        p.showTab(0);
        p.showTab(Tab);
        compareSeen(f, 0, false, QString());
    }

    void everyValueShowsAndStoresBackUnchanged() {
        BarcodePage p(patternImage());
        p.showTab(Tab);
        frmBarcode& f = *p.page;
        for (int value = 0; value < 256; ++value) {
            SettingsImage image = patternImage(value);
            for (int cell : CodeIdCells)
                image.set(cell, value);
            p.cells() = image;
            p.showTab(0);
            p.showTab(Tab);
            for (int i = 0; i < 15; ++i)
                QCOMPARE(check(f, i)->isChecked(), value != 0 && i != Code4);
            p.accept(Tab);
            compareImages(p.cells(), image);
        }
        QCOMPARE(p.t.dialogs.texts(), QStringList(256, QStringLiteral("O.K. ")));
    }

    // In the program: the page docked beside the menu, used with the mouse and the keys, stopped
    // on duplicates, accepted and saved.
    void codeIdsSetInTheProgramAreSaved() {
        TestApp t;
        MDIfrmMain* main = nullptr;
        frmBarcode* f = nullptr;
        openTabInTheProgram(t, main, f);
        QVERIFY(f);
        const SettingsImage before = t.state().SettingCells;

        auto tick = [&](int entry) {
            QTest::mouseClick(check(*f, entry), Qt::LeftButton, {}, QPoint(6, check(*f, entry)->height() / 2));
        };
        auto clickInto = [&](int entry) { QTest::mouseClick(f->TB[entry], Qt::LeftButton); };
        for (int entry : {0, 5, 14}) tick(entry);
        clickInto(0);
        QTest::keyClicks(f->TB[0], QStringLiteral("4a"));
        clickInto(5);
        QTest::keyClicks(f->TB[5], QStringLiteral("4A"));
        // Leaving the duplicate for another box: refused once, the focus back in it.
        clickInto(14);
        QCOMPARE(t.dialogs.texts(), QStringList{Duplicate});
        QVERIFY(f->TB[5]->hasFocus());
        QCOMPARE(f->TB[0]->text(), QStringLiteral("4A"));
        QTest::keyClicks(f->TB[5], QStringLiteral("5"));
        // A pad entry of the same value in other digits is refused too.
        QVERIFY(usePad(*f, 14, QStringLiteral("05\n")));
        QCOMPARE(t.dialogs.texts(), QStringList(2, Duplicate));
        QVERIFY(usePad(*f, 14, QStringLiteral("7\n")));
        QCOMPARE(f->TB[14]->text(), QStringLiteral("7"));
        QTest::mouseClick(f->Command1[Tab], Qt::LeftButton);
        QCOMPARE(t.dialogs.last().text, QStringLiteral("O.K. "));

        const QString path = t.folder.filePath(QStringLiteral("codeid.msr"));
        t.dialogs.files.push_back(path);
        clickMenu(t.app(), 1, 3);
        QCOMPARE(t.dialogs.last().text, QStringLiteral("O.K."));
        SettingsImage saved;
        QVERIFY(LoadSettingsFile(saved, path));
        SettingsImage expected = before;
        expected.set(67, 0x4A);
        expected.set(64, 5);
        expected.set(15, 7);
        compareImages(saved, expected);
    }

    // A click that leaves a duplicate box is stopped by the message on its press; the message
    // takes the press's release with it, as the window system does while a box is open. The
    // click is cancelled: the control is not left pressed, runs nothing and leaves the focus in
    // the emptied box, whether the click gave the focus to a control or to none; one more click
    // is an ordinary one.
    void aClickStoppedByTheDuplicateMessageIsCancelled_data() {
        QTest::addColumn<QString>("target");
        QTest::newRow("menu item General Parameter") << QStringLiteral("menu");
        QTest::newRow("menu header Upload") << QStringLiteral("header");
        QTest::newRow("the tab's Accept") << QStringLiteral("accept");
        QTest::newRow("another entry's check box") << QStringLiteral("check");
        QTest::newRow("another tab's caption") << QStringLiteral("caption");
        QTest::newRow("the page's background") << QStringLiteral("background");
    }
    void aClickStoppedByTheDuplicateMessageIsCancelled() {
        QFETCH(QString, target);
        TestApp t;
        MDIfrmMain* main = nullptr;
        frmBarcode* f = nullptr;
        openTabInTheProgram(t, main, f);
        QVERIFY(f);
        VerticalMenu* menu = menuPanel(t.app())->VerticalMenu1;
        constexpr int OtherTab = 2;
        // The widget the press lands on, and where.
        QWidget* hit = nullptr;
        QPoint spot;
        if (target == QLatin1String("menu")) hit = menu->itemButton(2, 2);
        else if (target == QLatin1String("header")) hit = menu->groupButton(4);
        else if (target == QLatin1String("accept")) hit = f->Command1[Tab];
        else if (target == QLatin1String("check")) {
            hit = check(*f, 3);
            spot = QPoint(6, hit->height() / 2); // on the box, not past the caption
        } else {
            // The tab's page lies over the whole control, rows of tabs included; neither it nor
            // its empty parts take the focus, the tab control under them does.
            hit = f->SSTab1->page(Tab);
            spot = target == QLatin1String("caption") ? f->SSTab1->tabRect(OtherTab).center()
                                                      : QPoint(hit->width() - 4, hit->height() / 2);
        }
        if (spot.isNull()) spot = hit->rect().center();
        const QPoint at = hit->mapTo(main, spot);
        QCOMPARE(main->childAt(at), hit);
        const SettingsImage before = t.state().SettingCells;

        for (int entry : {0, 5}) check(*f, entry)->setChecked(true);
        QTest::mouseClick(f->TB[0], Qt::LeftButton);
        QTest::keyClicks(f->TB[0], QStringLiteral("41"));
        QTest::mouseClick(f->TB[5], Qt::LeftButton);
        QTest::keyClicks(f->TB[5], QStringLiteral("41"));
        QVERIFY(f->TB[5]->hasFocus());

        // The press and release go through the window system, as the user's do. The main
        // window is active again only once the box is gone and the press has been handled, as
        // on a real display, where the window manager activates it later.
        QWindow* window = main->windowHandle();
        bool boxShown = false;
        t.dialogs.onMessage = [&](const ShownMessage& m) {
            QMessageBox box(QMessageBox::Warning, QString(), m.text, QMessageBox::Ok, main);
            QTimer::singleShot(0, &box, [&] {
                boxShown = box.isVisible();
                QTest::mouseRelease(window, Qt::LeftButton, {}, at);
                box.accept();
            });
            box.exec();
        };
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        t.dialogs.onMessage = {};
        QVERIFY(boxShown);
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main));
        QCOMPARE(t.dialogs.texts(), QStringList{Duplicate});

        auto* button = qobject_cast<QAbstractButton*>(hit);
        if (button) QVERIFY(!button->isDown());
        QCOMPARE(f->TB[5]->text(), QString());
        QTRY_COMPARE(QApplication::focusWidget(), f->TB[5]);
        // The page was not left: what the user put in and did not accept yet is still there.
        QCOMPARE(f->currentTab(), Tab);
        QVERIFY(check(*f, 0)->isChecked() && check(*f, 5)->isChecked() && !check(*f, 3)->isChecked());
        QCOMPARE(f->TB[0]->text(), QStringLiteral("41"));
        QCOMPARE(main->activeChild(), f);
        QVERIFY(!t.app().forms.isLoaded(QStringLiteral("frmParameter")));
        compareImages(t.state().SettingCells, before);
        // A key now goes into the box.
        QTest::keyClick(window, Qt::Key_7);
        QCOMPARE(f->TB[5]->text(), QStringLiteral("7"));

        // The next click is an ordinary one.
        QTest::mouseClick(window, Qt::LeftButton, {}, at);
        if (button) QVERIFY(!button->isDown());
        SettingsImage expected = before;
        if (target == QLatin1String("menu")) {
            Form* page = t.app().forms.loaded(QStringLiteral("frmParameter"));
            QVERIFY(page && page->isVisible());
            QCOMPARE(main->activeChild(), page);
            QVERIFY(menu->itemButton(2, 2)->isChecked());
        } else if (target == QLatin1String("header")) {
            QVERIFY(menu->isGroupOpen(4));
        } else if (target == QLatin1String("accept")) {
            expected.set(67, 0x41);
            expected.set(64, 7);
        } else if (target == QLatin1String("check")) {
            QVERIFY(check(*f, 3)->isChecked());
        } else if (target == QLatin1String("caption")) {
            QCOMPARE(f->currentTab(), OtherTab);
        } else {
            QCOMPARE(QApplication::focusWidget(), f->SSTab1);
            QCOMPARE(f->currentTab(), Tab);
        }
        QCOMPARE(t.dialogs.texts(), target == QLatin1String("accept") ? (QStringList{Duplicate, QStringLiteral("O.K. ")})
                                                                      : QStringList{Duplicate});
        compareImages(t.state().SettingCells, expected);
    }
};

QTEST_MAIN(TestCodeIdTab)
#include "tst_codeidtab.moc"
