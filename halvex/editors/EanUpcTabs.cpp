// The EAN/UPC family (EAN-13, UPC-A, EAN-8, UPC-E), ISBN/ISSN and RSS-14 tabs: check boxes on
// fixed bits, EAN-8's conversion spread over two cells, ISBN/ISSN as a whole cell and RSS-14's
// cell replaced as a whole.
#include "frmBarcode.h"

#include "MultiRowTab.h"
#include "Twips.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

namespace hvx {

namespace {

constexpr int LeftColumn = 60;
constexpr int RightColumn = 4200;
constexpr int FirstTop = 2760;
constexpr int RowHeight = 300;

// The boxes of the tabs, in each tab's order. The "Enable" box of an EAN/UPC tab comes first
// and switches everything else on its tab. ADD-ON 2/5 (cell 3 bit 0) is one bit shown on four
// tabs, and the EAN-13 and UPC-A "Enable" boxes share cell 2 bit 5: each tab stores its own box.
struct BoxRow {
    int tab;
    bool rss; // a Check3 box rather than a Check2 one
    int index;
    const char* caption;
    int left, row, width;
    int cell, mask;
    Sense sense;
    bool factory;
    bool enable;
};

constexpr Sense P = Sense::Plain;
constexpr Sense I = Sense::Inverted;

constexpr BoxRow Boxes[] = {
    {11, false, 26, "Enable", LeftColumn, 0, 3300, 2, 0x20, P, true, true},
    {11, false, 27, "ADD-ON 2/5", LeftColumn, 1, 3300, 3, 0x01, P, false, false},
    {11, false, 28, "Transmit Check Character.", LeftColumn, 2, 3300, 12, 0x04, P, true, false},
    {11, false, 29, "Truncate 1st digit.", LeftColumn, 3, 3300, 12, 0x01, I, false, false},
    {11, false, 30, "Truncate 2nd digit.", RightColumn, 0, 3600, 12, 0x02, I, false, false},
    {11, false, 31, "Checkdigit.", RightColumn, 1, 3600, 30, 0x02, I, true, false},

    {12, false, 32, "Enable", LeftColumn, 0, 3300, 2, 0x20, P, true, true},
    {12, false, 33, "ADD-ON 2/5", LeftColumn, 1, 3300, 3, 0x01, P, false, false},
    {12, false, 34, "Transmit Check Character.", LeftColumn, 2, 3300, 12, 0x20, P, true, false},
    {12, false, 35, "Truncate Leading Digit.", LeftColumn, 3, 3300, 12, 0x10, I, false, false},
    {12, false, 36, "UPC-A Convert to EAN-13.", RightColumn, 0, 3600, 12, 0x08, P, false, false},

    {13, false, 37, "Enable", LeftColumn, 0, 2760, 2, 0x40, P, true, true},
    {13, false, 38, "ADD-ON 2/5", LeftColumn, 1, 2760, 3, 0x01, P, false, false},
    {13, false, 39, "Transmit Check Character.", LeftColumn, 2, 2760, 12, 0x80, P, true, false},
    {13, false, 40, "Truncate Leading Digit.", LeftColumn, 3, 2760, 12, 0x40, I, false, false},

    {14, false, 44, "Enable", LeftColumn, 0, 3300, 2, 0x80, P, true, true},
    {14, false, 43, "ADD-ON 2/5", LeftColumn, 1, 3300, 3, 0x01, P, false, false},
    {14, false, 42, "Transmit Check Character.", LeftColumn, 2, 3300, 13, 0x02, P, true, false},
    {14, false, 41, "Truncate Leading Digit.", LeftColumn, 3, 3300, 13, 0x01, I, false, false},
    {14, false, 45, "UPC-E Convert to UPC-A", RightColumn, 0, 3600, 13, 0x04, P, false, false},

    {17, true, 0, "Enable", LeftColumn, 0, 3600, 32, 0x80, P, false, false},
    {17, true, 1, "Checkdigit (not send checkdigit)", LeftColumn, 1, 3600, 32, 0x40, P, false, false},
    {17, true, 2, "Translate RSS14 to UCC128", LeftColumn, 2, 3600, 32, 0x20, P, false, false},
};

constexpr int Ean8Tab = 13;
constexpr int IsbnTab = 15;
constexpr int IsbnCell = 14;
constexpr int IsbnOn = 102;
constexpr int RssTab = 17;
constexpr int RssCell = 32;

// EAN-8 to EAN-13: zeros in front set cell 11 bit 1 and cell 13 bit 3, zeros in the middle
// only the latter. Cell 11 decides first: with its bit set the front option shows whatever
// cell 13 holds.
constexpr FieldValue Front{11, 0x02, 0x02};
constexpr FieldValue NoFront{11, 0x02, 0x00};
constexpr FieldValue Convert{13, 0x08, 0x08};
constexpr FieldValue NoConvert{13, 0x08, 0x00};

const char* const Ean8Captions[3] = {
    "Enable 1            (add zeros in the front of barcode)",
    "Enable 2            (add zeros in the middle of barcode)",
    "Disable",
};

} // namespace

void frmBarcode::buildEanUpcTabs() {
    // RSS-14 stores its cell as a whole: the bits no box shows become 0.
    m_tabs[RssTab].constant(RssCell, 0x1F, 0);

    std::array<std::vector<QWidget*>, TabCount> dependents;
    std::array<QAbstractButton*, TabCount> enableBoxes{};
    for (const BoxRow& r : Boxes) {
        const QString caption = QString::fromLatin1(r.caption);
        const int top = FirstTop + RowHeight * r.row;
        QCheckBox* box = nullptr;
        if (r.rss) {
            box = new QCheckBox(caption, SSTab1->page(r.tab));
            box->setObjectName(QStringLiteral("Check3_%1").arg(r.index));
            box->setGeometry(tw(r.left), tw(top), tw(r.width), tw(RowHeight));
            Check3.at(static_cast<std::size_t>(r.index)) = box;
        } else {
            box = makeCheck2(r.index, r.tab, caption, r.left, top, r.width);
        }
        m_tabs[r.tab].box(box, r.cell, r.mask, r.factory, r.sense);
        if (r.enable) enableBoxes[r.tab] = box;
        else dependents[r.tab].push_back(box);
    }

    Frame7 = new QGroupBox(QStringLiteral("EAN-8 Convert to EAN-13"), SSTab1->page(Ean8Tab));
    Frame7->setObjectName(QStringLiteral("Frame7"));
    Frame7->setGeometry(tw(2835), tw(FirstTop - 60), tw(5250), tw(1380));
    for (int i = 0; i < 3; ++i) {
        Option4[i] = new QRadioButton(QString::fromLatin1(Ean8Captions[i]), Frame7);
        Option4[i]->setObjectName(QStringLiteral("Option4_%1").arg(i));
        Option4[i]->setGeometry(tw(45), tw(300 + 330 * i), tw(5145), tw(300));
    }
    m_tabs[Ean8Tab].fieldOptions({{Option4[0], {Front, Convert}, {Front}},
                                  {Option4[1], {NoFront, Convert}},
                                  {Option4[2], {NoFront, NoConvert}}},
                                 Option4[2], Option4[1]);
    dependents[Ean8Tab].push_back(Frame7);

    QCheckBox* isbn = makeCheck2(46, IsbnTab, QStringLiteral("Enable"), LeftColumn, FirstTop, 3300);
    m_tabs[IsbnTab].cellBox(isbn, IsbnCell, IsbnOn, false);

    for (int t : {11, 12, 13, 14, IsbnTab, RssTab}) {
        if (enableBoxes[t]) m_tabs[t].enabler(enableBoxes[t], dependents[t]);
        m_tabs[t].settle();
    }
}

} // namespace hvx
