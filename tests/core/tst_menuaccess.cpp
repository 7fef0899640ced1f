/*
 * Checks that a menu item chosen by mouse, by the accessibility press action, or by Space, Enter
 * or Return after reaching it with the arrows leaves exactly the outcome of a plain click. choose
 * runs one of these means in a fresh TestApp and returns an Outcome, with failure set at the first
 * step that could not be taken. The test compares that Outcome field by field with a click run.
 * Other tests walk the buttons with the arrows and Tab, check that an accessible press returns
 * before its command shows a dialog, and check each button's role, name and actions.
 */
#include "MainWindowFixture.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

using namespace hvx;
using namespace hvx::test;

namespace {

// What choosing a menu item left behind.
struct Outcome {
    // One entry per ItemClick signal with its arguments, compared as group then item.
    QList<QList<QVariant>> itemClicks;
    int loads = 0;
    int activations = 0;
    bool visible = false;
    int itemCurrent = 0;
    bool marked = false;
    QString failure; // a step that could not be taken

    // Compares every field, failure included, so a run that stopped early never equals a complete
    // one.
    bool operator==(const Outcome&) const = default;
};

QString describe(const Outcome& o) {
    QStringList clicks;
    for (const auto& c : o.itemClicks) clicks << QStringLiteral("%1,%2").arg(c[0].toInt()).arg(c[1].toInt());
    return QStringLiteral("clicks [%1] loads %2 activations %3 visible %4 item %5 marked %6")
        .arg(clicks.join(QLatin1Char(' ')))
        .arg(o.loads)
        .arg(o.activations)
        .arg(o.visible)
        .arg(o.itemCurrent)
        .arg(o.marked);
}

// Every accessible object below `root` named `name`.
QList<QAccessibleInterface*> findByName(QAccessibleInterface* root, const QString& name) {
    QList<QAccessibleInterface*> found;
    // Walks breadth first from root, root included, and keeps every match, since a header and an
    // item can share a caption as Transmit does; null children are skipped.
    QList<QAccessibleInterface*> todo{root};
    while (!todo.isEmpty()) {
        QAccessibleInterface* i = todo.takeFirst();
        if (i->text(QAccessible::Name) == name) found << i;
        for (int c = 0; c < i->childCount(); ++c)
            if (QAccessibleInterface* child = i->child(c)) todo << child;
    }
    return found;
}

// Takes the Outcome by value and returns it with the reason set, keeping whatever had been
// recorded up to that step.
Outcome failed(Outcome o, const char* why) {
    o.failure = QString::fromLatin1(why);
    return o;
}

// Asks the menu's top-level window, so the result can be a widget outside the menu.
QWidget* focused(VerticalMenu* menu) { return menu->window()->focusWidget(); }

// Opens the item's group and chooses the item by `means`: "click" with the mouse, "press"
// through the assistive tools' actions, or a key (Space, Enter, Return) after the group was
// opened and the item reached from the keyboard.
Outcome choose(const QString& means, int group, int item, const QString& pageName) {
    // A fresh logged-in TestApp on every call, so this run and the click run it is compared with
    // start from the same state.
    Outcome o;
    TestApp t;
    t.state().LoggedIn = true;
    MDIfrmMain* main = startMainWindow(t.app());
    if (!main) return failed(o, "no main window");
    main->activateWindow();
    if (!QTest::qWaitForWindowActive(main)) return failed(o, "main window not active");
    VerticalMenu* menu = menuPanel(t.app())->VerticalMenu1;
    QSignalSpy spy(menu, &VerticalMenu::ItemClick);
    QAbstractButton* header = menu->groupButton(group);
    QAbstractButton* target = menu->itemButton(group, item);

    if (means == QLatin1String("click")) {
        QTest::mouseClick(header, Qt::LeftButton);
        QTest::mouseClick(target, Qt::LeftButton);
    } else if (means == QLatin1String("press")) {
        QAccessibleInterface* root = QAccessible::queryAccessibleInterface(menu);
        const QList<QAccessibleInterface*> headers = findByName(root, menu->groupCaption(group));
        if (headers.isEmpty()) return failed(o, "header not found");
        headers.first()->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        if (!QTest::qWaitFor([&] { return menu->isGroupOpen(group); })) return failed(o, "group not opened");
        QAccessibleInterface* found = nullptr;
        // Only the interface that wraps the target button counts: in the Transmit group, the
        // header and its only item are both named Transmit.
        for (QAccessibleInterface* i : findByName(root, menu->itemCaption(group, item)))
            if (i->object() == target) found = i;
        if (!found) return failed(o, "item not reachable");
        QAccessibleActionInterface* actions = found->actionInterface();
        // The item must offer press but not toggle, since toggle would let a tool change the mark
        // without a click.
        if (!actions || !actions->actionNames().contains(QAccessibleActionInterface::pressAction()) ||
            actions->actionNames().contains(QAccessibleActionInterface::toggleAction()))
            return failed(o, "item has no press action");
        actions->doAction(QAccessibleActionInterface::pressAction());
        // The click runs just after the press is answered.
        if (!QTest::qWaitFor([&] { return !spy.isEmpty(); })) return failed(o, "the press clicked nothing");
    } else {
        header->setFocus(Qt::TabFocusReason);
        QTest::keyClick(header, Qt::Key_Space);
        // Each Down moves one button on from the header, so item k is reached after k presses;
        // item 3 takes three.
        for (int k = 0; k < item; ++k) QTest::keyClick(focused(menu), Qt::Key_Down);
        if (focused(menu) != target) return failed(o, "the arrows did not reach the item");
        const Qt::Key key = means == QLatin1String("space")   ? Qt::Key_Space
                            : means == QLatin1String("enter") ? Qt::Key_Enter
                                                              : Qt::Key_Return;
        // Enter is sent with the keypad modifier, which is how Qt delivers the keypad's Enter key;
        // Space and Return go without a modifier.
        QTest::keyClick(target, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    }

    for (const auto& args : spy) o.itemClicks << args;
    if (TestPage* p = page(t.app(), pageName)) {
        o.loads = p->loads;
        o.activations = p->activations;
        o.visible = p->isVisible();
    }
    o.itemCurrent = menu->MenuItemCurrent();
    o.marked = target->isChecked();
    return o;
}

} // namespace

class TestMenuAccess : public QObject {
    Q_OBJECT
private slots:
    void itemsAnswerPressAndKeysAsAClick_data() {
        QTest::addColumn<QString>("means");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("pageName");
        const struct {
            int group, item;
            const char* page;
        } items[] = {{2, 1, "frmBarcode"}, {2, 3, "frmJob"}, {4, 1, "frmDownLoad"}};
        // Five means times three items gives fifteen rows, with names such as press frmJob.
        for (const char* means : {"click", "press", "space", "enter", "return"})
            for (const auto& i : items)
                QTest::addRow("%s %s", means, i.page) << QString::fromLatin1(means) << i.group << i.item
                                                      << QString::fromLatin1(i.page);
    }
    void itemsAnswerPressAndKeysAsAClick() {
        QFETCH(QString, means);
        QFETCH(int, group);
        QFETCH(int, item);
        QFETCH(QString, pageName);
        const Outcome o = choose(means, group, item, pageName);
        QVERIFY2(o.failure.isEmpty(), qPrintable(o.failure));
        // The page opens and comes to the front, the item raised once and is marked.
        QCOMPARE(o.itemClicks, (QList<QList<QVariant>>{{group, item}}));
        QCOMPARE(o.loads, 1);
        // More than one activation is allowed here; the comparison with the click run below holds
        // the exact count to the click's.
        QVERIFY(o.activations >= 1);
        QVERIFY(o.visible);
        QCOMPARE(o.itemCurrent, item);
        QVERIFY(o.marked);
        // The same item chosen by mouse in a separate app; the two outcomes must match in every
        // field.
        const Outcome click = choose(QStringLiteral("click"), group, item, pageName);
        QVERIFY2(o == click, qPrintable(describe(o) + " instead of " + describe(click)));
    }

    // Up and Down walk the headers and the open group's items, and stop at the ends.
    void arrowsWalkTheButtonsOnScreen() {
        TestApp t;
        MDIfrmMain* main = startMainWindow(t.app());
        QVERIFY(main);
        VerticalMenu* menu = menuPanel(t.app())->VerticalMenu1;
        QTest::mouseClick(menu->groupButton(2), Qt::LeftButton);
        // With group 2 open, its three items sit between headers 2 and 3; the closed groups add
        // nothing to the order.
        const QList<QAbstractButton*> order{menu->groupButton(1), menu->groupButton(2), menu->itemButton(2, 1),
                                            menu->itemButton(2, 2),  menu->itemButton(2, 3), menu->groupButton(3),
                                            menu->groupButton(4)};
        order.first()->setFocus();
        for (qsizetype k = 1; k < order.size(); ++k) {
            QTest::keyClick(focused(menu), Qt::Key_Down);
            QCOMPARE(focused(menu), order[k]);
        }
        // At the last header Down keeps the focus where it is instead of wrapping; Up at the first
        // header below does the same.
        QTest::keyClick(focused(menu), Qt::Key_Down);
        QCOMPARE(focused(menu), order.last());
        for (qsizetype k = order.size() - 2; k >= 0; --k) {
            QTest::keyClick(focused(menu), Qt::Key_Up);
            QCOMPARE(focused(menu), order[k]);
        }
        QTest::keyClick(focused(menu), Qt::Key_Up);
        QCOMPARE(focused(menu), order.first());
        // Walking opens nothing.
        QVERIFY(menu->isGroupOpen(2));
        QCOMPARE(menu->MenuItemCurrent(), 0);
    }

    // Tab goes from a header to the first item of its open group, or to the next header when
    // the group is closed; nothing between takes the focus.
    void tabFromAHeaderReachesTheOpenGroupsItems() {
        TestApp t;
        MDIfrmMain* main = startMainWindow(t.app());
        QVERIFY(main);
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main));
        VerticalMenu* menu = menuPanel(t.app())->VerticalMenu1;
        QTest::mouseClick(menu->groupButton(2), Qt::LeftButton);
        QVERIFY(menu->isGroupOpen(2));
        const QList<QAbstractButton*> forward{menu->groupButton(1), menu->groupButton(2), menu->itemButton(2, 1),
                                              menu->itemButton(2, 2), menu->itemButton(2, 3), menu->groupButton(3),
                                              menu->groupButton(4)};
        forward.first()->setFocus(Qt::TabFocusReason);
        for (qsizetype k = 1; k < forward.size(); ++k) {
            QTest::keyClick(focused(menu), Qt::Key_Tab);
            // On failure the message names the step and the object name of the widget that has the
            // focus instead.
            QVERIFY2(focused(menu) == forward[k],
                     qPrintable(QStringLiteral("step %1: %2").arg(k).arg(focused(menu) ? focused(menu)->objectName() : "none")));
        }
        for (qsizetype k = forward.size() - 2; k >= 0; --k) {
            QTest::keyClick(focused(menu), Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(focused(menu), forward[k]);
        }
        QCOMPARE(menu->MenuItemCurrent(), 0);
    }

    // An item's press is answered before its command's dialog is: an assistive tool never
    // waits for the user's answer.
    void pressAnswersBeforeTheCommandsDialog() {
        TestApp t;
        MDIfrmMain* main = startMainWindow(t.app());
        QVERIFY(main);
        VerticalMenu* menu = menuPanel(t.app())->VerticalMenu1;
        QTest::mouseClick(menu->groupButton(1), Qt::LeftButton);
        bool answered = false;
        bool answeredWhenShown = false;
        // The hook runs when the message is shown and copies answered at that moment, which is
        // true only if doAction had already returned.
        t.dialogs.onMessage = [&](const ShownMessage&) { answeredWhenShown = answered; };
        // File > Open: the open dialog is cancelled, which shows "File not opened ! ".
        QAccessibleInterface* open = QAccessible::queryAccessibleInterface(menu->itemButton(1, 2));
        open->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // Set as soon as doAction returns; the absence of any file dialog at this point shows the
        // command did not run inside the press.
        answered = true;
        QCOMPARE(t.dialogs.fileDialogs.size(), 0);
        // QTRY_COMPARE waits for the command, which runs after the press has returned, to end with
        // this message.
        QTRY_COMPARE(t.dialogs.texts(), QStringList{QStringLiteral("File not opened ! ")});
        QVERIFY(answeredWhenShown);
        QCOMPARE(t.dialogs.fileDialogs.size(), 1);
        QCOMPARE(menu->MenuItemCurrent(), 2);
    }

    void itemsAreButtonsNamedByTheirCaptions() {
        TestApp t;
        QVERIFY(startMainWindow(t.app()));
        VerticalMenu* menu = menuPanel(t.app())->VerticalMenu1;
        for (int g = 1; g <= menu->groupCount(); ++g)
            for (int i = 1; i <= menu->itemCount(g); ++i) {
                QAccessibleInterface* item = QAccessible::queryAccessibleInterface(menu->itemButton(g, i));
                QVERIFY(item);
                QCOMPARE(item->role(), QAccessible::Button);
                QCOMPARE(item->text(QAccessible::Name), menu->itemCaption(g, i));
            }
        // Besides "press" an item or header offers at most the focus: no leftover action (such
        // as the toolkit's "toggle") that changes its mark without opening anything.
        QSignalSpy clicks(menu, &VerticalMenu::ItemClick);
        for (int g = 1; g <= menu->groupCount(); ++g)
            for (int i = 0; i <= menu->itemCount(g); ++i) {
                // Item number 0 stands for the header, so each header is checked along with its
                // group's items.
                QAbstractButton* b = i == 0 ? menu->groupButton(g) : menu->itemButton(g, i);
                QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(b)->actionInterface();
                QVERIFY(actions);
                QVERIFY2(actions->actionNames().contains(QAccessibleActionInterface::pressAction()),
                         qPrintable(b->text()));
                const bool marked = b->isChecked();
                for (const QString& name : actions->actionNames()) {
                    if (name == QAccessibleActionInterface::pressAction()) continue;
                    QVERIFY2(name == QAccessibleActionInterface::setFocusAction(), qPrintable(b->text() + ": " + name));
                    // Doing any extra action must leave both the mark and the current item
                    // untouched.
                    actions->doAction(name);
                    QCOMPARE(b->isChecked(), marked);
                    QCOMPARE(menu->MenuItemCurrent(), 0);
                }
            }
        // No action other than press, on any header or item, may have raised ItemClick.
        QCOMPARE(clicks.count(), 0);

        // A disabled item offers no press, and a press then does nothing.
        QSignalSpy spy(menu, &VerticalMenu::ItemClick);
        menu->itemButton(2, 1)->setEnabled(false);
        QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(menu->itemButton(2, 1))->actionInterface();
        QVERIFY(!actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        actions->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(spy.count(), 0);
    }
};

// Builds main() with an application object for the widgets.
QTEST_MAIN(TestMenuAccess)
#include "tst_menuaccess.moc"
