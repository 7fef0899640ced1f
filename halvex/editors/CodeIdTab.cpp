// The "Code ID Setting" tab: one byte per symbology, typed as hexadecimal digits; 0 is no Code
// ID. No two entries may hold one Code ID, whatever the spelling ("05", "5" and "05" are one).
#include "frmBarcode.h"

#include "Application.h"
#include "DialogService.h"
#include "HexBox.h"
#include "MultiRowTab.h"
#include "SettingsImage.h"
#include "Twips.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <iterator>

namespace hvx {

namespace {

constexpr int CodeIdTab = 16;
constexpr int FirstCheck = 47; // Check2 of entry 0
constexpr int FirstLabel = 8;  // Label2 of entry 0
constexpr int NoCell = -1;

struct CodeIdEntry {
    const char* caption;
    int cell;
};

// In screen order: three columns of five, top to bottom.
constexpr CodeIdEntry Entries[] = {
    {"Code 39 / Code 32", 67}, {"Industrial 2 of 5", 70},  {"China Postage", 76}, {"Code 93", 73},
    {"MSI/PLESSEY", 75},       {"EAN-13", 64},             {"UPC-E", 66},         {"Code 4", NoCell},
    {"Interleaved 2 of 5", 71}, {"Matrix 2 of 5", 69},     {"Code 128", 72},      {"Code 11", 74},
    {"CODABAR / NW7", 68},     {"EAN-8", 65},              {"UPC-A", 15},
};
static_assert(std::size(Entries) == std::tuple_size_v<decltype(frmBarcode::TB)>);

// Layout in twips: the entries fit between the rows of tabs and the Accept/Default buttons.
constexpr int ColumnLeft[] = {300, 2910, 5520};
constexpr int FirstTop = 2655;
constexpr int EntryPitch = 495;
constexpr int CheckHeight = 240;
constexpr int RowHeight = 255;

// What a Code ID text stands for: the value Accept stores for it.
int codeIdValue(const QString& text) { return hexPair(text); }

} // namespace

void frmBarcode::buildCodeIdTab() {
    QWidget* page = SSTab1->page(CodeIdTab);
    TabBindings& b = m_tabs[CodeIdTab];
    for (int i = 0; i < static_cast<int>(std::size(Entries)); ++i) {
        const CodeIdEntry& e = Entries[i];
        const QString caption = QString::fromLatin1(e.caption);
        const int left = ColumnLeft[i / 5];
        const int top = FirstTop + EntryPitch * (i % 5);
        const int rowTop = top + CheckHeight;

        QCheckBox* check = makeCheck2(FirstCheck + i, CodeIdTab, caption, left, top, 2520);
        check->resize(check->width(), tw(CheckHeight));

        auto* box = new HexLineEdit(page);
        box->setObjectName(QStringLiteral("TB_%1").arg(i));
        box->setAccessibleName(caption);
        box->setMaxLength(2);
        box->setGeometry(tw(left + 240), tw(rowTop), tw(450), tw(RowHeight));
        box->keyPress = [this, i](QString& text) { return TB_KeyPress(i, text); };
        box->lostFocus = [this, i] { TB_LostFocus(i); };
        TB[i] = box;

        auto* pad = new QPushButton(page);
        pad->setObjectName(QStringLiteral("CB4_%1").arg(i));
        pad->setIcon(keypadIcon());
        pad->setGeometry(tw(left + 720), tw(rowTop), tw(300), tw(RowHeight));
        CB4[i] = pad;
        connect(pad, &QPushButton::clicked, this, [this, i] { CB4_Click(i); });

        auto* label = new QLabel(QStringLiteral("(Hex)"), page);
        label->setObjectName(QStringLiteral("Label2_%1").arg(FirstLabel + i));
        label->setGeometry(tw(left + 1080), tw(rowTop), tw(600), tw(RowHeight));
        Label2[FirstLabel + i] = label;

        const int cell = e.cell;
        b.custom({
            [cell, check, box](const SettingsImage& cells) {
                const int value = cell == NoCell ? 0 : cells[cell];
                box->setText(value == 0 ? QString() : QString::number(value, 16).toUpper());
                check->setChecked(!box->text().isEmpty());
            },
            {},
            [cell, check, box](SettingsImage& cells) {
                if (cell == NoCell) return;
                cells.set(cell, check->isChecked() ? codeIdValue(box->text()) : 0);
            },
            [check, box] {
                box->clear();
                check->setChecked(false);
            },
        });
        b.enabler(check, {box, pad}, [box](bool ticked) {
            if (!ticked) box->clear();
        });
    }
    b.settle();
    // "Code 4" has no Code ID cell: its entry can never be switched on.
    Check2[FirstCheck + 7]->setEnabled(false);
}

bool frmBarcode::TB_KeyPress(int Index, QString& KeyText) {
    // While one of the tab's messages is open no key of the user's reaches a box.
    if (m_codeIdBusy) return false;
    HexLineEdit* box = TB.at(static_cast<std::size_t>(Index));
    const bool full = box->text().size() >= 2;
    bool passes = false;
    {
        const QScopedValueRollback busy(m_codeIdBusy, true);
        passes = HexKeyFilter(this, box, KeyText, HexDigits);
    }
    if (full) DuplicateCodeIdCheck(Index);
    return passes;
}

void frmBarcode::TB_LostFocus(int Index) {
    if (!TB.at(static_cast<std::size_t>(Index))->text().isEmpty()) DuplicateCodeIdCheck(Index);
}

void frmBarcode::CB4_Click(int Index) {
    HexLineEdit* box = TB.at(static_cast<std::size_t>(Index));
    PadIntoBox(box);
    if (!box->text().isEmpty()) DuplicateCodeIdCheck(Index);
}

bool frmBarcode::DuplicateCodeIdCheck(int Index) {
    // The message and the focus put back move the focus out of boxes; that never checks again.
    if (m_codeIdBusy) return false;
    HexLineEdit* box = TB.at(static_cast<std::size_t>(Index));
    const QString text = box->text();
    if (text.isEmpty()) return false;
    const int value = codeIdValue(text);
    bool duplicate = false;
    for (int j = 0; j < static_cast<int>(TB.size()) && !duplicate; ++j)
        duplicate = j != Index && !TB[j]->text().isEmpty() && codeIdValue(TB[j]->text()) == value;
    if (!duplicate) return false;

    const QScopedValueRollback busy(m_codeIdBusy, true);
    app().dialogs().message(this, QStringLiteral("CODE ID may not duplicate !! "), MsgButtons::OK,
                            MsgIcon::Exclamation, QString());
    box->clear();
    box->setFocus();
    return true;
}

} // namespace hvx
