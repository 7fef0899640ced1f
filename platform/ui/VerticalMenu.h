#pragma once
#include <QIcon>
#include <QList>
#include <QString>
#include <QWidget>

class QAbstractButton;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace hvx {

// A vertical menu bar in the manner of an Outlook bar: one header button per group, the open
// group's items (icon above caption) below its header, the other headers stacked at the bottom.
// Groups and items are numbered from 1.
//
// From the keyboard Tab, Up and Down move the focus over the headers and the open group's
// items, and Space, Enter or Return act as a click. Assistive tools see the items as buttons
// named by their captions whose "press" answers at once and clicks the item just after, as the
// toolkit's own buttons do.
class VerticalMenu : public QWidget {
    Q_OBJECT
public:
    explicit VerticalMenu(QWidget* parent = nullptr);

    // Configuration: groups and their items, in order. Returns the new number.
    int addGroup(const QString& caption);
    int addItem(int group, const QString& caption, const QIcon& icon);

    int groupCount() const { return static_cast<int>(m_groups.size()); }
    int itemCount(int group) const;
    QString groupCaption(int group) const;
    QString itemCaption(int group, int item) const;
    QIcon itemIcon(int group, int item) const;

    // The open group. Writing stores the number; RedrawMenu shows it. Numbers that no group
    // has are ignored.
    int MenuCurrent() const { return m_current; }
    void setMenuCurrent(int group);
    // The current item of the open group; any number is kept as written (0 for none), an item
    // the group lacks is simply not highlighted.
    int MenuItemCurrent() const { return m_currentItem; }
    void setMenuItemCurrent(int item);
    // Lays the menu out again after MenuCurrent and MenuItemCurrent were written.
    void RedrawMenu();

    // The buttons the user clicks (for tests and accessibility); nullptr outside the ranges.
    QAbstractButton* groupButton(int group) const;
    QAbstractButton* itemButton(int group, int item) const;
    // True while the group's items are on screen.
    bool isGroupOpen(int group) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // The user clicked an item.
    void ItemClick(int MenuNumber, int MenuItem);

private:
    struct Group {
        QPushButton* header = nullptr;
        QScrollArea* area = nullptr;
        QWidget* itemsPanel = nullptr;
        QVBoxLayout* itemsLayout = nullptr;
        QList<QToolButton*> items;
    };
    void openGroup(int group);
    void itemClicked(int group, int item);
    void relayout();

    QVBoxLayout* m_layout;
    QList<Group> m_groups;
    int m_current = 1;
    int m_currentItem = 0;
    int m_shown = 0; // the group whose items are laid out
};

} // namespace hvx
