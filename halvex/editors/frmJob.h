#pragma once
#include "Form.h"
#include "JobModePictures.h"

#include <QPixmap>
#include <array>
#include <cstdint>

class QGroupBox;
class QLabel;
class QPushButton;

namespace hvx {

class OptionButton;

// The job mode page: chooses the scanner's job mode (cell 93) and shows the scanner's display
// as that mode fills it. The option that last received the focus is the mode "Accept" stores.
class frmJob : public Form {
    Q_OBJECT
public:
    explicit frmJob(QWidget* parent = nullptr);

    void Form_Load() override;
    void Form_Activate() override;

    // Shows the mode of the image and gives its option the focus.
    void ShowJobMode();
    void Option1_GotFocus(int Index);
    void Command1_Click(); // "Accept"
    void Command2_Click(); // "Default"
    // Stores the chosen mode into the image.
    void Form_LostFocus();

    // The element of the option that last received the focus (or that the load or "Default"
    // chose); a value above 8 names no element.
    std::uint8_t SelectedJobMode = 0;

    QGroupBox* Frame1;
    std::array<OptionButton*, JobModeCount> Option1{};
    QLabel* Label1;
    QLabel* Image1;
    // Picture k + 1 of the list belongs to element k.
    std::array<QPixmap, JobModeCount> ImageList1;
    QPushButton* Command1;
    QPushButton* Command2;

private:
    // Selects element `k` (none for a value without an element), as code does: no focus moves.
    void selectElement(int k);
    // Label1 and Image1 for element `k`; blank for a value without an element.
    void showElement(int k);
};

} // namespace hvx
