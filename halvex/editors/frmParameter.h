#pragma once
#include "Form.h"
#include "TabBindings.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

namespace hvx {

// The general parameter page: the buzzer's pitch and duration (a slider and a box each) and
// two bits of cell 29. It also reads and writes back two hidden editors: the power-on beep
// bit and the keyboard case. The image changes only on "Accept" and a confirmed "Default".
class frmParameter : public Form {
    Q_OBJECT
public:
    explicit frmParameter(QWidget* parent = nullptr);

    void Form_Load() override;
    void Form_Activate() override;

    // Checks both boxes, then writes the page's cells; false (after its message) when a box
    // was refused, and then nothing was written.
    bool StoreGeneralParameters();

    void Command1_Click(); // "Accept"
    void Command2_Click(); // "Default"
    // Raised only when the user moves a slider.
    void Slider1_Scroll();
    void Slider2_Scroll();
    // Raised on every change of a box's text, typed or set by code.
    void Text1_Change();
    void Text2_Change();

    QLabel* Label1;
    QGroupBox* Frame1; // hidden: the keyboard case
    // "Upper Case", "Lower Case", "Universal", "ALT Mode"
    std::array<QRadioButton*, 4> Option1{};
    QLabel* Label2;
    QLineEdit* Text1; // buzzer pitch
    QSlider* Slider1;
    QCheckBox* Check1; // hidden: power-on beep
    QLabel* Label3;
    QLineEdit* Text2; // buzzer duration
    QSlider* Slider2;
    QCheckBox* Check2;
    QCheckBox* Check3;
    QPushButton* Command1;
    QPushButton* Command2;

private:
    // A cell edited with a box and a slider.
    struct NumberField {
        QLabel* label = nullptr;
        QLineEdit* box = nullptr;
        QSlider* slider = nullptr;
        int cell = 0;
    };
    NumberField numberRow(int index, const QString& caption, const QString& designText, int maximum, int cell,
                          int top);
    void boxChanged(const NumberField& f);
    void sliderScrolled(const NumberField& f);
    bool boxAccepted(const NumberField& f);
    void storeBox(const NumberField& f, SettingsImage& cells);
    void placeButtons();

    std::array<NumberField, 2> m_fields{};
    TabBindings m_bindings;
};

} // namespace hvx
