#pragma once
#include <QStringList>
#include <QVector>
#include <QWidget>

namespace hvx {

// A grid of text cells with fixed header rows and columns at its top and left, in the manner
// of a flex grid: every cell has the same height, each column its own width, texts centred.
// One body cell is current: a left click, the arrow keys or the program make a cell current;
// Enter, Space or the assistive press action on a body cell activate it. Rows and columns
// are counted from 0, the header cells included.
class FlexGrid : public QWidget {
    Q_OBJECT
public:
    FlexGrid(int rows, int cols, int fixedRows, int fixedCols, QWidget* parent = nullptr);

    int rows() const { return m_rows; }
    int cols() const { return m_cols; }
    int fixedRows() const { return m_fixedRows; }
    int fixedCols() const { return m_fixedCols; }
    bool isBodyCell(int row, int col) const;

    QString textMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);

    // Sizes in pixels.
    int colWidth(int col) const { return m_colWidths.value(col); }
    void setColWidth(int col, int pixels);
    int rowHeight() const { return m_rowHeight; }
    void setRowHeight(int pixels);

    // The current body cell.
    int row() const { return m_row; }
    int col() const { return m_col; }
    // Cells outside the body are ignored.
    void setCurrentCell(int row, int col);

    // Where a cell stands, in the grid's own coordinates, and which cell stands at a point
    // (false for none).
    QRect cellRect(int row, int col) const;
    bool cellAt(const QPoint& pos, int& row, int& col) const;

    // Activates a body cell as Enter on it does (the assistive press action comes here).
    void activateCell(int row, int col);

    QSize sizeHint() const override;

signals:
    // A mouse button went down on the grid; `pos` in the grid's coordinates. A left press on a
    // body cell has made it current first.
    void MouseDown(Qt::MouseButton button, const QPoint& pos);
    // A body cell was activated by the keyboard or an assistive tool.
    void cellActivated(int row, int col);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int index(int row, int col) const { return row * m_cols + col; }
    void updateSize();
    void announceCurrent();

    int m_rows;
    int m_cols;
    int m_fixedRows;
    int m_fixedCols;
    int m_rowHeight = 16;
    int m_row;
    int m_col;
    QVector<int> m_colWidths;
    QStringList m_texts;
};

} // namespace hvx
