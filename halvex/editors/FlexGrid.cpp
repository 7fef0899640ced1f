/*
 * Implements the grid widget and its accessibility support. Cell texts sit in one flat list
 * indexed row by row, and cell positions are computed on demand from the column widths and the
 * shared row height. Painting, mouse, keys and focus all work through cellRect and setCurrentCell.
 * The first grid constructed installs a factory that presents each grid to assistive tools as a
 * table. Its cell interfaces are created lazily and cached by flat index, and focus moves are
 * announced through them.
 */
#include "FlexGrid.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace hvx {

namespace {

// Width of the frame around the widget: cell coordinates start inside it, and sizeHint adds it on
// both sides.
constexpr int Border = 1;

class FlexGridAccessible;

// One cell of the grid for assistive tools: its text is its name; a body cell answers the
// press action as Enter on it does.
class FlexCellAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // The cell owns no QObject, so object() is null and everything it reports is read from the
    // grid on each call.
    FlexCellAccessible(FlexGrid* grid, int row, int col) : m_grid(grid), m_row(row), m_col(col) {}

    bool isValid() const override { return m_grid; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_grid ? m_grid->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_grid.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        return m_grid && t == QAccessible::Name ? m_grid->textMatrix(m_row, m_col) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!m_grid) return {};
        const QRect r = m_grid->cellRect(m_row, m_col);
        // cellRect is in the grid's coordinates while assistive tools want screen coordinates, so
        // only the corner is mapped and the size is kept.
        return QRect(m_grid->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override {
        // A header cell is a column header when it lies in the fixed rows, the top-left corner
        // included, and a row header otherwise.
        if (!m_grid || m_grid->isBodyCell(m_row, m_col)) return QAccessible::Cell;
        return m_row < m_grid->fixedRows() ? QAccessible::ColumnHeader : QAccessible::RowHeader;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!m_grid) return s;
        s.invisible = !m_grid->isVisible();
        // Only body cells can take focus or a selection; the current cell is selected, and focused
        // only while the grid has the keyboard focus.
        if (m_grid->isBodyCell(m_row, m_col)) {
            const bool current = m_grid->row() == m_row && m_grid->col() == m_col;
            s.focusable = true;
            s.selectable = true;
            s.selected = current;
            s.focused = current && m_grid->hasFocus();
        }
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override {
        return m_grid && m_grid->isBodyCell(m_row, m_col) ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString& name) override {
        if (m_grid && name == pressAction()) m_grid->activateCell(m_row, m_col);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // A guarded pointer, so every method can see that the grid is gone and answer with empty
    // values instead.
    QPointer<FlexGrid> m_grid;
    int m_row;
    int m_col;
};

// The grid as a table of cells, row by row.
class FlexGridAccessible : public QAccessibleWidget {
public:
    explicit FlexGridAccessible(FlexGrid* grid) : QAccessibleWidget(grid, QAccessible::Table) {}
    // The cell interfaces were registered with the accessibility cache, which owns them; they are
    // removed and deleted with the table.
    ~FlexGridAccessible() override {
        for (QAccessible::Id id : std::as_const(m_cells)) QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return grid()->rows() * grid()->cols(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) return nullptr;
        if (const auto it = m_cells.constFind(index); it != m_cells.constEnd())
            return QAccessible::accessibleInterface(*it);
        // A cell is built on first request and its id kept, so later calls return the same
        // interface; with 4 columns, index 9 is row 2, column 1.
        auto* cell = new FlexCellAccessible(grid(), index / grid()->cols(), index % grid()->cols());
        m_cells.insert(index, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // Only cells already created are in the cache, but every interface handed out by child()
        // is among them.
        for (auto it = m_cells.constBegin(); it != m_cells.constEnd(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == child) return it.key();
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        int row = 0;
        int col = 0;
        // The point comes in screen coordinates; a point on the border or beyond the last column
        // hits no cell.
        if (!grid()->cellAt(grid()->mapFromGlobal(QPoint(x, y)), row, col)) return nullptr;
        return child(row * grid()->cols() + col);
    }
    QAccessibleInterface* focusChild() const override {
        return grid()->hasFocus() ? child(grid()->row() * grid()->cols() + grid()->col()) : nullptr;
    }

private:
    FlexGrid* grid() const { return static_cast<FlexGrid*>(widget()); }
    // Mutable because child() is const yet fills the cache.
    mutable QHash<int, QAccessible::Id> m_cells;
};

QAccessibleInterface* accessibleFactory(const QString& className, QObject* object) {
    // Answers only for the grid's own class name on a widget object; null lets Qt look elsewhere
    // for every other object.
    if (className == QLatin1String(FlexGrid::staticMetaObject.className()) && object && object->isWidgetType())
        return new FlexGridAccessible(static_cast<FlexGrid*>(object));
    return nullptr;
}

} // namespace

// The current cell starts at the first body cell, and each column at 64 pixels.
FlexGrid::FlexGrid(int rows, int cols, int fixedRows, int fixedCols, QWidget* parent)
    : QWidget(parent), m_rows(rows), m_cols(cols), m_fixedRows(fixedRows), m_fixedCols(fixedCols), m_row(fixedRows),
      m_col(fixedCols), m_colWidths(cols, 64) {
    // A function-local static runs its initializer once, so only the first grid installs the
    // factory.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    (void)factoryInstalled;
    m_texts.resize(rows * cols);
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundRole(QPalette::Base);
    updateSize();
}

bool FlexGrid::isBodyCell(int row, int col) const {
    return row >= m_fixedRows && row < m_rows && col >= m_fixedCols && col < m_cols;
}

QString FlexGrid::textMatrix(int row, int col) const {
    if (row < 0 || row >= m_rows || col < 0 || col >= m_cols) return QString();
    return m_texts.at(index(row, col));
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text) {
    if (row < 0 || row >= m_rows || col < 0 || col >= m_cols) return;
    m_texts[index(row, col)] = text;
    update(cellRect(row, col));
}

void FlexGrid::setColWidth(int col, int pixels) {
    if (col < 0 || col >= m_cols) return;
    m_colWidths[col] = qMax(0, pixels);
    updateSize();
}

void FlexGrid::setRowHeight(int pixels) {
    m_rowHeight = qMax(0, pixels);
    updateSize();
}

void FlexGrid::setCurrentCell(int row, int col) {
    // Leaving the body or staying put does nothing, so an arrow key at an edge stops there. The
    // old cell is repainted before the indices change so its highlight is cleared.
    if (!isBodyCell(row, col) || (row == m_row && col == m_col)) return;
    update(cellRect(m_row, m_col));
    m_row = row;
    m_col = col;
    update(cellRect(m_row, m_col));
    announceCurrent();
}

QRect FlexGrid::cellRect(int row, int col) const {
    if (row < 0 || row >= m_rows || col < 0 || col >= m_cols) return {};
    int x = Border;
    // x sums the widths to the left: with 64-pixel columns, column 2 starts at 1 + 64 + 64 = 129,
    // and with the default height row 3 starts at 1 + 3 × 16 = 49.
    for (int c = 0; c < col; ++c) x += m_colWidths.at(c);
    return QRect(x, Border + row * m_rowHeight, m_colWidths.at(col), m_rowHeight);
}

bool FlexGrid::cellAt(const QPoint& pos, int& row, int& col) const {
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_cols; ++c)
            if (cellRect(r, c).contains(pos)) {
                row = r;
                col = c;
                return true;
            }
    return false;
}

void FlexGrid::activateCell(int row, int col) {
    if (!isBodyCell(row, col)) return;
    setCurrentCell(row, col);
    emit cellActivated(row, col);
}

QSize FlexGrid::sizeHint() const {
    int w = 2 * Border;
    for (int width : m_colWidths) w += width;
    // With three 64-pixel columns and four 16-pixel rows this gives 194 by 66.
    return QSize(w, 2 * Border + m_rows * m_rowHeight);
}

void FlexGrid::updateSize() {
    updateGeometry();
    update();
}

void FlexGrid::announceCurrent() {
    if (!hasFocus() || !QAccessible::isActive()) return;
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(this);
    if (QAccessibleInterface* cell = grid ? grid->child(m_row * m_cols + m_col) : nullptr) {
        QAccessibleEvent event(cell, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

void FlexGrid::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_cols; ++c) {
            const QRect cell = cellRect(r, c);
            const bool body = isBodyCell(r, c);
            const bool current = body && r == m_row && c == m_col;
            // The current cell is highlighted only while the grid has focus; without it, it gets
            // the dotted frame below.
            const bool marked = current && hasFocus();
            p.fillRect(cell, marked ? pal.highlight() : body ? pal.base() : pal.button());
            p.setPen(pal.color(QPalette::Mid));
            p.drawLine(cell.topRight(), cell.bottomRight());
            p.drawLine(cell.bottomLeft(), cell.bottomRight());
            p.setPen(pal.color(marked ? QPalette::HighlightedText : body ? QPalette::Text : QPalette::ButtonText));
            // The text area stops one pixel short of the right and bottom grid lines.
            p.drawText(cell.adjusted(0, 0, -1, -1), Qt::AlignCenter, m_texts.at(index(r, c)));
            if (current && !marked) {
                p.setPen(QPen(pal.color(QPalette::Text), 1, Qt::DotLine));
                p.drawRect(cell.adjusted(1, 1, -2, -2));
            }
        }
    }
    p.setPen(pal.color(QPalette::Dark));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void FlexGrid::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    int row = 0;
    int col = 0;
    // Only the left button moves the current cell, and it does so before MouseDown goes out for
    // every button, so handlers see the new cell.
    if (event->button() == Qt::LeftButton && cellAt(pos, row, col)) setCurrentCell(row, col);
    emit MouseDown(event->button(), pos);
}

void FlexGrid::keyPressEvent(QKeyEvent* event) {
    int row = m_row;
    int col = m_col;
    switch (event->key()) {
    case Qt::Key_Up: --row; break;
    case Qt::Key_Down: ++row; break;
    case Qt::Key_Left: --col; break;
    case Qt::Key_Right: ++col; break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: activateCell(m_row, m_col); return;
    // Keys the grid does not use are passed on unhandled, so a parent can still receive them.
    default: QWidget::keyPressEvent(event); return;
    }
    setCurrentCell(row, col);
}

void FlexGrid::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // The current cell's look depends on the focus, so it is repainted on each focus change, and a
    // gained focus is announced to assistive tools.
    update(cellRect(m_row, m_col));
    announceCurrent();
}

void FlexGrid::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update(cellRect(m_row, m_col));
}

} // namespace hvx
