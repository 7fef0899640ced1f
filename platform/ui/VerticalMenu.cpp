#include "VerticalMenu.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace hvx {

namespace {

// An item of the menu. Its checked state only marks the current item, so assistive tools get
// "press", which runs the item as a click does, instead of the toolkit's "toggle" for
// checkable buttons, which would only flip the mark.
class MenuItemButton : public QToolButton {
    Q_OBJECT
public:
    using QToolButton::QToolButton;
};

class MenuItemAccessible : public QAccessibleWidget {
public:
    explicit MenuItemAccessible(QAbstractButton* item) : QAccessibleWidget(item, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return item()->text();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.selected = item()->isChecked();
        return s;
    }
    QStringList actionNames() const override {
        QStringList names;
        if (widget()->isEnabled()) names << pressAction();
        return names + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (name != pressAction()) {
            QAccessibleWidget::doAction(name);
            return;
        }
        // Answered at once, the click runs just after: an item's command may open a modal box,
        // and the assistive tool must not wait for its answer. Nothing may follow the click:
        // the item may end the program.
        QMetaObject::invokeMethod(
            item(), [item = QPointer<QAbstractButton>(item())] {
                if (item && item->isEnabled()) item->click();
            },
            Qt::QueuedConnection);
    }

private:
    QAbstractButton* item() const { return static_cast<QAbstractButton*>(widget()); }
};

QAccessibleInterface* accessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(MenuItemButton::staticMetaObject.className()) && object && object->isWidgetType())
        return new MenuItemAccessible(static_cast<QAbstractButton*>(object));
    return nullptr;
}

} // namespace

VerticalMenu::VerticalMenu(QWidget* parent) : QWidget(parent), m_layout(new QVBoxLayout(this)) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(1);
}

int VerticalMenu::addGroup(const QString& caption) {
    Group g;
    const int number = groupCount() + 1;
    g.header = new QPushButton(caption, this);
    g.header->setObjectName(QStringLiteral("menuGroup%1").arg(number));
    g.header->setFocusPolicy(Qt::TabFocus);
    g.header->installEventFilter(this);
    connect(g.header, &QPushButton::clicked, this, [this, number] { openGroup(number); });

    g.area = new QScrollArea(this);
    g.area->setWidgetResizable(true);
    g.area->setFrameShape(QFrame::StyledPanel);
    g.area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The items take the focus, not the area that holds them: Tab goes from a header straight
    // to its first item.
    g.area->setFocusPolicy(Qt::NoFocus);
    g.itemsPanel = new QWidget;
    g.itemsPanel->setBackgroundRole(QPalette::Base);
    g.itemsPanel->setAutoFillBackground(true);
    g.itemsLayout = new QVBoxLayout(g.itemsPanel);
    g.itemsLayout->setContentsMargins(2, 4, 2, 4);
    g.itemsLayout->setSpacing(2);
    g.itemsLayout->addStretch(1);
    g.area->setWidget(g.itemsPanel);
    g.area->hide();

    m_groups.append(g);
    relayout();
    return number;
}

int VerticalMenu::addItem(int group, const QString& caption, const QIcon& icon) {
    if (group < 1 || group > groupCount()) return 0;
    Group& g = m_groups[group - 1];
    const int number = static_cast<int>(g.items.size()) + 1;
    auto* b = new MenuItemButton(g.itemsPanel);
    b->setObjectName(QStringLiteral("menuItem%1_%2").arg(group).arg(number));
    b->setText(caption);
    b->setIcon(icon);
    b->setIconSize(QSize(32, 32));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setCheckable(true);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    b->setFocusPolicy(Qt::TabFocus);
    b->installEventFilter(this);
    connect(b, &QToolButton::clicked, this, [this, group, number] { itemClicked(group, number); });
    // Before the stretch that keeps the items at the top.
    g.itemsLayout->insertWidget(g.itemsLayout->count() - 1, b);
    g.items.append(b);
    relayout();
    return number;
}

int VerticalMenu::itemCount(int group) const {
    return group >= 1 && group <= groupCount() ? static_cast<int>(m_groups[group - 1].items.size()) : 0;
}

QString VerticalMenu::groupCaption(int group) const {
    return group >= 1 && group <= groupCount() ? m_groups[group - 1].header->text() : QString();
}

QString VerticalMenu::itemCaption(int group, int item) const {
    const QAbstractButton* b = itemButton(group, item);
    return b ? b->text() : QString();
}

QIcon VerticalMenu::itemIcon(int group, int item) const {
    const QAbstractButton* b = itemButton(group, item);
    return b ? b->icon() : QIcon();
}

void VerticalMenu::setMenuCurrent(int group) {
    if (group >= 1 && group <= groupCount()) m_current = group;
}

void VerticalMenu::setMenuItemCurrent(int item) { m_currentItem = item; }

void VerticalMenu::RedrawMenu() { relayout(); }

QAbstractButton* VerticalMenu::groupButton(int group) const {
    return group >= 1 && group <= groupCount() ? m_groups[group - 1].header : nullptr;
}

QAbstractButton* VerticalMenu::itemButton(int group, int item) const {
    if (item < 1 || item > itemCount(group)) return nullptr;
    return m_groups[group - 1].items[item - 1];
}

bool VerticalMenu::isGroupOpen(int group) const { return group == m_shown && group >= 1; }

void VerticalMenu::openGroup(int group) {
    if (group == m_current && group == m_shown) return;
    m_current = group;
    relayout();
}

void VerticalMenu::itemClicked(int group, int item) {
    m_current = group;
    m_currentItem = item;
    relayout();
    // Nothing may follow: the handler may end the program and take this menu with it.
    emit ItemClick(group, item);
}

bool VerticalMenu::eventFilter(QObject* watched, QEvent* event) {
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button || event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & ~Qt::KeypadModifier) return false;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // As a click; nothing may follow, the item may end the program.
        button->click();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // The focus walks the buttons on screen: the headers and the open group's items.
        QList<QAbstractButton*> order;
        for (int i = 1; i <= groupCount(); ++i) {
            order << m_groups[i - 1].header;
            if (i == m_shown)
                for (auto* item : m_groups[i - 1].items) order << item;
        }
        const qsizetype next = order.indexOf(button) + (key->key() == Qt::Key_Down ? 1 : -1);
        if (next >= 0 && next < order.size()) order[next]->setFocus(Qt::TabFocusReason);
        return true;
    }
    default: return false;
    }
}

void VerticalMenu::relayout() {
    if (m_groups.isEmpty()) return;
    const int open = m_current >= 1 && m_current <= groupCount() ? m_current : 1;
    while (m_layout->count() > 0) delete m_layout->takeAt(0);
    for (int i = 1; i <= groupCount(); ++i) {
        Group& g = m_groups[i - 1];
        m_layout->addWidget(g.header);
        if (i == open) m_layout->addWidget(g.area, 1);
        g.area->setVisible(i == open);
        for (int k = 1; k <= g.items.size(); ++k) g.items[k - 1]->setChecked(i == open && k == m_currentItem);
    }
    m_shown = open;
    update();
}

} // namespace hvx

#include "VerticalMenu.moc"
