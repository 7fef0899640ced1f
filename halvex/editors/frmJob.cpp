#include "frmJob.h"

#include "Application.h"
#include "DialogService.h"
#include "Docking.h"
#include "OptionButton.h"
#include "PageLayout.h"
#include "Twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace hvx {

namespace {

constexpr int JobModeCell = 93;

const char* const Captions[JobModeCount] = {"Mode 0", "Mode 1", "Mode 1", "Mode 3", "Mode 4",
                                            "Mode 5", "Mode 6", "Mode 7", "Mode 8"};

bool isElement(int k) { return k >= 0 && k < JobModeCount; }

} // namespace

frmJob::frmJob(QWidget* parent) : Form(QStringLiteral("frmJob"), parent, true) {
    setWindowTitle(QStringLiteral("Form1"));
    // The page's size until it is docked beside the menu.
    resize(tw(8130), tw(6000));

    Frame1 = placed(new QGroupBox(QStringLiteral("Job Mode Selection"), this), QStringLiteral("Frame1"), 480, 240,
                    7215, 855);
    for (int k = 0; k < JobModeCount; ++k) {
        // Only elements 0 and 2 are offered, side by side; the others stay hidden behind them.
        // The option with the focus is the mode chosen: the two never part.
        auto* option =
            new OptionButton(QString::fromLatin1(Captions[k]), Frame1, OptionButton::FocusRule::FollowsFocus);
        placed(option, QStringLiteral("Option1_%1").arg(k), k == 2 ? 2640 : 360, 360, 1815, 300);
        if (k != 0 && k != 2) option->hide();
        connect(option, &OptionButton::gotFocus, this, [this, k] { Option1_GotFocus(k); });
        Option1[k] = option;
        ImageList1[k] = jobModePicture(k);
    }
    Option1[0]->select();

    Label1 = placed(new QLabel(QStringLiteral("Mode 0:"), this), QStringLiteral("Label1"), 480, 1320, 3000, 255);
    Image1 = placed(new QLabel(this), QStringLiteral("Image1"), 480, 1680, 4800, 1800);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setPixmap(ImageList1[0]);

    Command1 = placed(new QPushButton(QStringLiteral("Accept"), this), QStringLiteral("Command1"), 4480, 5200, 1335,
                      495);
    Command2 = placed(new QPushButton(QStringLiteral("Default"), this), QStringLiteral("Command2"), 6480, 5200, 1335,
                      495);
    connect(Command1, &QPushButton::clicked, this, &frmJob::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmJob::Command2_Click);
}

void frmJob::Form_Load() {
    PlaceBesideMenu(this);
    SelectedJobMode = static_cast<std::uint8_t>(app().state.SettingCells[JobModeCell]);
    selectElement(SelectedJobMode);
}

void frmJob::Form_Activate() { ShowJobMode(); }

void frmJob::selectElement(int k) {
    if (isElement(k)) {
        Option1[k]->select();
        return;
    }
    // A group of exclusive options keeps one selected unless it is let go for a moment.
    for (auto* option : Option1) {
        option->setAutoExclusive(false);
        option->setChecked(false);
        option->setAutoExclusive(true);
    }
}

void frmJob::showElement(int k) {
    Label1->setText(isElement(k) ? QString::fromLatin1(Captions[k]) + QStringLiteral(":") : QString());
    Image1->setPixmap(isElement(k) ? ImageList1[k] : QPixmap());
}

void frmJob::ShowJobMode() {
    const int n = app().state.SettingCells[JobModeCell];
    // A mode chosen but not accepted is dropped.
    showElement(n);
    selectElement(n);
    SelectedJobMode = static_cast<std::uint8_t>(n);
    if (isElement(n) && !Option1[n]->isHidden()) {
        Option1[n]->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A hidden option cannot take the focus. It waits on "Accept", where it chooses no other
    // mode, so the mode shown stays the one stored.
    Command1->setFocus(Qt::OtherFocusReason);
}

void frmJob::Option1_GotFocus(int Index) {
    showElement(Index);
    SelectedJobMode = static_cast<std::uint8_t>(Index);
}

void frmJob::Form_LostFocus() { app().state.SettingCells.set(JobModeCell, SelectedJobMode); }

void frmJob::Command1_Click() {
    Form_LostFocus();
    app().dialogs().message(this, QStringLiteral("Scan Mode Setting O.K."), MsgButtons::OK, MsgIcon::None, QString());
    app().state.SettingsModified = true;
}

void frmJob::Command2_Click() {
    const MsgAnswer answer = app().dialogs().message(
        this, QStringLiteral("Current scan mode will be changed to factory default. Are you sure ?(Y/N) "),
        MsgButtons::YesNo, MsgIcon::Information, QStringLiteral("Preamble & Postamble"));
    if (answer != MsgAnswer::Yes) return;
    selectElement(0);
    app().state.SettingCells.set(JobModeCell, 0);
    // Like the other Defaults that write the image: leaving offers to save it.
    app().state.SettingsModified = true;
    SelectedJobMode = 0;
    showElement(0);
    Option1[0]->setFocus(Qt::OtherFocusReason);
}

} // namespace hvx
