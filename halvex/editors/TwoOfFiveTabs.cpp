// The four tabs of the two-of-five family: Interleaved, Industrial (with IATA), Matrix and
// China Postage. One design with other boxes, cells and bits.
#include "frmBarcode.h"

#include "HexBox.h"
#include "MultiRowTab.h"
#include "Twips.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

namespace hvx {

namespace {

// One row per tab: the Check2 indexes of its boxes, the cells and masks their bits live in, the
// Option6 indexes of the length options, and what buildLengthFrame takes for the mode bit, the
// first length cell and the factory length texts.
struct TwoOfFiveTab {
    int tab;
    int enable, transmit, verify, iata; // Check2 indexes; iata -1 for none
    int enableCell, enableMask;
    int optionsCell, transmitMask, verifyMask;
    int lengthOption, userOption; // Option6 indexes
    int modeCell, modeMask, firstCell;
    const char* factory4;
    const char* factory6;
};

// Rows for tabs 1 to 4; only tab 2 has an IATA box.
constexpr TwoOfFiveTab Tabs[] = {
    {1, 0, 1, 2, -1, 2, 0x02, 7, 0x02, 0x01, 0, 1, 7, 0x04, 16, "0430", "043000"},
    {2, 5, 4, 3, 6, 2, 0x04, 7, 0x10, 0x08, 3, 2, 7, 0x20, 19, "0218", "021800"},
    {3, 9, 8, 7, -1, 2, 0x08, 7, 0x80, 0x40, 5, 4, 8, 0x01, 22, "0228", "022800"},
    {4, 12, 11, 10, -1, 3, 0x20, 8, 0x04, 0x02, 7, 6, 8, 0x08, 25, "0228", "022800"},
};

constexpr int IataCell = 4;
constexpr int IataMask = 0x04;

} // namespace

void frmBarcode::buildTwoOfFiveTabs() {
    for (const auto& d : Tabs) {
        // f counts from 0 for tab 1 and picks the tab's length frame in Frame11 and its length
        // steps.
        const int f = d.tab - 1;
        QCheckBox* enable = makeCheck2(d.enable, d.tab, QStringLiteral("Enable"), 600, 2760, 2400);
        QCheckBox* transmit = makeCheck2(d.transmit, d.tab, QStringLiteral("Transmit Check Character"), 600, 3060, 3300);
        QCheckBox* verify = makeCheck2(d.verify, d.tab, QStringLiteral("Verify Checksum"), 600, 3360, 3300);
        QCheckBox* iata = d.iata >= 0 ? makeCheck2(d.iata, d.tab, QStringLiteral("IATA"), 4200, 3060, 1500) : nullptr;
        buildLengthFrame(f, d.lengthOption, d.userOption, d.modeCell, d.modeMask, d.firstCell,
                         QString::fromLatin1(d.factory4), QString::fromLatin1(d.factory6));

        // The enabler switches these in this order, and Default disables them, with the length
        // frame last.
        std::vector<QWidget*> dependents{transmit, verify};
        if (iata) dependents.push_back(iata);
        dependents.push_back(Frame11[f]);

        TabBindings& b = m_tabs[d.tab];
        b.box(enable, d.enableCell, d.enableMask, false)
            .box(transmit, d.optionsCell, d.transmitMask, true)
            .box(verify, d.optionsCell, d.verifyMask, false);
        if (iata) b.box(iata, IataCell, IataMask, false);
        // The length check can refuse the whole Accept before anything is written. As custom
        // steps, its defaults run only on Default and not from settle.
        b.custom({
            [this, f](const SettingsImage& cells) { lengthShow(f, cells); },
            [this, f] { return lengthCheck(f); },
            [this, f](SettingsImage& cells) { lengthWrite(f, cells); },
            [this, f, dependents] {
                // This runs after the boxes' defaults, including Enable's unticking. The loop
                // disables the dependents even when Enable was already unticked and no toggled
                // signal fired.
                lengthDefault(f);
                // Default leaves the tab switched off: only "Enable" can be used.
                for (auto* w : dependents) w->setEnabled(false);
            },
        });
        // The rule also tells the length part whether the tab is switched on.
        b.enabler(enable, dependents, [this, f](bool ticked) { lengthEnable(f, ticked); });
        b.settle();
    }
}

} // namespace hvx
