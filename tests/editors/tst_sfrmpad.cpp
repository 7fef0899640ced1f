/*
 * Drives the hex entry pad as a modal dialog and checks what it shows and what it hands back.
 * runPad schedules a zero-delay timer before calling exec, so the scripted key presses run inside
 * the pad's own modal loop. They record the window title after each key, and the state's PadValue
 * is read once exec returns. The data rows fix the key indices: 0 to 15 type the digits 0 to F, 16
 * is backspace, 17 is CLR and 18 is Enter, which alone closes the pad with the title as its value.
 * Each test builds its own TestApp and registers the editor forms before asking for the pad.
 */
#include "EditorForms.h"
#include "TestApp.h"
#include "Twips.h"
#include "sfrmPad.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace hvx;
using namespace hvx::test;

namespace {

// Both values are negative so they can never collide with an index into CB, whose keys run from 0
// to 18.
constexpr int CloseButton = -1; // the title bar's close button
constexpr int EscKey = -2;

struct PadRun {
    // PadValue as read after exec has returned.
    QString padValue;
    QStringList titles; // the title after each key ("closed" once the pad is gone)
    // The title at the moment the timer first finds the pad, before any key is pressed.
    QString firstTitle;
};

// Opens the pad as its callers do and presses `keys` while it is open; a pad still open after
// the keys is closed with its close button.
PadRun runPad(const QList<int>& keys) {
    PadRun r;
    // The zero-delay timer fires only after exec has entered its event loop, so the pad is already
    // loaded by then. r is captured by reference and is still alive, because exec blocks until
    // this lambda has closed the pad.
    QTimer::singleShot(0, [&] {
        // The pad is looked up again before each step because a key can close and unload it, after
        // which the lookup is null.
        auto pad = [] { return qobject_cast<sfrmPad*>(app().forms.loaded(QStringLiteral("sfrmPad"))); };
        if (!pad()) return;
        r.firstTitle = pad()->windowTitle();
        for (int k : keys) {
            // Keys left over after the pad has closed are dropped, so titles can hold fewer
            // entries than keys.
            if (!pad()) break;
            if (k == CloseButton) pad()->close();
            else if (k == EscKey) QTest::keyClick(pad(), Qt::Key_Escape);
            else pad()->CB[k]->click();
            r.titles << (pad() ? pad()->windowTitle() : QStringLiteral("closed"));
        }
        // Closing here keeps exec from blocking forever when the keys leave the pad open.
        if (pad()) pad()->close();
    });
    // Whatever the variable held, the pad leaves its own result in it.
    app().state.PadValue = QStringLiteral("stale");
    // get loads the pad; if it fails, r comes back with every field empty.
    auto* pad = app().forms.get<sfrmPad>(QStringLiteral("sfrmPad"));
    if (!pad) return r;
    pad->exec();
    r.padValue = app().state.PadValue;
    return r;
}

} // namespace

class TestPad : public QObject {
    Q_OBJECT
private slots:
    void keysEditTheTitleAndOnlyEnterHandsItOver_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("padValue");
        // Trace: 1 gives "1" and F gives "1F". Backspace drops back to "1", 0 gives "10", and
        // Enter closes the pad with "10" as its value.
        QTest::newRow("1 F backspace 0 Enter")
            << QList<int>{1, 15, 16, 0, 18} << QStringList{"1", "1F", "1", "10", "closed"} << "10";
        // The stale value set by runPad is replaced by an empty one, so Enter hands over even an
        // empty title.
        QTest::newRow("Enter on nothing") << QList<int>{18} << QStringList{"closed"} << "";
        QTest::newRow("A 5 then the close button")
            << QList<int>{10, 5, CloseButton} << QStringList{"A", "A5", "closed"} << "";
        // CLR empties the title, so the Enter that follows hands over an empty value rather than
        // "C3".
        QTest::newRow("CLR after typing, then Enter")
            << QList<int>{12, 3, 17, 18} << QStringList{"C", "C3", "", "closed"} << "";
        QTest::newRow("backspace on an empty title keeps the pad open")
            << QList<int>{16, 16} << QStringList{"", ""} << "";
        QTest::newRow("Esc does not close the pad")
            << QList<int>{11, EscKey, 14, 18} << QStringList{"B", "B", "BE", "closed"} << "BE";
        QTest::newRow("every digit, in order")
            << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 18}
            << QStringList{"0", "01", "012", "0123", "01234", "012345", "0123456", "01234567", "012345678",
                           "0123456789", "0123456789A", "0123456789AB", "0123456789ABC", "0123456789ABCD",
                           "0123456789ABCDE", "0123456789ABCDEF", "closed"}
            << "0123456789ABCDEF";
        // Ten digits in a row all stay in the title and in the value.
        QTest::newRow("the entry is never cut")
            << QList<int>{15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 18}
            << QStringList{"F", "FF", "FFF", "FFFF", "FFFFF", "FFFFFF", "FFFFFFF", "FFFFFFFF", "FFFFFFFFF",
                           "FFFFFFFFFF", "closed"}
            << "FFFFFFFFFF";
    }
    void keysEditTheTitleAndOnlyEnterHandsItOver() {
        QFETCH(QList<int>, keys);
        QFETCH(QStringList, titles);
        QFETCH(QString, padValue);
        TestApp t;
        registerEditorForms(t.app().forms);
        const PadRun r = runPad(keys);
        // Every pad opens with a blank title.
        QCOMPARE(r.firstTitle, QString());
        QCOMPARE(r.titles, titles);
        QCOMPARE(r.padValue, padValue);
        // Whichever way the pad closed, it must be unloaded afterwards.
        QVERIFY(!t.app().forms.isLoaded(QStringLiteral("sfrmPad")));
    }

    void everyOpeningStartsFresh() {
        TestApp t;
        registerEditorForms(t.app().forms);
        // The first opening types A and B and is then closed without Enter. The second must not
        // start from "AB".
        QCOMPARE(runPad({10, 11}).padValue, QString()); // left open, then closed
        const PadRun second = runPad({12, 18});
        QCOMPARE(second.firstTitle, QString());
        QCOMPARE(second.padValue, QStringLiteral("C"));
        // Enter straight away gives an empty value, not the "C" left by the previous opening.
        const PadRun third = runPad({18});
        QCOMPARE(third.padValue, QString());
    }

    void keysStandAtTheirPlaces_data() {
        QTest::addColumn<int>("member");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("twips");
        const char* digits = "0123456789ABCDEF";
        for (int i = 0; i < 16; ++i) {
            // Digit i sits in column i % 4 and row i / 4 of a 4 by 4 grid with a 450 twip pitch.
            // For example, B (i = 11) is at left 1440 and top 90 + 450 * 2 = 990.
            const int left[] = {90, 540, 990, 1440};
            QTest::addRow("%c", digits[i]) << i << QString(QChar::fromLatin1(digits[i]))
                                           << QRect(left[i % 4], 90 + 450 * (i / 4), 405, 405);
        }
        // The bottom row starts at 1890, one pitch below the grid's last row at 1440.
        QTest::newRow("backspace") << 16 << QString() << QRect(90, 1890, 405, 405);
        QTest::newRow("CLR") << 17 << "CLR" << QRect(540, 1890, 525, 405);
        QTest::newRow("Enter") << 18 << "Enter" << QRect(1110, 1890, 735, 405);
    }
    void keysStandAtTheirPlaces() {
        QFETCH(int, member);
        QFETCH(QString, caption);
        QFETCH(QRect, twips);
        TestApp t;
        registerEditorForms(t.app().forms);
        auto* pad = t.app().forms.get<sfrmPad>(QStringLiteral("sfrmPad"));
        QVERIFY(pad);
        // The pad's size and each key's rectangle are given in twips and converted with tw before
        // comparison.
        QCOMPARE(pad->size(), QSize(tw(1920), tw(2355)));
        QPushButton* key = pad->CB[member];
        QCOMPARE(key->text(), caption);
        QCOMPARE(key->geometry(), QRect(tw(twips.x()), tw(twips.y()), tw(twips.width()), tw(twips.height())));
        // No key is the default button.
        QVERIFY(!key->isDefault());
        // Only backspace (16) carries an icon.
        QCOMPARE(key->icon().isNull(), member != 16);
        const Qt::WindowFlags flags = pad->windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        // The pad was never exec'd, so nothing has closed it, and it is unloaded here.
        pad->unloadForm();
    }
};

// QTEST_MAIN runs every private slot, once per data row. The .moc include that follows supplies
// the meta-object code for the Q_OBJECT class defined in this file.
QTEST_MAIN(TestPad)
#include "tst_sfrmpad.moc"
