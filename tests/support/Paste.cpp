/*
 * Makes pastes the way a user does, for the clipboard rows of the text box tests. fill puts the
 * chosen content on the clipboard and, where the platform has one, on the selection. pasteInto
 * then presses keys, clicks, or triggers the context menu's Paste. addPasteRows builds the
 * matching rows, and gainedThePaste judges the result.
 */
#include "Paste.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <memory>

namespace hvx::test {

namespace {

// The selection is filled as well where it exists, because a middle click pastes from it.
QList<QClipboard::Mode> clipboardModes() {
    QList<QClipboard::Mode> modes{QClipboard::Clipboard};
    if (QGuiApplication::clipboard()->supportsSelection()) modes << QClipboard::Selection;
    return modes;
}

void fill(Clip clip) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    for (const QClipboard::Mode mode : clipboardModes()) {
        switch (clip) {
        case Clip::NoFormat:
            // The clipboard takes ownership of the QMimeData, so the object made here is not
            // deleted.
            clipboard->setMimeData(new QMimeData, mode);
            break;
        case Clip::Cleared:
            clipboard->clear(mode);
            break;
        case Clip::Text:
            clipboard->setText(PastedText, mode);
            break;
        }
    }
}

std::unique_ptr<QMenu> contextMenu(QAbstractScrollArea* box) {
    if (auto* rich = qobject_cast<QTextEdit*>(box))
        return std::unique_ptr<QMenu>(rich->createStandardContextMenu());
    if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        return std::unique_ptr<QMenu>(plain->createStandardContextMenu());
    // Any other kind of box gives no menu, and pasteInto then triggers nothing.
    return nullptr;
}

} // namespace

void addPasteRows() {
    QTest::addColumn<Clip>("clip");
    QTest::addColumn<PasteWay>("way");
    const QList<std::pair<Clip, const char*>> clips{
        {Clip::NoFormat, "no format"}, {Clip::Cleared, "cleared"}, {Clip::Text, "text"}};
    QList<std::pair<PasteWay, const char*>> ways{{PasteWay::CtrlV, "Ctrl+V"},
                                                 {PasteWay::ShiftInsert, "Shift+Insert"},
                                                 {PasteWay::ContextMenu, "menu Paste"}};
    // A middle click is added only where there is a selection, so the number of rows depends on
    // the platform.
    if (QGuiApplication::clipboard()->supportsSelection())
        ways.append({PasteWay::MiddleClick, "middle click"});
    for (const auto& [clip, clipName] : clips)
        for (const auto& [way, wayName] : ways)
            QTest::addRow("%s, %s", clipName, wayName) << clip << way;
}

void pasteInto(QAbstractScrollArea* box, Clip clip, PasteWay way) {
    switch (way) {
    case PasteWay::CtrlV:
        fill(clip);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        break;
    case PasteWay::ShiftInsert:
        fill(clip);
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case PasteWay::ContextMenu: {
        // The menu is built while the clipboard holds text, so its Paste action is enabled. The
        // clip under test arrives only after that, so Paste must cope with content that changed
        // while the menu was open.
        fill(Clip::Text);
        const std::unique_ptr<QMenu> menu = contextMenu(box);
        fill(clip);
        // A box that takes no input offers no Paste.
        if (QAction* paste = menu ? menu->findChild<QAction*>(QStringLiteral("edit-paste")) : nullptr)
            paste->trigger();
        break;
    }
    case PasteWay::MiddleClick:
        fill(clip);
        QTest::mouseClick(box->viewport(), Qt::MiddleButton);
        break;
    }
    // Lets the events queued by the paste run before the caller reads the box.
    QCoreApplication::processEvents();
}

bool gainedThePaste(const QString& before, const QString& after) {
    // Tries every place the pasted text occurs, moving on by one character each time. For example,
    // with before "ABC" and after "ABpastedC", removing "pasted" at 2 leaves "ABC", so the result
    // is true.
    for (qsizetype at = after.indexOf(PastedText); at >= 0; at = after.indexOf(PastedText, at + 1))
        if (QString(after).remove(at, PastedText.size()) == before) return true;
    return false;
}

} // namespace hvx::test
