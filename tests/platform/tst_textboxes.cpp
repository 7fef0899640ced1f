/*
 * Tests that the rich TextBox and the PlainTextBox take text from mime data and refuse sources
 * that carry nothing. The tests call the boxes' mime-data hooks directly and also make real pastes
 * through the Paste.h helpers. Each row builds a new box holding "ABC" with the cursor at its end,
 * so a paste that is taken leaves "ABC" followed by PastedText, and a refused one leaves "ABC".
 * The helpers choose between the two kinds of box by casting.
 */
#include "Paste.h"
#include "TextBoxes.h"

#include <QMimeData>
#include <QTest>
#include <memory>

using namespace hvx;
using namespace hvx::test;

namespace {

// A box of kind Box holding a line of its own, shown, with the cursor at its end.
template <class Box> std::unique_ptr<QAbstractScrollArea> makeBox() {
    auto box = std::make_unique<Box>();
    box->setPlainText(QStringLiteral("ABC"));
    box->moveCursor(QTextCursor::End);
    // The box is shown and given focus so that the key clicks and mouse clicks of the clipboard
    // rows reach it.
    box->show();
    box->setFocus();
    return box;
}

std::unique_ptr<QAbstractScrollArea> makeBox(bool rich) {
    return rich ? makeBox<TextBox>() : makeBox<PlainTextBox>();
}

QString textOf(const QAbstractScrollArea* box) {
    if (auto* rich = qobject_cast<const QTextEdit*>(box)) return rich->toPlainText();
    // Any box that is not a QTextEdit is taken to be a QPlainTextEdit. Only boxes made by makeBox
    // are passed here.
    return qobject_cast<const QPlainTextEdit*>(box)->toPlainText();
}

// The box's two mime-data hooks, whichever kind it is.
bool canInsert(const QAbstractScrollArea* box, const QMimeData* source) {
    // The hooks are called on the concrete kind of box, so the behaviour tested is that of TextBox
    // or PlainTextBox.
    if (auto* rich = dynamic_cast<const TextBox*>(box)) return rich->canInsertFromMimeData(source);
    return dynamic_cast<const PlainTextBox*>(box)->canInsertFromMimeData(source);
}
void insert(QAbstractScrollArea* box, const QMimeData* source) {
    if (auto* rich = dynamic_cast<TextBox*>(box)) return rich->insertFromMimeData(source);
    dynamic_cast<PlainTextBox*>(box)->insertFromMimeData(source);
}

} // namespace

class TestTextBoxes : public QObject {
    Q_OBJECT
private slots:
    void nothingToPasteIsRefused_data() {
        QTest::addColumn<bool>("rich");
        QTest::addColumn<bool>("noData");
        QTest::newRow("rich, no data") << true << true;
        QTest::newRow("rich, data with no format") << true << false;
        QTest::newRow("plain, no data") << false << true;
        QTest::newRow("plain, data with no format") << false << false;
    }
    void nothingToPasteIsRefused() {
        QFETCH(bool, rich);
        QFETCH(bool, noData);
        const auto box = makeBox(rich);
        const QMimeData empty;
        // A null source and a QMimeData with no formats both count as nothing to paste. Both hooks
        // are called with either, and the insert must leave the text unchanged.
        const QMimeData* source = noData ? nullptr : &empty;
        QVERIFY(!HasPasteContent(source));
        QVERIFY(!canInsert(box.get(), source));
        insert(box.get(), source);
        QCOMPARE(textOf(box.get()), QStringLiteral("ABC"));
    }

    void textIsTaken_data() {
        QTest::addColumn<bool>("rich");
        QTest::newRow("rich") << true;
        QTest::newRow("plain") << false;
    }
    void textIsTaken() {
        QFETCH(bool, rich);
        const auto box = makeBox(rich);
        QMimeData text;
        text.setText(PastedText);
        QVERIFY(HasPasteContent(&text));
        QVERIFY(canInsert(box.get(), &text));
        insert(box.get(), &text);
        QCOMPARE(textOf(box.get()), QStringLiteral("ABC") + PastedText);
    }

    // Every way of pasting, with what the platform's clipboard gives.
    void pasteThroughTheClipboard_data() { addPasteRows(); }
    // Each row runs for both kinds of box. For Text the paste must appear exactly once, anywhere,
    // since a middle click pastes where it lands. For the other clips the box must still hold
    // exactly "ABC".
    void pasteThroughTheClipboard() {
        QFETCH(Clip, clip);
        QFETCH(PasteWay, way);
        for (const bool rich : {true, false}) {
            const auto box = makeBox(rich);
            pasteInto(box.get(), clip, way);
            const QString after = textOf(box.get());
            const bool right =
                clip == Clip::Text ? gainedThePaste(QStringLiteral("ABC"), after) : after == "ABC";
            QVERIFY2(right,
                     qPrintable(QStringLiteral("%1 box holds \"%2\"").arg(rich ? "rich" : "plain", after)));
        }
    }
};

QTEST_MAIN(TestTextBoxes)
#include "tst_textboxes.moc"
