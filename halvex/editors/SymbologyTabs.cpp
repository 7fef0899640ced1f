// The Code 39/Code 32, Code 128, Code 11, Code 93, MSI/Plessey, Codabar and CODE 4 tabs: check
// boxes on single bits, and option groups that encode a value in a field of a cell.
#include "frmBarcode.h"

#include "MultiRowTab.h"
#include "PageLayout.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

namespace hvx {

namespace {

// A captioned control placed in twips.
template <class T>
T* captioned(QWidget* parent, const QString& name, const char* caption, int left, int top, int width, int height = 300) {
    auto* w = new T(QString::fromLatin1(caption), parent);
    return placed(w, name, left, top, width, height);
}

} // namespace

void frmBarcode::buildSymbologyTabs() {
    const auto frame = [this](int tab, const char* name, const char* caption, int left, int top, int width, int height) {
        return captioned<QGroupBox>(SSTab1->page(tab), QString::fromLatin1(name), caption, left, top, width, height);
    };
    const auto check1 = [this](int i, QWidget* parent, const char* caption, int left, int top, int width) {
        return Check1[i] = captioned<QCheckBox>(parent, QStringLiteral("Check1_%1").arg(i), caption, left, top, width);
    };
    const auto check2 = [this](int i, int tab, const char* caption, int left, int top, int width) {
        return makeCheck2(i, tab, QString::fromLatin1(caption), left, top, width);
    };
    const auto option = [](auto& array, const char* name, int i, QWidget* parent, const char* caption, int left,
                           int top, int width) {
        return array[i] = captioned<QRadioButton>(parent, QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i), caption,
                                               left, top, width);
    };

    // Tab 0: Code 39 and its Code 32 variant.
    Frame1 = frame(0, "Frame1", "Code 39", 570, 1860, 3615, 2565);
    Frame2 = frame(0, "Frame2", "Code 32", 4500, 1860, 2325, 2565);
    check1(0, Frame1, "Enable", 450, 420, 3000);
    check1(1, Frame1, "Full ASCII", 450, 817, 3000);
    check1(2, Frame1, "Transmit Start / End Character", 450, 1214, 3150);
    check1(3, Frame1, "Transmit Check Character", 450, 1611, 3000);
    check1(4, Frame1, "Verify Checksum", 450, 2010, 3000);
    check1(5, Frame2, "Enable", 420, 390, 1800);
    check1(6, Frame2, "Verify Strick", 420, 810, 1800);
    m_tabs[0]
        .box(Check1[0], 2, 0x01, true)
        .box(Check1[1], 5, 0x01, false)
        .box(Check1[2], 5, 0x02, false)
        .box(Check1[3], 5, 0x08, true)
        .box(Check1[4], 5, 0x04, false)
        .box(Check1[5], 5, 0x40, false)
        .box(Check1[6], 5, 0x80, false)
        .enabler(Check1[0], {Check1[1], Check1[2], Check1[3], Check1[4]})
        .enabler(Check1[5], {Check1[6]});

    // Tab 5: Code 128. Its check digit bit says the check digit is not sent.
    check2(15, 5, "Enable", 1350, 1980, 1500);
    check2(14, 5, "Checkdigit (not send checkdigit)", 1350, 2400, 4000);
    check2(13, 5, "UCC / EAN / 128", 1350, 2850, 2400);
    m_tabs[5]
        .box(Check2[15], 3, 0x02, true)
        .box(Check2[14], 30, 0x10, true, Sense::Inverted)
        .box(Check2[13], 11, 0x01, false)
        .enabler(Check2[15], {Check2[13], Check2[14]});

    // Tab 6: Code 11, with one or two check characters.
    check2(16, 6, "Enable", 1290, 1950, 1500);
    Frame3 = frame(6, "Frame3", "Number of Check Character", 1260, 2430, 4485, 675);
    option(Option1, "Option1", 0, Frame3, "One", 690, 300, 1500);
    option(Option1, "Option1", 1, Frame3, "Two", 2820, 300, 1400);
    check2(17, 6, "Transmit Check Character.", 1290, 3330, 3600);
    check2(18, 6, "Checkdigit", 1290, 3780, 2400);
    m_tabs[6]
        .box(Check2[16], 3, 0x08, true)
        .options(6, 0x01, {{Option1[0], 0x01}, {Option1[1], 0x00}}, Option1[1], Option1[1])
        .box(Check2[17], 6, 0x02, false)
        .box(Check2[18], 30, 0x04, true)
        .enabler(Check2[16], {Check2[17], Check2[18], Frame3});

    // Tab 7: Code 93; a set check digit bit means no check digit.
    check2(20, 7, "Enable", 1350, 1980, 1500);
    check2(19, 7, "Checkdigit", 1350, 2490, 2400);
    m_tabs[7]
        .box(Check2[20], 3, 0x04, false)
        .box(Check2[19], 30, 0x08, true, Sense::Inverted)
        .enabler(Check2[20], {Check2[19]});

    // Tab 8: MSI/Plessey, its check digit scheme and what is sent of the check digits. A field
    // value no option stands for keeps the group's selection; with none selected Accept stores
    // the group's last option.
    check2(21, 8, "Enable", 1350, 1950, 1500);
    check2(22, 8, "Verify Checkdigit.", 3960, 1950, 2700);
    Frame4 = frame(8, "Frame4", "Enable MOD", 510, 2520, 6555, 675);
    option(Option2, "Option2", 0, Frame4, "MOD 10-10", 270, 270, 1900);
    option(Option2, "Option2", 1, Frame4, "MOD 10", 2400, 270, 1600);
    option(Option2, "Option2", 2, Frame4, "MOD 11-10", 4230, 300, 1900);
    Frame5 = frame(8, "Frame5", "Transmit/Truncate Checkdigit", 480, 3510, 6555, 1005);
    option(Option2, "Option2", 3, Frame5, "Truncate 1st && 2nd checkdigit.", 300, 600, 3600);
    option(Option2, "Option2", 4, Frame5, "Transmit checkdigit.", 4230, 270, 2200);
    option(Option2, "Option2", 5, Frame5, "Truncate 1st checkdigit.", 300, 270, 3600);
    m_tabs[8]
        .box(Check2[21], 3, 0x10, true)
        .box(Check2[22], 30, 0x01, false)
        .options(29, 0x30, {{Option2[0], 0x10}, {Option2[1], 0x00}, {Option2[2], 0x20}}, Option2[1], Option2[2])
        .options(29, 0xC0, {{Option2[5], 0x40}, {Option2[4], 0x00}, {Option2[3], 0xC0}}, Option2[4], Option2[3])
        .enabler(Check2[21], {Check2[22], Frame4, Frame5});

    // Tab 9: Codabar. Its start/end box stands for two bits, ticked only when both are set.
    check2(23, 9, "Enable", 1350, 1950, 1500);
    check2(24, 9, "Transmit Start/End Character.", 1350, 2460, 3600);
    Frame6 = frame(9, "Frame6", "Start/End Transmit Type", 1290, 2940, 4995, 1635);
    option(Option3, "Option3", 0, Frame6, "ABCD/ABCD", 600, 450, 2100);
    option(Option3, "Option3", 1, Frame6, "abcd/abcd", 2970, 480, 1800);
    option(Option3, "Option3", 2, Frame6, "ABCD/TN*E", 600, 930, 2100);
    option(Option3, "Option3", 3, Frame6, "abcd/tn*e", 2970, 930, 1800);
    m_tabs[9]
        .box(Check2[23], 2, 0x10, true)
        .box(Check2[24], 10, 0xC0, false)
        .options(10, 0x03, {{Option3[0], 0}, {Option3[1], 1}, {Option3[2], 2}, {Option3[3], 3}}, Option3[1], Option3[3])
        .enabler(Check2[23], {Check2[24], Frame6});

    // Tab 10: CODE 4 has no place in the image; its box lives only in the page.
    check2(25, 10, "Enable", 1350, 1950, 1500);
    m_tabs[10].unstoredBox(Check2[25], true);

    for (int tab : {0, 5, 6, 7, 8, 9, 10}) m_tabs[tab].settle();
    // Ticked on a new page, though Default clears it.
    Check2[22]->setChecked(true);
}

} // namespace hvx
