#pragma once
#include "Form.h"

#include <array>

class QPushButton;

namespace hvx {

// The hexadecimal keypad: the entry stands in the title bar; "Enter" hands it over through
// PadValue and closes the pad, any other way of closing hands over the empty text. It is
// unloaded when it closes, so every opening starts from a fresh window.
class sfrmPad : public Form {
    Q_OBJECT
public:
    explicit sfrmPad(QWidget* parent = nullptr);

    void Form_Activate() override;
    void CB_Click(int Index);

    // The keys: 0 to 15 the digits 0 to F, 16 backspace, 17 "CLR", 18 "Enter".
    std::array<QPushButton*, 19> CB{};
    bool PadEntered = false;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Unload();
    bool m_activated = false;
};

} // namespace hvx
