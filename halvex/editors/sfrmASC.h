#pragma once
#include "Form.h"

namespace hvx {

class FlexGrid;

// The ASCII chart: a table of the 128 codes, high hexadecimal digit across, low digit down.
// Picking a cell hands its text and code over through PickedCharText and PickedCharCode and
// closes the chart; closing it otherwise leaves both empty. It is unloaded when it closes, so
// every showing builds the table anew.
class sfrmASC : public Form {
    Q_OBJECT
public:
    static constexpr int Rows = 17;
    static constexpr int Cols = 9;

    explicit sfrmASC(QWidget* parent = nullptr);

    void Form_Load() override;
    void Form_Activate() override;
    // A mouse button went down on the grid; x and y in twips from its top left corner.
    void MSHFlexGrid1_MouseDown(Qt::MouseButton Button, int x, int y);

    FlexGrid* MSHFlexGrid1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Hands the cell over and closes the chart.
    void pick(int row, int col);
    bool m_activated = false;
};

} // namespace hvx
