#pragma once
#include "Form.h"

#include <QByteArray>
#include <QString>
#include <memory>

class QCheckBox;
class QColor;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace hvx {

class SerialPort;

// The two report options kept from one run to the next in the per-user store: "True" or
// "False" under application "Halvex", section "Data".
inline const QString PersistedOptionsApp = QStringLiteral("Halvex");
inline const QString PersistedOptionsSection = QStringLiteral("Data");
inline const QString RtcOptionKey = QStringLiteral("RTC");
inline const QString MidOptionKey = QStringLiteral("MID");
// On exactly when the key holds the text "True" (letter case counts); anything else, or a
// missing key, is off.
bool ReadPersistedOption(const QString& key);

// The Upload page: uploads the scanner's records raw or as a text report, converts the held
// copy of the last upload, erases the scanner's data, and opens the password, clock-stamp and
// machine-ID dialogs.
class frmDownLoad : public Form {
    Q_OBJECT
public:
    explicit frmDownLoad(QWidget* parent = nullptr);
    ~frmDownLoad() override;

    void Form_Load() override;
    void Form_Activate() override;
    void cmdOK_Click();

    // Sets the two indicators from RtcStampEnabled and MachineIdEnabled.
    void ShowOptionIndicators();

    QLabel* Label1;
    QGroupBox* Frame1;
    QCheckBox* Check1;
    QCheckBox* Check2;
    QRadioButton* optUDR;
    QLabel* Label2;
    QRadioButton* optDDtH;
    QLabel* Label3;
    QRadioButton* optCRD;
    QLabel* Label4;
    QRadioButton* optEDiR;
    QRadioButton* optCP;
    QRadioButton* optEDRTC;
    QRadioButton* optEDMID;
    QProgressBar* ProgressBarM;
    QPushButton* cmdOK;
    QLabel* LBD;

    // The held copy of the last upload, byte for byte as received.
    QByteArray RcvStr;

    std::unique_ptr<SerialPort> MSComm1; // link checks and the erase
    std::unique_ptr<SerialPort> BLKComm; // the bulk upload

private:
    bool LinkCheck(bool forUpload, bool keepOpen);
    void Upload();
    void Receive(float sent);
    void RawEnd();
    void SaveRawDataFile();
    void ConvertHeldCopy();
    void Erase();
    void PasswordDoor();
    void ClockDoor();
    void MachineIdDoor();
    void OpenDialog(const QString& name);
    void FailureEnd(const QString& description);
    void CommonEnd();
    void BackToIdle();
    void StepProgress();
    void RaiseBusyGuard();
    void ShowStatus(const QString& caption, const QColor& color);
    void LetEventsRun();
    void CloseOwnPorts();
};

} // namespace hvx
