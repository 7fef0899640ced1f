#include "frmTerminator.h"

#include "Application.h"
#include "DialogService.h"
#include "Docking.h"
#include "OptionButton.h"
#include "Twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace hvx {

namespace {

// The keyboard options with the codes they stand for; the keyboard offers no LF, CR/LF, XON/XOFF
// or EOT.
struct KeyboardOption {
    const char* caption;
    int code;
};
constexpr KeyboardOption KeyboardOptions[] = {
    {"NONE", 0}, {"CR", 1}, {"SPACE", 4}, {"TAB", 5}, {"ESC", 6}, {"CTRL-C", 7}, {"EXEC", 8},
};

// The RS-232 option of element k stands for code k.
const char* const Rs232Captions[] = {
    "NONE", "CR", "LF", "CR/LF", "SPACE", "TAB", "ESC", "CTRL-C", "STX.....ETX", "XON.....XOFF", "EOT",
};

constexpr int FactoryOption = 1; // "CR" on both sides

// Options stand in two columns inside their frame.
QRadioButton* makeOption(QGroupBox* frame, const QString& name, const char* caption, int index, int perColumn) {
    auto* option = new OptionButton(QString::fromLatin1(caption), frame);
    option->setObjectName(name);
    const int column = index / perColumn;
    const int row = index % perColumn;
    option->setGeometry(tw(480 + 3240 * column), tw(360 + 420 * row), tw(2640), tw(330));
    return option;
}

QPushButton* makeButton(QWidget* parent, const QString& name, const char* caption, int left, int top) {
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(name);
    button->setGeometry(tw(left), tw(top), tw(1335), tw(495));
    return button;
}

} // namespace

frmTerminator::frmTerminator(QWidget* parent) : Form(QStringLiteral("frmTerminator"), parent, true) {
    setWindowTitle(QStringLiteral("Form1"));
    // The page's size until it is docked beside the menu.
    resize(tw(8130), tw(6000));

    Label1 = new QLabel(QStringLiteral("Terminator"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(tw(240), tw(120), tw(3000), tw(375));
    QFont title = Label1->font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.25);
    Label1->setFont(title);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->setGeometry(tw(240), tw(600), tw(7500), tw(4500));
    auto* keyboardTab = new QWidget;
    auto* rs232Tab = new QWidget;
    SSTab1->addTab(keyboardTab, QStringLiteral("Keyboard"));
    SSTab1->addTab(rs232Tab, QStringLiteral("RS-232"));

    Frame1 = new QGroupBox(keyboardTab);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(tw(240), tw(120), tw(6900), tw(3000));
    Frame2 = new QGroupBox(rs232Tab);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setGeometry(tw(240), tw(120), tw(6900), tw(3000));

    std::vector<OptionValue> keyboardValues;
    for (int i = 0; i < int(Option1.size()); ++i) {
        Option1[i] = makeOption(Frame1, QStringLiteral("Option1_%1").arg(i), KeyboardOptions[i].caption, i, 4);
        keyboardValues.push_back({Option1[i], KeyboardOptions[i].code});
    }
    std::vector<OptionValue> rs232Values;
    for (int i = 0; i < int(Option2.size()); ++i) {
        Option2[i] = makeOption(Frame2, QStringLiteral("Option2_%1").arg(i), Rs232Captions[i], i, 6);
        rs232Values.push_back({Option2[i], i});
    }
    // The keyboard side starts with nothing selected; the RS-232 side with "CR".
    Option2[FactoryOption]->setChecked(true);

    Command2 = makeButton(keyboardTab, QStringLiteral("Command2"), "Default", 5520, 3360);
    Command3 = makeButton(rs232Tab, QStringLiteral("Command3"), "Default", 5520, 3360);
    Command1 = makeButton(this, QStringLiteral("Command1"), "Accept", 6405, 5280);

    // A cell holding a code its side cannot show keeps that side's selection. With no option
    // selected the commit leaves cell 50 as it is, and gives cell 39 the number after the last
    // RS-232 option (the side always has one selected, so this does not happen in use).
    m_keyboard.optionsWhenNone(KeyboardCell, 0xFF, keyboardValues, Option1[FactoryOption], std::nullopt);
    m_rs232.optionsWhenNone(Rs232Cell, 0xFF, rs232Values, Option2[FactoryOption], int(Option2.size()));

    m_lastTab = SSTab1->currentIndex();
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int tab) {
        const int previous = m_lastTab;
        m_lastTab = tab;
        SSTab1_Click(previous);
    });
    connect(Command1, &QPushButton::clicked, this, &frmTerminator::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmTerminator::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmTerminator::Command3_Click);
}

void frmTerminator::Form_Load() {
    PlaceBesideMenu(this);
}

int frmTerminator::shownTab() const {
    return app().state.Rs232Mode ? Rs232Tab : KeyboardTab;
}

void frmTerminator::Form_Activate() {
    const SettingsImage& cells = app().state.SettingCells;
    m_keyboard.show(cells);
    m_rs232.show(cells);
    SSTab1->setCurrentIndex(shownTab());
}

void frmTerminator::SSTab1_Click(int) {
    SSTab1->setCurrentIndex(shownTab());
}

void frmTerminator::Form_LostFocus() {
    SettingsImage& cells = app().state.SettingCells;
    m_rs232.accept(cells);
    m_keyboard.accept(cells);
}

void frmTerminator::Command1_Click() {
    Form_LostFocus();
    app().dialogs().message(this, QStringLiteral("Terminator Setting O.K."), MsgButtons::OK, MsgIcon::None, QString());
    app().state.SettingsModified = true;
}

bool frmTerminator::askDefault(const QString& side) {
    const QString question =
        QStringLiteral("Current %1 terminator setting will be changed to factory default. Are you sure ?(Y/N) ")
            .arg(side);
    return app().dialogs().message(this, question, MsgButtons::YesNo, MsgIcon::Information,
                                   QStringLiteral("Preamble & Postamble")) == MsgAnswer::Yes;
}

void frmTerminator::Command2_Click() {
    if (!askDefault(QStringLiteral("keyboard"))) return;
    m_keyboard.defaults();
    Form_LostFocus();
    app().state.SettingsModified = true;
}

void frmTerminator::Command3_Click() {
    if (!askDefault(QStringLiteral("RS-232"))) return;
    m_rs232.defaults();
    Form_LostFocus();
    app().state.SettingsModified = true;
}

} // namespace hvx
