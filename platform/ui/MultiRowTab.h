#pragma once
#include <QStringList>
#include <QVector>
#include <QWidget>

namespace hvx {

// A tab control whose tabs stand in rows (the first row at the top, rows never move), drawn
// with the style's own tab shapes. Each tab owns a page widget that covers the whole control,
// so the controls on a tab are placed in the control's own coordinates; only the current
// tab's page is visible.
//
// From the keyboard the focused control chooses at once, as a tab bar does: Left and Right the
// neighbour, Up and Down the tab above or below, Home and End the first and last. Assistive
// tools see each tab as a child named by its caption whose "press" chooses it as a click does.
class MultiRowTab : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Tab READ tab WRITE setTab)
    Q_PROPERTY(int TabHeight READ tabHeight WRITE setTabHeight)

public:
    MultiRowTab(int tabCount, int tabsPerRow, QWidget* parent = nullptr);

    int tabCount() const { return static_cast<int>(m_pages.size()); }
    int tabsPerRow() const { return m_tabsPerRow; }
    int rowCount() const { return (tabCount() + m_tabsPerRow - 1) / m_tabsPerRow; }

    // The current tab. Setting a different number raises Click; setting the current number
    // or one outside the tabs does nothing.
    int tab() const { return m_current; }
    void setTab(int tab);

    QString tabCaption(int tab) const { return m_captions.value(tab); }
    void setTabCaption(int tab, const QString& caption);

    // The height of one row of tabs, in pixels.
    int tabHeight() const { return m_tabHeight; }
    void setTabHeight(int pixels);

    // The container of a tab's controls.
    QWidget* page(int tab) const { return m_pages.value(tab); }
    // Where a tab stands, and which tab stands at a point (-1 for none).
    QRect tabRect(int tab) const;
    int tabAt(const QPoint& pos) const;
    // Where a tab's caption is drawn, centred and word-wrapped; nothing of it shows outside.
    QRect captionRect(int tab) const;
    // The area below the rows of tabs.
    QRect paneRect() const;

    QSize sizeHint() const override;

signals:
    // The current tab changed (by a click or by the program); gives the tab it was before.
    void Click(int previousTab);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_tabsPerRow;
    int m_current = 0;
    int m_tabHeight = 24;
    QStringList m_captions;
    QVector<QWidget*> m_pages;
};

} // namespace hvx
