#pragma once
#include "Form.h"

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace hvx {

// The preamble and postamble page: two rows of eight character buttons. Behind each button a
// box holds the character's code as text ("&H41"); the button's caption names it. A left
// press on a button picks a character from the ASCII chart, any other button clears it; only
// "Accept" and "Default" change the settings image.
class frmAmble : public Form {
    Q_OBJECT
public:
    // Elements 0 to 7 are the preamble row, 10 to 17 the postamble row; 8, 9, 18 and 19 are
    // hidden and unused.
    static constexpr int Elements = 20;
    static constexpr std::array<int, 16> Visible = {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 16, 17};
    // The cell that element k stands for.
    static constexpr int cellOf(int k) { return k < 10 ? 80 + k : 78 + k; }

    explicit frmAmble(QWidget* parent = nullptr);

    void Form_Load() override;
    void Form_Activate() override;

    // Fills the sixteen pairs from the image and places "Accept" and "Default".
    void ShowAmbleStrings();
    // A mouse button went down on the button of element Index.
    void Preamble_MouseDown(int Index, Qt::MouseButton Button);
    void Command1_Click(); // "Accept"
    void Command2_Click(); // "Default"
    // Checks all sixteen boxes and stores them into the image only when every one passes.
    bool StoreAmbleStrings();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    std::array<QPushButton*, Elements> Preamble{};
    std::array<QLineEdit*, Elements> Text1{};
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

private:
    void setCaption(int k, const QString& name);
};

} // namespace hvx
