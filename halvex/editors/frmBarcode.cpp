#include "frmBarcode.h"

#include "Application.h"
#include "DialogService.h"
#include "Docking.h"
#include "MultiRowTab.h"
#include "PageLayout.h"
#include "Twips.h"

#include <QCheckBox>
#include <QPushButton>

namespace hvx {

namespace {

const char* const Captions[frmBarcode::TabCount] = {
    "Code 39 / Code 32", "Interleaved 2 of 5", "Industrial 2 of 5 / IATA", "Matrix 2 of 5", "China Postage",
    "Code 128",          "Code 11",            "Code 93",                  "MSI- PLESSEY",  "CODABAR / NW7",
    "CODE 4",            "EAN-13/ JAN-13",     "UPC-A",                    "EAN-8 / JAN-8", "UPC-E",
    "ISBN/ISSN",         "Code ID Setting",    "RSS-14",
};

// The tab the control shows when it is created, before the load turns it to the first tab.
constexpr int DesignTab = 16;

} // namespace

frmBarcode::frmBarcode(QWidget* parent) : Form(QStringLiteral("frmBarcode"), parent, true) {
    // The page's size until it is docked beside the menu.
    resize(tw(8130), tw(6000));

    SSTab1 = new MultiRowTab(TabCount, 6, this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    // The form keeps the height 882 in the control's own unit (HIMETRIC), that is 500 twips; read
    // as twips, three rows of tabs would cover the top controls of the tabs.
    SSTab1->setTabHeight(tw(500));
    for (int t = 0; t < TabCount; ++t) SSTab1->setTabCaption(t, QString::fromLatin1(Captions[t]));
    SSTab1->setTab(DesignTab);
    connect(SSTab1, &MultiRowTab::Click, this, &frmBarcode::SSTab1_Click);

    for (int t = 0; t < TabCount; ++t) {
        Command1[t] = new QPushButton(QStringLiteral("Accept"), SSTab1->page(t));
        Command2[t] = new QPushButton(QStringLiteral("Default"), SSTab1->page(t));
        Command1[t]->setObjectName(QStringLiteral("Command1_%1").arg(t));
        Command2[t]->setObjectName(QStringLiteral("Command2_%1").arg(t));
        Command1[t]->setGeometry(tw(3780), tw(5160), tw(1335), tw(495));
        Command2[t]->setGeometry(tw(5775), tw(5160), tw(1335), tw(495));
        connect(Command1[t], &QPushButton::clicked, this, [this, t] { Command1_Click(t); });
        connect(Command2[t], &QPushButton::clicked, this, [this, t] { Command2_Click(t); });
    }

    buildTwoOfFiveTabs();
    buildSymbologyTabs();
    buildCodeIdTab();
    buildEanUpcTabs();

    // Tab goes from the row of tabs through the current tab's controls as they are laid out,
    // then to its "Accept" and "Default", wherever those stand.
    QWidget* previous = SSTab1;
    for (int t = 0; t < TabCount; ++t) {
        QList<QWidget*> order = layoutOrder(SSTab1->page(t));
        order.removeOne(Command1[t]);
        order.removeOne(Command2[t]);
        for (QWidget* w : order << Command1[t] << Command2[t]) {
            setTabOrder(previous, w);
            previous = w;
        }
    }
}

QCheckBox* frmBarcode::makeCheck2(int index, int tab, const QString& caption, int left, int top, int width) {
    auto* box = new QCheckBox(caption, SSTab1->page(tab));
    box->setObjectName(QStringLiteral("Check2_%1").arg(index));
    box->setGeometry(tw(left), tw(top), tw(width), tw(300));
    Check2.at(static_cast<std::size_t>(index)) = box;
    return box;
}

void frmBarcode::Form_Load() {
    PlaceBesideMenu(this);
    // The tab control fills the page. A page standing alone (not docked yet) is a window of
    // its own, whose Top is its place on the screen, not in the page.
    const int top = isWindow() ? 0 : y();
    SSTab1->setGeometry(tw(50), top, width() - tw(50), height());
    // The control was created showing another tab: this is a change of tab and shows tab 0.
    SSTab1->setTab(0);
    HexDigits = QStringLiteral("0123456789ABCDEF");
}

void frmBarcode::Form_Activate() { ShowBarcodeTab(); }

void frmBarcode::SSTab1_Click(int) { ShowBarcodeTab(); }

void frmBarcode::setCurrentTab(int tab) { SSTab1->setTab(tab); }

int frmBarcode::currentTab() const { return SSTab1->tab(); }

void frmBarcode::ShowBarcodeTab() {
    const int t = SSTab1->tab();
    // Every tab's buttons stand at the same place, wherever they were laid out.
    Command1[t]->move(tw(3780), Command1[t]->y());
    Command2[t]->move(tw(5775), Command2[t]->y());
    Command1[t]->move(Command1[t]->x(), tw(5160));
    Command2[t]->move(Command2[t]->x(), tw(5160));
    m_tabs[t].show(app().state.SettingCells);
}

void frmBarcode::Command1_Click(int Index) {
    if (!m_tabs.at(static_cast<std::size_t>(Index)).accept(app().state.SettingCells)) return;
    app().state.SettingsModified = true;
    app().dialogs().message(this, QStringLiteral("O.K. "), MsgButtons::OK, MsgIcon::Information, QString());
}

void frmBarcode::Command2_Click(int Index) {
    const MsgAnswer answer = app().dialogs().message(
        this, QStringLiteral("Current settings will be changed to factory default. Are you sure ?(Y/N) "),
        MsgButtons::YesNo, MsgIcon::Information, QStringLiteral("Preamble & Postamble"));
    if (answer != MsgAnswer::Yes) return;
    m_tabs.at(static_cast<std::size_t>(Index)).defaults();
}

} // namespace hvx
