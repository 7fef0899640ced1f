/*
 * The general parameter page pairs each of two number boxes with a slider and maps every editor
 * onto a cell of the settings image through one TabBindings. A box and its slider keep each other
 * in step: any change of the box's text moves the slider, and a move by the user rewrites the
 * text. Activation puts the buttons back in place and fills every editor from the image. "Accept"
 * goes through the bindings' checks and commits. "Default" writes factory values straight into the
 * image and then shows it again.
 */
#include "frmParameter.h"

#include "Application.h"
#include "DialogService.h"
#include "Docking.h"
#include "Numbers.h"
#include "PageLayout.h"
#include "Twips.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <algorithm>
#include <optional>

namespace hvx {

namespace {

// Indexes of cells in the settings image. Cell 29 is shared with another page, so this page
// changes it only through bit masks.
constexpr int PitchCell = 57;
constexpr int DurationCell = 58;
constexpr int CaseCell = 52;
constexpr int BeeperCell = 35;
constexpr int ScanCell = 29;

// Positions in twips, used both when the buttons are built and by placeButtons at each activation.
constexpr int AcceptLeft = 4480;
constexpr int DefaultLeft = 6480;
constexpr int ButtonsTop = 5200;

// What a box stores: an empty box 0; otherwise the number read from it, rounded to a whole
// number, when it lies within 0 to 255; nothing for a number outside.
std::optional<int> storedValue(const QString& text) {
    // Examples: "" stores 0, "300" and "-1" are refused. The negated test also refuses a NaN,
    // because every comparison with NaN is false.
    if (text.isEmpty()) return 0;
    const double v = readNumber(text);
    if (!(v >= 0 && v <= 255)) return std::nullopt;
    return roundedWithin(v, 0, 255);
}

// Where a slider stands for the text of its box: the number rounded, held within its range
// whatever the text holds.
int sliderPosition(const QString& text, const QSlider* s) {
    // Clamping before rounding keeps the result inside the range: "99" on the pitch slider (0 to
    // 30) gives 30. If rounding still yields nothing, the slider goes to its minimum.
    const double v = std::clamp(readNumber(text), double(s->minimum()), double(s->maximum()));
    return roundedWithin(v, s->minimum(), s->maximum()).value_or(s->minimum());
}

} // namespace

frmParameter::frmParameter(QWidget* parent) : Form(QStringLiteral("frmParameter"), parent, true) {
    setWindowTitle(QStringLiteral("Form1"));
    // The page's size until it is docked beside the menu.
    resize(tw(8130), tw(6000));

    Label1 = placed(new QLabel(QStringLiteral("General Parameter "), this), QStringLiteral("Label1"), 480, 240, 4500,
                    375);
    QFont title = Label1->font();
    title.setBold(true);
    title.setPointSize(12);
    Label1->setFont(title);

    Frame1 = placed(new QGroupBox(this), QStringLiteral("Frame1"), 5280, 120, 2415, 1335);
    const char* cases[] = {"Upper Case", "Lower Case", "Universal", "ALT Mode"};
    for (int i = 0; i < 4; ++i)
        Option1[i] = placed(new QRadioButton(QString::fromLatin1(cases[i]), Frame1),
                            QStringLiteral("Option1_%1").arg(i), 120, 120 + 285 * i, 2055, 255);
    Option1[3]->hide();
    Frame1->hide();

    // Pitch has design text "22" and a range of 0 to 30. Duration has "4" and 0 to 50.
    m_fields[0] = numberRow(1, QStringLiteral("Buzzer Pitch  : "), QStringLiteral("22"), 30, PitchCell, 1080);
    Label2 = m_fields[0].label;
    Text1 = m_fields[0].box;
    Slider1 = m_fields[0].slider;
    Check1 = placed(new QCheckBox(QStringLiteral("Power On Beeper"), this), QStringLiteral("Check1"), 5280, 1140,
                    2415, 255);
    Check1->hide();
    m_fields[1] = numberRow(2, QStringLiteral("Buzzer Duration  : "), QStringLiteral("4"), 50, DurationCell, 2280);
    Label3 = m_fields[1].label;
    Text2 = m_fields[1].box;
    Slider2 = m_fields[1].slider;

    Check2 = placed(new QCheckBox(QStringLiteral("Prefixing Machine ID for Tethered Scanning"), this),
                    QStringLiteral("Check2"), 480, 3600, 7215, 300);
    Check3 = placed(new QCheckBox(QStringLiteral("Enable 3 Sec. Scan Delay for Same Barcode"), this),
                    QStringLiteral("Check3"), 480, 4080, 7215, 300);
    Command1 = placed(new QPushButton(QStringLiteral("Accept"), this), QStringLiteral("Command1"), AcceptLeft,
                      ButtonsTop, 1335, 495);
    Command2 = placed(new QPushButton(QStringLiteral("Default"), this), QStringLiteral("Command2"), DefaultLeft,
                      ButtonsTop, 1335, 495);

    connect(Text1, &QLineEdit::textChanged, this, &frmParameter::Text1_Change);
    connect(Text2, &QLineEdit::textChanged, this, &frmParameter::Text2_Change);
    // Only the user's moves: positions set by code raise no action.
    connect(Slider1, &QSlider::actionTriggered, this, &frmParameter::Slider1_Scroll);
    connect(Slider2, &QSlider::actionTriggered, this, &frmParameter::Slider2_Scroll);
    connect(Command1, &QPushButton::clicked, this, &frmParameter::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmParameter::Command2_Click);

    // One custom binding per row. Showing sets the box, which through Text1_Change or Text2_Change
    // already moves the slider, and then sets the slider directly. The check refuses a bad box
    // with a message. The commit stores the box's value.
    for (const auto& f : m_fields)
        m_bindings.custom({[f](const SettingsImage& cells) {
                               f.box->setText(QString::number(cells[f.cell]));
                               f.slider->setValue(cells[f.cell]);
                           },
                           [this, f] { return boxAccepted(f); },
                           [this, f](SettingsImage& cells) { storeBox(f, cells); },
                           {}});
    // "ALT Mode" has no value: selected, like no option at all, it leaves the case alone.
    m_bindings.optionsWhenNone(CaseCell, 0x0F, {{Option1[0], 2}, {Option1[1], 0}, {Option1[2], 8}}, Option1[1],
                               std::nullopt);
    m_bindings.box(Check1, BeeperCell, 0x04, true);
    m_bindings.box(Check2, ScanCell, 0x01, true);
    m_bindings.box(Check3, ScanCell, 0x02, false);
}

frmParameter::NumberField frmParameter::numberRow(int index, const QString& caption, const QString& designText,
                                                 int maximum, int cell, int top) {
    NumberField f;
    f.cell = cell;
    // Label names run one ahead of the row: row 1 makes Label2 and Text1, matching the members.
    f.label = placed(new QLabel(caption, this), QStringLiteral("Label%1").arg(index + 1), 480, top + 60, 1815, 255);
    f.box = placed(new QLineEdit(designText, this), QStringLiteral("Text%1").arg(index), 2400, top, 855, 315);
    f.slider = placed(new QSlider(Qt::Horizontal, this), QStringLiteral("Slider%1").arg(index), 480, top + 420,
                      7215, 495);
    f.slider->setRange(0, maximum);
    f.slider->setPageStep(5);
    f.slider->setTickPosition(QSlider::TicksBelow);
    f.slider->setTickInterval(1);
    // Both controls go by the row's caption.
    f.label->setBuddy(f.box);
    f.slider->setAccessibleName(caption);
    // The design text places the slider.
    boxChanged(f);
    return f;
}

void frmParameter::Form_Load() { PlaceBesideMenu(this); }

void frmParameter::placeButtons() {
    Command2->move(tw(DefaultLeft), tw(ButtonsTop));
    Command1->move(tw(AcceptLeft), tw(ButtonsTop));
}

void frmParameter::Form_Activate() {
    placeButtons();
    m_bindings.show(app().state.SettingCells);
}

void frmParameter::Text1_Change() { boxChanged(m_fields[0]); }
void frmParameter::Text2_Change() { boxChanged(m_fields[1]); }
void frmParameter::Slider1_Scroll() { sliderScrolled(m_fields[0]); }
void frmParameter::Slider2_Scroll() { sliderScrolled(m_fields[1]); }

// A value set by code raises no actionTriggered, so this never loops back into sliderScrolled.
void frmParameter::boxChanged(const NumberField& f) { f.slider->setValue(sliderPosition(f.box->text(), f.slider)); }

void frmParameter::sliderScrolled(const NumberField& f) {
    // The action is raised before the slider takes its new value; its position already has it.
    f.box->setText(QString::number(f.slider->sliderPosition()));
}

bool frmParameter::boxAccepted(const NumberField& f) {
    // An empty box counts as valid because it stores 0.
    if (storedValue(f.box->text())) return true;
    app().dialogs().message(this, QStringLiteral("Value must be 0~255"), MsgButtons::OK, MsgIcon::None, QString());
    f.box->setFocus(Qt::OtherFocusReason);
    f.box->selectAll();
    return false;
}

void frmParameter::storeBox(const NumberField& f, SettingsImage& cells) {
    // A refused value writes nothing. accept runs boxAccepted first, so this case should not reach
    // the commit.
    if (const auto value = storedValue(f.box->text())) cells.set(f.cell, *value);
}

// Returns false when any binding's check refuses, as boxAccepted does for a bad box.
bool frmParameter::StoreGeneralParameters() { return m_bindings.accept(app().state.SettingCells); }

void frmParameter::Command1_Click() {
    if (!StoreGeneralParameters()) return;
    // Empty boxes were stored as 0, so they are made to show 0.
    for (const auto& f : m_fields)
        if (f.box->text().isEmpty()) f.box->setText(QStringLiteral("0"));
    app().dialogs().message(this, QStringLiteral("General Parameter Setting O.K."), MsgButtons::OK, MsgIcon::None,
                            QString());
    app().state.SettingsModified = true;
}

void frmParameter::Command2_Click() {
    const MsgAnswer answer = app().dialogs().message(
        this,
        QStringLiteral("Current general parameter setting will be changed to factory default. Are you sure ?(Y/N) "),
        MsgButtons::YesNo, MsgIcon::Information, QStringLiteral("Preamble & Postamble"));
    if (answer != MsgAnswer::Yes) return;
    AppState& state = app().state;
    SettingsImage& cells = state.SettingCells;
    // Factory pitch 22 and duration 30, written into the image without going through the boxes.
    cells.set(PitchCell, 22);
    cells.set(DurationCell, 30);
    // Bits 4 and 6 stay; the case becomes "Lower Case".
    cells.set(CaseCell, cells[CaseCell] & 0x50);
    state.SettingsModified = true;
    // Sets the power-on beep bit (0x04) of cell 35 and leaves its other bits alone.
    cells.setBits(BeeperCell, 0x04, 0x04);
    // Only this page's two bits: the others belong to the barcode page's MSI/Plessey options.
    cells.setBits(ScanCell, 0x03, 0x01);
    // Reloading from the image is how the factory values reach the boxes, sliders and hidden
    // editors. It also puts the buttons back in place.
    Form_Activate();
}

} // namespace hvx
