#pragma once
#include "CoreForms.h"
#include "Docking.h"
#include "MDIfrmMain.h"
#include "TestApp.h"
#include "VerticalMenu.h"
#include "frmMenu.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

namespace hvx::test {

// A stand-in for the pages other parts of the program build: it docks itself on load and
// counts what happens to it.
class TestPage : public Form {
public:
    TestPage(const QString& name, QWidget* parent) : Form(name, parent, true) {
        edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("edit"));
        edit->move(20, 20);
    }
    void Form_Load() override {
        ++loads;
        PlaceBesideMenu(this);
        geometryAfterLoad = geometry();
    }
    void Form_Activate() override { ++activations; }
    void setCurrentTab(int tab) override { tabsSelected << tab; }

    QLineEdit* edit;
    int loads = 0;
    int activations = 0;
    QRect geometryAfterLoad;
    QList<int> tabsSelected;
};

inline const QStringList& otherPages() {
    static const QStringList names{QStringLiteral("frmBarcode"), QStringLiteral("frmParameter"),
                                   QStringLiteral("frmJob"), QStringLiteral("frmTransmit"),
                                   QStringLiteral("frmDownLoad")};
    return names;
}

// The core windows plus stand-ins for `pages`.
inline void registerWindows(Application& a, const QStringList& pages = otherPages()) {
    registerCoreForms(a.forms);
    for (const QString& name : pages)
        a.forms.registerForm(name, [name] { return new TestPage(name, pageArea()); });
}

// Opens the main window as start-up does and waits until it is on screen.
inline MDIfrmMain* openMainWindow(Application& a) {
    auto* main = qobject_cast<MDIfrmMain*>(a.forms.get(QStringLiteral("MDIfrmMain")));
    if (!main) return nullptr;
    main->show();
    if (!QTest::qWaitForWindowExposed(main)) return nullptr;
    QCoreApplication::processEvents();
    return main;
}

// The windows registered (stand-ins for `pages`) and the main window open.
inline MDIfrmMain* startMainWindow(Application& a, const QStringList& pages = otherPages()) {
    registerWindows(a, pages);
    return openMainWindow(a);
}

inline frmMenu* menuPanel(Application& a) { return qobject_cast<frmMenu*>(a.forms.loaded(QStringLiteral("frmMenu"))); }

inline TestPage* page(Application& a, const QString& name) {
    return dynamic_cast<TestPage*>(a.forms.loaded(name));
}

// Clicks a menu item as the user does: its group's header first, then the item.
inline void clickMenu(Application& a, int group, int item) {
    VerticalMenu* menu = menuPanel(a)->VerticalMenu1;
    QTest::mouseClick(menu->groupButton(group), Qt::LeftButton);
    QTest::mouseClick(menu->itemButton(group, item), Qt::LeftButton);
}

// Chooses a page's menu item; the page.
inline TestPage* choose(Application& a, int group, int item, const QString& name) {
    clickMenu(a, group, item);
    return page(a, name);
}

} // namespace hvx::test
