#include "MultiRowTab.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionTab>
#include <QStyleOptionTabWidgetFrame>

namespace hvx {

MultiRowTab::MultiRowTab(int tabCount, int tabsPerRow, QWidget* parent)
    : QWidget(parent), m_tabsPerRow(qMax(1, tabsPerRow)) {
    setFocusPolicy(Qt::StrongFocus);
    for (int i = 0; i < tabCount; ++i) {
        m_captions << QString();
        auto* page = new QWidget(this);
        page->setObjectName(QStringLiteral("page%1").arg(i));
        page->setGeometry(rect());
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
    return QRect(left, row * m_tabHeight, right - left, m_tabHeight);
}

int MultiRowTab::tabAt(const QPoint& pos) const {
    for (int i = 0; i < tabCount(); ++i)
        if (tabRect(i).contains(pos)) return i;
    return -1;
}

QRect MultiRowTab::paneRect() const {
    const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
    const int top = qMax(0, rowCount() * m_tabHeight - overlap);
    return QRect(0, top, width(), qMax(0, height() - top));
}

QSize MultiRowTab::sizeHint() const { return QSize(m_tabsPerRow * 90, rowCount() * m_tabHeight + 200); }

void MultiRowTab::paintEvent(QPaintEvent*) {
    QPainter p(this);

    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    frame.rect = paneRect();
    frame.shape = QTabBar::RoundedNorth;
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &p, this);

    for (int i = 0; i < tabCount(); ++i) {
        const int column = i % m_tabsPerRow;
        const int lastColumn = qMin(m_tabsPerRow, tabCount() - (i - column)) - 1;
        QStyleOptionTab opt;
        opt.initFrom(this);
        opt.rect = tabRect(i);
        opt.shape = QTabBar::RoundedNorth;
        opt.row = i / m_tabsPerRow;
        if (lastColumn == 0) opt.position = QStyleOptionTab::OnlyOneTab;
        else if (column == 0) opt.position = QStyleOptionTab::Beginning;
        else if (column == lastColumn) opt.position = QStyleOptionTab::End;
        else opt.position = QStyleOptionTab::Middle;
        if (i == m_current + 1 && column > 0) opt.selectedPosition = QStyleOptionTab::PreviousIsSelected;
        else if (i == m_current - 1 && column < lastColumn) opt.selectedPosition = QStyleOptionTab::NextIsSelected;
        else opt.selectedPosition = QStyleOptionTab::NotAdjacent;
        opt.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
        if (i == m_current) {
            opt.state |= QStyle::State_Selected;
            if (hasFocus()) opt.state |= QStyle::State_HasFocus;
        }
        style()->drawControl(QStyle::CE_TabBarTabShape, &opt, &p, this);

        // Long captions wrap onto more lines, as the tabs are narrow.
        const QRect textRect = opt.rect.adjusted(4, 3, -4, -3);
        style()->drawItemText(&p, textRect, Qt::AlignCenter | Qt::TextWordWrap, palette(), isEnabled(),
                              m_captions[i], QPalette::WindowText);
        if (i == m_current && hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = textRect;
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
        }
    }
}

void MultiRowTab::mousePressEvent(QMouseEvent* event) {
    const int tab = event->button() == Qt::LeftButton ? tabAt(event->position().toPoint()) : -1;
    if (tab < 0) {
        event->ignore();
        return;
    }
    setTab(tab);
}

void MultiRowTab::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left: setTab(m_current - 1); break;
    case Qt::Key_Right: setTab(m_current + 1); break;
    default: QWidget::keyPressEvent(event); return;
    }
}

void MultiRowTab::resizeEvent(QResizeEvent* event) {
    for (auto* page : m_pages) page->setGeometry(rect());
    QWidget::resizeEvent(event);
}

} // namespace hvx
