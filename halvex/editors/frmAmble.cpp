/*
 * Builds the preamble and postamble page and moves its sixteen characters between the settings
 * image and the page. Each visible element pairs a read-only box, which holds the code as text,
 * with a button captioned by the character's name. ShowAmbleStrings fills both from the image on
 * activation, and a press on a button changes only the pair. Accept parses every box and writes
 * the image only when both rows pass; Default asks first, then clears the pairs and the cells at
 * once.
 */
#include "frmAmble.h"

#include "Application.h"
#include "CharNames.h"
#include "DialogService.h"
#include "Docking.h"
#include "Numbers.h"
#include "Twips.h"
#include "sfrmASC.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QValidator>
#include <functional>

namespace hvx {

namespace {

// A character button: every mouse button goes to the page on the way down. The keyboard and
// assistive tools press it as a left click does.
class CharButton : public QPushButton {
public:
    using QPushButton::QPushButton;
    std::function<void(Qt::MouseButton)> mouseDown;

protected:
    // With a handler set, the press is accepted here and never reaches QPushButton, so a mouse
    // press yields no clicked signal and the handler does not run twice.
    void mousePressEvent(QMouseEvent* event) override {
        if (!mouseDown) {
            QPushButton::mousePressEvent(event);
            return;
        }
        event->accept();
        mouseDown(event->button());
    }
};

// Refuses every text offered from outside the program. The boxes are read-only, but an
// assistive tool setting a line edit's value goes through its validator, not its read-only
// flag; the program's own setText passes no validator.
class NoOutsideText : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString&, int&) const override { return Invalid; }
};

// A label at its place; a point size above 0 makes it bold at that size.
QLabel* label(QWidget* page, const QString& name, const QString& text, int pointSize, int left, int top) {
    auto* l = new QLabel(text, page);
    l->setObjectName(name);
    if (pointSize > 0) {
        QFont f = l->font();
        f.setPointSize(pointSize);
        f.setBold(true);
        l->setFont(f);
    }
    l->move(tw(left), tw(top));
    l->adjustSize();
    return l;
}

// Example: 65 gives "&H41" and 255 gives "&HFF"; 0 gives "&H0", not the "&H00" the page starts
// with.
QString hexText(int value) { return QStringLiteral("&H") + QString::number(value, 16).toUpper(); }

} // namespace

frmAmble::frmAmble(QWidget* parent) : Form(QStringLiteral("frmAmble"), parent, true) {
    // The page's size until it is docked beside the menu.
    resize(tw(8130), tw(6000));

    Label1 = label(this, QStringLiteral("Label1"), QStringLiteral("Preamble & Postamble"), 18, 360, 240);
    Label2 = label(this, QStringLiteral("Label2"), QStringLiteral("Preamble Setting :"), 12, 690, 1500);
    Label3 = label(this, QStringLiteral("Label3"), QStringLiteral("Postamble Setting :"), 12, 690, 3285);
    Label4 = label(this, QStringLiteral("Label4"),
                   QStringLiteral("(Click button to set preamble character or postamble character )  "), 0, 690, 4335);

    for (int k = 0; k < Elements; ++k) {
        // Ten columns 930 apart, with the first row for elements below 10: element 13 sits at left
        // 3480, top 3780.
        const QRect place(tw(690 + 930 * (k % 10)), tw(k < 10 ? 1995 : 3780), tw(645), tw(375));
        // The box stands behind its button: only the button changes it.
        auto* box = new QLineEdit(QStringLiteral("&H00"), this);
        box->setObjectName(QStringLiteral("Text1_%1").arg(k));
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        box->setValidator(new NoOutsideText(box));
        box->setGeometry(place.adjusted(2, 2, -2, -2));
        Text1[k] = box;

        auto* button = new CharButton(this);
        button->setObjectName(QStringLiteral("Preamble_%1").arg(k));
        button->setGeometry(place);
        button->setToolTip(QStringLiteral("Click mouse right button to clear"));
        button->setCursor(Qt::PointingHandCursor);
        Preamble[k] = button;
        // Elements 8, 9, 18 and 19 are built hidden and get no handlers, so the arrays stay
        // indexed by element.
        if (k % 10 >= 8) {
            box->hide();
            button->hide();
            continue;
        }
        button->mouseDown = [this, k](Qt::MouseButton b) { Preamble_MouseDown(k, b); };
        // Clicks arrive here only from the keyboard or assistive tools, since mouseDown takes
        // every mouse press.
        connect(button, &QPushButton::clicked, this, [this, k] { Preamble_MouseDown(k, Qt::LeftButton); });
    }

    Command1 = new QPushButton(QStringLiteral("Accept"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(tw(4480), tw(5200), tw(1335), tw(495));
    Command2 = new QPushButton(QStringLiteral("Default"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(tw(6480), tw(5200), tw(1335), tw(495));
    connect(Command1, &QPushButton::clicked, this, &frmAmble::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmAmble::Command2_Click);
}

void frmAmble::Form_Load() { PlaceBesideMenu(this); }

void frmAmble::Form_Activate() { ShowAmbleStrings(); }

void frmAmble::setCaption(int k, const QString& name) {
    // A lone "&" would be taken for an access-key marker.
    Preamble[k]->setText(name == QLatin1String("&") ? QStringLiteral("&&") : name);
}

void frmAmble::ShowAmbleStrings() {
    // Puts both buttons back at their places each time the page is shown.
    Command2->move(tw(6480), tw(5200));
    Command1->move(tw(4480), tw(5200));
    const AppState& s = app().state;
    for (int k : Visible) {
        // The caption is derived from the box's fresh text: named as a character in RS-232 mode
        // and as a key otherwise.
        Text1[k]->setText(hexText(s.SettingCells[cellOf(k)]));
        const QString text = Text1[k]->text();
        setCaption(k, s.Rs232Mode ? CharCodeName(text) : KeyCodeName(text));
    }
}

void frmAmble::Preamble_MouseDown(int Index, Qt::MouseButton Button) {
    app().state.Rs232Mode = true;
    // Any button other than the left clears the pair, and the box gets "0".
    if (Button != Qt::LeftButton) {
        Preamble[Index]->setText(QStringLiteral("NULL"));
        Text1[Index]->setText(QStringLiteral("0"));
        return;
    }
    auto* chart = app().forms.get<sfrmASC>(QStringLiteral("sfrmASC"));
    if (!chart) return;
    // The chart runs modally. An empty picked text afterwards means nothing was picked, and the
    // pair stays as it was.
    chart->exec();
    const AppState& s = app().state;
    if (s.PickedCharText.isEmpty()) return;
    setCaption(Index, s.PickedCharText);
    Text1[Index]->setText(QStringLiteral("&H") + s.PickedCharCode);
}

bool frmAmble::StoreAmbleStrings() {
    struct Row {
        int first;
        const char* gapMessage;
    };
    const Row rows[] = {{0, "Invalid Preamble string setting"}, {10, "Invalid Postamble string setting"}};
    std::array<int, Elements> values{};
    for (const Row& row : rows) {
        for (int k = row.first; k < row.first + 8; ++k) {
            const QString text = Text1[k]->text();
            // An empty box counts as 0. Anything outside 0 to 255 stops the check, with the focus
            // on that element's button.
            const double v = text.isEmpty() ? 0 : readNumber(text);
            if (!(v >= 0 && v <= 255)) {
                app().dialogs().message(this, QStringLiteral("Value must be 0~255"), MsgButtons::OK, MsgIcon::None,
                                        QString());
                Text1[k]->selectAll();
                Preamble[k]->setFocus(Qt::OtherFocusReason);
                return false;
            }
            // The value is kept as roundedWithin gives it, or 0 when it gives nothing. The gap
            // rule exempts each row's first element, and the postamble row starts its comparisons
            // afresh at 10. Example: 0x41, 0, 0x42 in the preamble is refused at element 2, while
            // 0x41, 0x42, 0, 0 passes.
            values[k] = roundedWithin(v, 0, 255).value_or(0);
            // A character after an empty position would never reach the scanner's string.
            if (k != row.first && values[k - 1] == 0 && values[k] > 0) {
                app().dialogs().message(this, QString::fromLatin1(row.gapMessage), MsgButtons::OK, MsgIcon::Critical,
                                        QString());
                Preamble[k]->setFocus(Qt::OtherFocusReason);
                return false;
            }
        }
    }
    // Nothing is written unless both strings passed.
    for (int k : Visible) app().state.SettingCells.set(cellOf(k), values[k]);
    return true;
}

void frmAmble::Command1_Click() {
    // Only a full store shows the success message and marks the settings modified.
    if (!StoreAmbleStrings()) return;
    app().dialogs().message(this, QStringLiteral("Preamble or Postamble Data Setting O.K."), MsgButtons::OK,
                            MsgIcon::None, QString());
    app().state.SettingsModified = true;
}

void frmAmble::Command2_Click() {
    const MsgAnswer answer = app().dialogs().message(
        this,
        QStringLiteral(
            "Current preamble and postamble setting will be changed to factory default. Are you sure ?(Y/N) "),
        MsgButtons::YesNo, MsgIcon::Information, QStringLiteral("Preamble & Postamble"));
    // Anything but Yes leaves the page and the image as they were.
    if (answer != MsgAnswer::Yes) return;
    AppState& s = app().state;
    s.SettingsModified = true;
    for (int k : Visible) {
        Text1[k]->setText(QStringLiteral("&H00"));
        // Outside RS-232 mode, a cleared button has no caption.
        Preamble[k]->setText(s.Rs232Mode ? QStringLiteral("NULL") : QString());
        s.SettingCells.set(cellOf(k), 0);
    }
}

} // namespace hvx
