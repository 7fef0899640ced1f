/*
 * Draws tabs in fixed rows from the style's own tab shapes and switches between page widgets that
 * each cover the whole control. tabRect computes every tab's place from its row and column, and
 * tabAt, paneRect, painting and the accessible rectangles all build on it. setTab is the one place
 * that changes the current tab; mouse presses, keys and the accessible "press" action all go
 * through it, and it raises Click. An accessibility factory is installed once, and it gives each
 * control an interface that lists its tabs as children, ahead of the control's own child widgets.
 */
#include "MultiRowTab.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionTab>
#include <QStyleOptionTabWidgetFrame>

namespace hvx {

namespace {

// One tab as assistive tools see it: named by its caption; "press" chooses it as a click does.
class TabAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TabAccessible(MultiRowTab* tabs, int index) : m_tabs(tabs), m_index(index) {}

    // The tab interface is cached and can outlive its control or some of its tabs; the QPointer
    // becomes null once the control is deleted.
    bool isValid() const override { return m_tabs && m_index < m_tabs->tabCount(); }
    // A tab is not a QObject of its own, so there is no object to report.
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_tabs.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && isValid() ? m_tabs->tabCaption(m_index) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) return {};
        const QRect r = m_tabs->tabRect(m_index);
        // Accessibility wants screen coordinates, so the widget-local rectangle is moved to global
        // ones.
        return QRect(m_tabs->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.selectable = true;
        s.focusable = true;
        s.selected = m_tabs->tab() == m_index;
        // A tab counts as focused only when it is the chosen one and the control itself holds the
        // focus.
        s.focused = s.selected && m_tabs->hasFocus();
        s.disabled = !m_tabs->isEnabled();
        s.invisible = !m_tabs->isVisible();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override {
        return isValid() && m_tabs->isEnabled() ? QStringList{pressAction()} : QStringList();
    }
    void doAction(const QString& name) override {
        // setTab ignores the current tab, so pressing the chosen tab raises no Click.
        if (name == pressAction() && isValid() && m_tabs->isEnabled()) m_tabs->setTab(m_index);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<MultiRowTab> m_tabs;
    int m_index;
};

// The control: its tabs first, then its pages with the controls on them.
class MultiRowTabAccessible : public QAccessibleWidget {
public:
    explicit MultiRowTabAccessible(MultiRowTab* tabs) : QAccessibleWidget(tabs, QAccessible::PageTabList) {}
    // The tab interfaces were registered with QAccessible, so they are deleted through their ids
    // together with the control's interface.
    ~MultiRowTabAccessible() override {
        for (QAccessible::Id id : std::as_const(m_tabIds)) QAccessible::deleteAccessibleInterface(id);
    }

    // Tabs take child indexes 0 to n-1 and widgets follow. With 3 tabs, index 4 is the widget
    // child at index 1.
    int childCount() const override { return tabs()->tabCount() + QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0) return nullptr;
        if (index >= tabs()->tabCount()) return QAccessibleWidget::child(index - tabs()->tabCount());
        // A missing entry reads as id 0, which means no interface has been made yet. The first
        // request creates it, and later ones return the same one.
        if (const QAccessible::Id id = m_tabIds.value(index)) return QAccessible::accessibleInterface(id);
        auto* tab = new TabAccessible(tabs(), index);
        m_tabIds.insert(index, QAccessible::registerAccessibleInterface(tab));
        return tab;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // The search covers only tabs already handed out; any other child is looked for among the
        // widgets and shifted past the tabs.
        for (auto it = m_tabIds.cbegin(); it != m_tabIds.cend(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == child) return it.key();
        const int page = QAccessibleWidget::indexOfChild(child);
        return page < 0 ? -1 : page + tabs()->tabCount();
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // tabAt takes local coordinates, so the screen point is mapped first.
        const int tab = tabs()->tabAt(tabs()->mapFromGlobal(QPoint(x, y)));
        return tab >= 0 ? child(tab) : QAccessibleWidget::childAt(x, y);
    }
    QAccessibleInterface* focusChild() const override {
        return tabs()->hasFocus() ? child(tabs()->tab()) : QAccessibleWidget::focusChild();
    }

private:
    MultiRowTab* tabs() const { return static_cast<MultiRowTab*>(widget()); }

    // mutable because child(), a const method, fills the cache lazily.
    mutable QHash<int, QAccessible::Id> m_tabIds;
};

QAccessibleInterface* accessibleFactory(const QString& className, QObject* object) {
    // The class name is compared exactly, so a subclass has a different name and is not matched
    // here.
    if (className == QLatin1String(MultiRowTab::staticMetaObject.className()) && object && object->isWidgetType())
        return new MultiRowTabAccessible(static_cast<MultiRowTab*>(object));
    return nullptr;
}

} // namespace

MultiRowTab::MultiRowTab(int tabCount, int tabsPerRow, QWidget* parent)
    : QWidget(parent), m_tabsPerRow(qMax(1, tabsPerRow)) {
    // The static initialiser runs once per process, so the factory is installed only once however
    // many controls are built.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setFocusPolicy(Qt::StrongFocus);
    for (int i = 0; i < tabCount; ++i) {
        m_captions << QString();
        auto* page = new QWidget(this);
        page->setObjectName(QStringLiteral("page%1").arg(i));
        // The page covers the whole control; resizeEvent keeps it that way as the size changes.
        page->setGeometry(rect());
        // m_current starts at 0, so only the first page is visible at first.
        page->setVisible(i == m_current);
        m_pages << page;
    }
}

void MultiRowTab::setTab(int tab) {
    if (tab == m_current || tab < 0 || tab >= tabCount()) return;
    const int previous = m_current;
    m_current = tab;
    m_pages[tab]->show();
    m_pages[previous]->hide();
    update();
    // Assistive tools follow the chosen tab as they follow the focus.
    QAccessibleEvent selection(this, QAccessible::Selection);
    // The child index equals the tab number because tabs come first among the accessible children.
    selection.setChild(tab);
    QAccessible::updateAccessibility(&selection);
    if (hasFocus()) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(tab);
        QAccessible::updateAccessibility(&focus);
    }
    // Click gives the tab that was chosen before; the new one is read through tab().
    emit Click(previous);
}

void MultiRowTab::setTabCaption(int tab, const QString& caption) {
    if (tab < 0 || tab >= tabCount()) return;
    m_captions[tab] = caption;
    update();
}

void MultiRowTab::setTabHeight(int pixels) {
    m_tabHeight = qMax(1, pixels);
    update();
}

QRect MultiRowTab::tabRect(int tab) const {
    if (tab < 0 || tab >= tabCount()) return {};
    const int row = tab / m_tabsPerRow;
    const int column = tab % m_tabsPerRow;
    // The last tab of a row takes what the division leaves over, so each row spans the width.
    const int left = width() * column / m_tabsPerRow;
    const int right = width() * (column + 1) / m_tabsPerRow;
    // With 3 per row and a height of 24, tab 4 stands in row 1, column 1, at y 24.
    return QRect(left, row * m_tabHeight, right - left, m_tabHeight);
}

int MultiRowTab::tabAt(const QPoint& pos) const {
    for (int i = 0; i < tabCount(); ++i)
        if (tabRect(i).contains(pos)) return i;
    return -1;
}

QRect MultiRowTab::captionRect(int tab) const {
    // Long captions wrap onto a second line, which needs all of a low row's height.
    return tabRect(tab).adjusted(4, 0, -4, 0);
}

QRect MultiRowTab::paneRect() const {
    const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
    // The pane starts the style's overlap above the bottom of the last row, so the tabs stand on
    // its frame. With 2 rows of 24 and an overlap of 2, the top is 46.
    const int top = qMax(0, rowCount() * m_tabHeight - overlap);
    return QRect(0, top, width(), qMax(0, height() - top));
}

// About 90 pixels for each column and 200 for the pane below the rows.
QSize MultiRowTab::sizeHint() const { return QSize(m_tabsPerRow * 90, rowCount() * m_tabHeight + 200); }

void MultiRowTab::paintEvent(QPaintEvent*) {
    QPainter p(this);

    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    frame.rect = paneRect();
    frame.shape = QTabBar::RoundedNorth;
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &p, this);

    const auto paintTab = [&](int i) {
        const int column = i % m_tabsPerRow;
        // The last column of a short final row. With 7 tabs, 3 per row and i = 6, only one tab is
        // left, so lastColumn is 0 and the tab is drawn as OnlyOneTab.
        const int lastColumn = qMin(m_tabsPerRow, tabCount() - (i - column)) - 1;
        QStyleOptionTab opt;
        opt.initFrom(this);
        opt.rect = tabRect(i);
        opt.shape = QTabBar::RoundedNorth;
        opt.row = i / m_tabsPerRow;
        // The tabs stand on the pane's frame, as those of a QTabWidget do.
        opt.features |= QStyleOptionTab::HasFrame;
        if (lastColumn == 0) opt.position = QStyleOptionTab::OnlyOneTab;
        else if (column == 0) opt.position = QStyleOptionTab::Beginning;
        else if (column == lastColumn) opt.position = QStyleOptionTab::End;
        else opt.position = QStyleOptionTab::Middle;
        // Only a neighbour in the same row counts as adjacent to the chosen tab; the column tests
        // stop a row's first or last tab from matching across rows.
        if (i == m_current + 1 && column > 0) opt.selectedPosition = QStyleOptionTab::PreviousIsSelected;
        else if (i == m_current - 1 && column < lastColumn) opt.selectedPosition = QStyleOptionTab::NextIsSelected;
        else opt.selectedPosition = QStyleOptionTab::NotAdjacent;
        // initFrom copies the whole control's focus and hover state, which belong to one tab at
        // most.
        opt.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
        if (i == m_current) {
            opt.state |= QStyle::State_Selected;
            if (hasFocus()) opt.state |= QStyle::State_HasFocus;
        }
        // A style draws the chosen tab on downwards to meet the pane, relying on the tab bar's
        // edge to stop it; here that edge is the row's, or it would run over the rows and pane.
        p.save();
        p.setClipRect(QRect(0, opt.rect.top(), width(), m_tabHeight));
        style()->drawControl(QStyle::CE_TabBarTabShape, &opt, &p, this);

        const QRect textRect = captionRect(i);
        style()->drawItemText(&p, textRect, Qt::AlignCenter | Qt::TextWordWrap, palette(), isEnabled(),
                              m_captions[i], QPalette::WindowText);
        if (i == m_current && hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = textRect.adjusted(0, 3, 0, -3); // clear of the tab's edges
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
        }
        p.restore();
    };
    // The chosen tab last, as a tab bar does, so that no neighbour paints over its edges.
    for (int i = 0; i < tabCount(); ++i)
        if (i != m_current) paintTab(i);
    // Guards the case of a control without tabs, where m_current 0 names no tab.
    if (m_current < tabCount()) paintTab(m_current);
}

void MultiRowTab::mousePressEvent(QMouseEvent* event) {
    // A press with another button, or one outside the tabs, is ignored so that it can reach the
    // parent.
    const int tab = event->button() == Qt::LeftButton ? tabAt(event->position().toPoint()) : -1;
    if (tab < 0) {
        event->ignore();
        return;
    }
    setTab(tab);
}

void MultiRowTab::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    // Out-of-range numbers do nothing in setTab. Right from a row's last tab moves to the next
    // row's first tab, and Down from tab 4 of 7 (3 per row) gives 7, which is ignored.
    case Qt::Key_Left: setTab(m_current - 1); break;
    case Qt::Key_Right: setTab(m_current + 1); break;
    case Qt::Key_Up: setTab(m_current - m_tabsPerRow); break;
    case Qt::Key_Down: setTab(m_current + m_tabsPerRow); break;
    case Qt::Key_Home: setTab(0); break;
    case Qt::Key_End: setTab(tabCount() - 1); break;
    // Only keys not handled above go on to QWidget.
    default: QWidget::keyPressEvent(event); return;
    }
}

void MultiRowTab::resizeEvent(QResizeEvent* event) {
    // Each page follows the control's size so that it keeps covering it.
    for (auto* page : m_pages) page->setGeometry(rect());
    QWidget::resizeEvent(event);
}

} // namespace hvx
