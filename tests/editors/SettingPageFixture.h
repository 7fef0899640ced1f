#pragma once
#include "../core/MainWindowFixture.h"
#include "BarcodePageFixture.h"
#include "Twips.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace hvx::test {

// The program's main window with the real setting pages, on an image holding `image`, and
// the page of item `item` of the "Setting" group chosen from the menu.
template <class Page> struct SettingPage {
    TestApp t;
    MDIfrmMain* main = nullptr;
    Page* page = nullptr;
    int item;
    QString name;

    SettingPage(int menuItem, const QString& pageName, const SettingsImage& image) : item(menuItem), name(pageName) {
        t.state().SettingCells = image;
        registerWindows(t.app(), {});
        registerEditorForms(t.app().forms);
        main = openMainWindow(t.app());
        QVERIFY(main);
        choose();
    }

    AppState& state() { return t.state(); }
    SettingsImage& cells() { return t.state().SettingCells; }

    void choose() {
        clickMenu(t.app(), 2, item);
        page = qobject_cast<Page*>(t.app().forms.loaded(name));
    }
    // Another page, then this one again: it is activated afresh.
    void visitAnotherAndComeBack() {
        clickMenu(t.app(), 2, item == 1 ? 2 : 1);
        choose();
    }
    void pressDefault(QAbstractButton* button, MsgAnswer answer) {
        t.dialogs.answers.push_back(answer);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Where a page stands when it is docked beside the menu panel.
    QRect besideThePanel() const {
        const int panel = tw(frmMenu::InnerWidthTwips);
        return QRect(panel, 0, main->innerWidth() - panel, main->innerHeight());
    }
};

// Replaces the text of a box as the user does: all of it selected, then typed over.
inline void retype(QLineEdit* box, const QString& text) {
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    if (text.isEmpty()) QTest::keyClick(box, Qt::Key_Backspace);
    else QTest::keyClicks(box, text);
}

// The pattern image with some cells set.
inline SettingsImage imageWith(std::initializer_list<std::pair<int, int>> cells) {
    SettingsImage img = patternImage();
    for (const auto& [cell, value] : cells) img.set(cell, value);
    return img;
}

} // namespace hvx::test
