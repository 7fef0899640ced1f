#pragma once
#include "Form.h"
#include "TabBindings.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace hvx {

class HexLineEdit;
class MultiRowTab;
class SettingsImage;

// The barcode page: 18 tabs, one per symbology or family, each with its own "Accept" (stores
// that tab's controls into the settings image) and "Default" (puts the tab's factory states
// into its controls, after a question). The image is the only store: a tab shows it again at
// every showing.
class frmBarcode : public Form {
    Q_OBJECT
public:
    static constexpr int TabCount = 18;

    explicit frmBarcode(QWidget* parent = nullptr);

    void Form_Load() override;
    void Form_Activate() override;

    // Places the current tab's buttons and fills the tab from the image.
    void ShowBarcodeTab();
    void SSTab1_Click(int PreviousTab);
    void Command1_Click(int Index); // "Accept"
    void Command2_Click(int Index); // "Default"

    // The length fields of the two-of-five tabs.
    void Option6_Click(int Index);
    void Command3_Click(int Index);
    bool Text1_KeyPress(int Index, QString& KeyText);

    // Turns the page to a tab (as a click on it would); File > Default turns it to tab 0.
    void setCurrentTab(int tab) override;
    int currentTab() const;

    // What each tab maps onto the image.
    TabBindings& tabBindings(int tab) { return m_tabs.at(static_cast<std::size_t>(tab)); }

    MultiRowTab* SSTab1 = nullptr;
    std::array<QPushButton*, TabCount> Command1{};
    std::array<QPushButton*, TabCount> Command2{};
    std::array<QCheckBox*, 62> Check2{};
    std::array<QGroupBox*, 4> Frame11{};
    std::array<QRadioButton*, 8> Option6{};
    std::array<HexLineEdit*, 8> Text1{};
    std::array<QPushButton*, 8> Command3{};
    std::array<QLabel*, 23> Label2{};
    QString HexDigits;

private:
    // One "Barcode Length" frame (f = its tab less 1).
    struct LengthFrame {
        QRadioButton* lengthOption = nullptr; // four digits, two cells
        QRadioButton* userOption = nullptr;   // six digits, three cells
        HexLineEdit* box4 = nullptr;
        HexLineEdit* box6 = nullptr;
        QPushButton* pad4 = nullptr;
        QPushButton* pad6 = nullptr;
        int modeCell = 0;
        int modeMask = 0; // set: the cells carry the user-defined length
        int firstCell = 0;
        QString factory4;
        QString factory6;
    };

    QCheckBox* makeCheck2(int index, int tab, const QString& caption, int left, int top, int width);
    void buildTwoOfFiveTabs();
    void buildLengthFrame(int f, int lengthOption, int userOption, int modeCell, int modeMask, int firstCell,
                          const QString& factory4, const QString& factory6);
    void lengthShow(int f, const SettingsImage& cells);
    bool lengthCheck(int f);
    void lengthWrite(int f, SettingsImage& cells);
    void lengthDefault(int f);
    void lengthEnable(int f, bool enabled);

    std::array<TabBindings, TabCount> m_tabs;
    std::array<LengthFrame, 4> m_length;
};

} // namespace hvx
