#pragma once
#include "Form.h"
#include "SerialPort.h"

#include <array>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace hvx {

// The Transmit page: erases the data collected in the scanner, then writes the whole settings
// image into it.
class frmTransmit : public Form {
    Q_OBJECT
  public:
    explicit frmTransmit(QWidget* parent = nullptr);
    ~frmTransmit() override;

    void Form_Load() override;
    void Form_Activate() override;

    // Opens the page's port on the number in SPort; false (after telling the user) on any error.
    bool OpenCommPort();

    void Command2_Click();
    void SSTab1_Click();

    // True from the start of a press of "Transmit" until its last message was answered.
    bool transmitting() const { return m_transmitting; }

    QTabWidget* SSTab1;
    QPushButton* Command2;
    QLabel* Label2;
    QComboBox* SPort;
    QGroupBox* Frame1;
    std::array<QRadioButton*, 8> Option1{};
    QGroupBox* Frame2;
    // Elements 0 and 1 sit in Frame2, element 3 in Frame3; there is no element 2.
    std::array<QRadioButton*, 4> Option2{};
    QGroupBox* Frame3;
    QGroupBox* Frame4;
    std::array<QRadioButton*, 3> Option3{};
    QLabel* Label1;
    QProgressBar* ProgressBar1;
    QLabel* Label3;
    std::unique_ptr<SerialPort> MSComm1;

  private:
    enum class Outcome { Done, PageGone };
    Outcome transmit();
    // The number SPort shows; a text that is not wholly a number fails like a port the
    // system rejects.
    int shownPortNumber() const;
    void closePort();

    bool m_transmitting = false;
};

} // namespace hvx
