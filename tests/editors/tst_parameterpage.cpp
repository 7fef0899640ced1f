/*
 * Tests frmParameter, the page that owns cells 29, 35, 52, 57 and 58 of the settings image.
 * Activation shows 57 and 58 as numbers in Text1 and Text2, with Slider1 and Slider2 following
 * them within 0 to 30 and 0 to 50. It shows bits of 29, 35 and 52 as three check boxes and four
 * case options. Accept parses both boxes and refuses a value outside 0 to 255 with a message;
 * otherwise it writes the five cells. Default asks first and then writes fixed values, and
 * othersUnchanged proves that every write leaves the other cells as they were.
 */
#include "SettingPageFixture.h"
#include "frmParameter.h"

#include <QAccessible>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

using namespace hvx;
using namespace hvx::test;

namespace {

// Opens frmParameter through the SettingPage fixture, over patternImage unless a test passes its
// own image.
struct ParameterPage : SettingPage<frmParameter> {
    explicit ParameterPage(const SettingsImage& image = patternImage())
        : SettingPage(2, QStringLiteral("frmParameter"), image) {}

    // The case option shown selected: its index, -1 for none.
    int caseShown() const {
        // Returns the first checked of the four case options, in the order Upper, Lower,
        // Universal, ALT; -1 when no option is checked.
        for (int i = 0; i < 4; ++i)
            if (page->Option1[i]->isChecked()) return i;
        return -1;
    }
    // The three boxes as "x" (checked) or "-": Check1, Check2, Check3.
    QString checksShown() const {
        QString s;
        for (QCheckBox* b : {page->Check1, page->Check2, page->Check3}) s += b->isChecked() ? 'x' : '-';
        return s;
    }
    void setChecks(const QString& states) {
        QCheckBox* boxes[] = {page->Check1, page->Check2, page->Check3};
        // Reads the first three characters; 'x' checks a box and any other character clears it.
        for (int i = 0; i < 3; ++i) boxes[i]->setChecked(states[i] == 'x');
    }
    void accept() { QTest::mouseClick(page->Command1, Qt::LeftButton); }
};

// The cells the page owns.
const int Owned[] = {29, 35, 52, 57, 58};

// True when `after` equals `before` in every cell but the page's own.
bool othersUnchanged(const SettingsImage& before, const SettingsImage& after) {
    for (int i = 0; i < SettingsImage::CellCount; ++i)
        if (std::find(std::begin(Owned), std::end(Owned), i) == std::end(Owned) && before[i] != after[i]) return false;
    return true;
}

} // namespace

class TestParameterPage : public QObject {
    Q_OBJECT
private slots:
    void menuOpensThePageBesideThePanel() {
        ParameterPage p;
        frmParameter* page = p.page;
        QVERIFY(page && page->isVisible());
        QCOMPARE(page->geometry(), p.besideThePanel());
        QCOMPARE(p.main->activeChild(), page);
        QCOMPARE(page->windowTitle(), QStringLiteral("Form1"));

        // Label texts are compared exactly, trailing spaces included.
        QCOMPARE(page->Label1->text(), QStringLiteral("General Parameter "));
        QCOMPARE(page->Label2->text(), QStringLiteral("Buzzer Pitch  : "));
        QCOMPARE(page->Label3->text(), QStringLiteral("Buzzer Duration  : "));
        QCOMPARE(page->Check2->text(), QStringLiteral("Prefixing Machine ID for Tethered Scanning"));
        QCOMPARE(page->Check3->text(), QStringLiteral("Enable 3 Sec. Scan Delay for Same Barcode"));
        QCOMPARE(page->Check1->text(), QStringLiteral("Power On Beeper"));
        const QStringList cases{"Upper Case", "Lower Case", "Universal", "ALT Mode"};
        for (int i = 0; i < 4; ++i) QCOMPARE(page->Option1[i]->text(), cases[i]);
        // Each box and its slider carry the text of Label2 (pitch) or Label3 (duration) as their
        // accessible name.
        for (QWidget* w : {static_cast<QWidget*>(page->Text1), static_cast<QWidget*>(page->Slider1)})
            QCOMPARE(QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name), page->Label2->text());
        for (QWidget* w : {static_cast<QWidget*>(page->Text2), static_cast<QWidget*>(page->Slider2)})
            QCOMPARE(QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name), page->Label3->text());
        QCOMPARE(page->Slider1->maximum(), 30);
        QCOMPARE(page->Slider2->maximum(), 50);
        QCOMPARE(page->Slider1->minimum(), 0);
        QCOMPARE(page->Slider2->minimum(), 0);

        // The hidden editors are there, out of sight.
        for (QWidget* w : std::initializer_list<QWidget*>{page->Frame1, page->Check1, page->Option1[3]}) {
            // Check1 and Option1[3] stay hidden yet still take part: checksShown reads Check1, and
            // tests check Option1[3] by code.
            QVERIFY(w->isHidden());
        }
        for (QWidget* w : std::initializer_list<QWidget*>{page->Text1, page->Slider1, page->Text2, page->Slider2,
                                                          page->Check2, page->Check3, page->Command1, page->Command2})
            QVERIFY(w->isVisible());

        // Activation puts the buttons back at their places.
        QCOMPARE(page->Command1->text(), QStringLiteral("Accept"));
        QCOMPARE(page->Command2->text(), QStringLiteral("Default"));
        // Moving the buttons away shows that activation, not only construction, sets their
        // positions.
        page->Command1->move(3, 4);
        page->Command2->move(5, 6);
        p.visitAnotherAndComeBack();
        // Returning reuses the same page object.
        QCOMPARE(p.page, page);
        QCOMPARE(page->Command1->pos(), QPoint(tw(4480), tw(5200)));
        QCOMPARE(page->Command2->pos(), QPoint(tw(6480), tw(5200)));
    }

    void activationShowsTheImage_data() {
        QTest::addColumn<int>("c29");
        QTest::addColumn<int>("c35");
        QTest::addColumn<int>("c52");
        QTest::addColumn<int>("c57");
        QTest::addColumn<int>("c58");
        QTest::addColumn<int>("slider1");
        QTest::addColumn<int>("slider2");
        QTest::addColumn<QString>("checks"); // Check1, Check2, Check3
        QTest::addColumn<int>("caseOption");
        // Check1 is bit 0x04 of cell 35; Check2 is bit 0x01 and Check3 bit 0x02 of cell 29. Cell
        // 52 gives the case: 0x02 shows Upper, 0xF0 Lower, 0x58 and 0xA8 Universal, while 0x5A and
        // 0x0F check no option.
        QTest::newRow("upper case, beep, prefix") << 0x01 << 0x04 << 0x02 << 22 << 30 << 22 << 30 << "xx-" << 0;
        QTest::newRow("lower case, every bit set") << 0xFF << 0xFF << 0xF0 << 0 << 50 << 0 << 50 << "xxx" << 1;
        QTest::newRow("universal, no bit of its own") << 0xFC << 0xFB << 0x58 << 30 << 1 << 30 << 1 << "---" << 2;
        QTest::newRow("delay only") << 0x02 << 0x00 << 0xA8 << 7 << 8 << 7 << 8 << "--x" << 2;
        // Values above a slider's end show in full in the box, while the slider stops at 30 or 50.
        QTest::newRow("values above the sliders") << 0x70 << 0x04 << 0x02 << 200 << 255 << 30 << 50 << "x--" << 0;
        QTest::newRow("a case no option shows") << 0x01 << 0x00 << 0x5A << 31 << 51 << 30 << 50 << "-x-" << -1;
        QTest::newRow("ALT's place, no value") << 0x00 << 0x00 << 0x0F << 1 << 0 << 1 << 0 << "---" << -1;
    }
    void activationShowsTheImage() {
        QFETCH(int, c29);
        QFETCH(int, c35);
        QFETCH(int, c52);
        QFETCH(int, c57);
        QFETCH(int, c58);
        QFETCH(int, slider1);
        QFETCH(int, slider2);
        QFETCH(QString, checks);
        QFETCH(int, caseOption);
        ParameterPage p(imageWith({{29, c29}, {35, c35}, {52, c52}, {57, c57}, {58, c58}}));
        // The boxes show the cells' decimal values unclamped; only the sliders are clamped.
        QCOMPARE(p.page->Text1->text(), QString::number(c57));
        QCOMPARE(p.page->Text2->text(), QString::number(c58));
        QCOMPARE(p.page->Slider1->value(), slider1);
        QCOMPARE(p.page->Slider2->value(), slider2);
        QCOMPARE(p.checksShown(), checks);
        QCOMPARE(p.caseShown(), caseOption);
        // Showing writes nothing.
        QVERIFY(p.cells() == imageWith({{29, c29}, {35, c35}, {52, c52}, {57, c57}, {58, c58}}));
        QVERIFY(!p.state().SettingsModified);
    }

    // With 0x5A in cell 52 no option is checked, and Accept then leaves the cell as it is.
    void caseOptionKeptWhenTheImageNamesNone() {
        ParameterPage p(imageWith({{52, 0x5A}}));
        QCOMPARE(p.caseShown(), -1);
        p.accept();
        QCOMPARE(p.cells()[52], 0x5A);

        p.cells().set(52, 0xD2);
        p.visitAnotherAndComeBack();
        // 0xD2 names Upper, so option 0 becomes checked.
        QCOMPARE(p.caseShown(), 0);
        p.cells().set(52, 0x5A);
        p.visitAnotherAndComeBack();
        // Returning with 0x5A, which names no case, leaves option 0 checked from the previous
        // activation rather than clearing it.
        QCOMPARE(p.caseShown(), 0);
        p.accept();
        // Accept writes Upper into the kept high bits, so 0x5A becomes 0x52.
        QCOMPARE(p.cells()[52], 0x52);
    }

    void typedValuesLastOnlyUntilTheNextActivation() {
        ParameterPage p(imageWith({{57, 9}, {58, 12}, {29, 0}}));
        retype(p.page->Text1, "25");
        p.page->Check2->setChecked(true);
        p.visitAnotherAndComeBack();
        // Activation reloads the boxes, sliders and check boxes from the image, discarding the
        // typed 25 and the checked box, and the image stays untouched.
        QCOMPARE(p.page->Text1->text(), QStringLiteral("9"));
        QCOMPARE(p.page->Slider1->value(), 9);
        QVERIFY(!p.page->Check2->isChecked());
        QVERIFY(p.cells() == imageWith({{57, 9}, {58, 12}, {29, 0}}));
    }

    void acceptWritesExactlyItsCellsAndBits_data() {
        QTest::addColumn<QList<int>>("start");  // cells 29, 35, 52
        QTest::addColumn<QString>("pitch");     // typed into Text1
        QTest::addColumn<QString>("duration");  // typed into Text2
        QTest::addColumn<QString>("checks");    // Check1, Check2, Check3
        QTest::addColumn<int>("caseOption");    // selected before Accept, -1 for none
        QTest::addColumn<QList<int>>("written"); // cells 29, 35, 52, 57, 58
        // 29 (0x50) gets Check2's 0x01 and Check3's 0x02 and becomes 0x53, and 35 gets 0x04. In 52
        // (0xA7) the low four bits are replaced by Upper's 0x02, giving 0xA2.
        QTest::newRow("all on, upper case") << QList<int>{0x50, 0x00, 0xA7} << "30" << "50" << "xxx" << 0
                                            << QList<int>{0x53, 0x04, 0xA2, 30, 50};
        QTest::newRow("all off, lower case") << QList<int>{0xFF, 0xFF, 0xFF} << "255" << "0" << "---" << 1
                                             << QList<int>{0xFC, 0xFB, 0xF0, 255, 0};
        // "&H1f" reads as hexadecimal 31 and " 1 7 " as 17, with its blanks ignored. In 29 (0xAE),
        // 0x02 is cleared and 0x01 set, giving 0xAD.
        QTest::newRow("universal, hex and blanks") << QList<int>{0xAE, 0x10, 0x35} << "&H1f" << " 1 7 " << "-x-" << 2
                                                   << QList<int>{0xAD, 0x10, 0x38, 31, 17};
        // ALT Mode writes no case, so 52 keeps 0x3C, its low bits included.
        QTest::newRow("ALT Mode leaves the case") << QList<int>{0x01, 0xFB, 0x3C} << "&HFF" << "3" << "x-x" << 3
                                                  << QList<int>{0x02, 0xFF, 0x3C, 255, 3};
        // Halves round to even (12.5 gives 12, 254.5 gives 254), while 13.5 gives 14 and 0.6 gives
        // 1.
        QTest::newRow("fractions round to even") << QList<int>{0x00, 0x00, 0x02} << "12.5" << "254.5" << "--x" << 1
                                                 << QList<int>{0x02, 0x00, 0x00, 12, 254};
        QTest::newRow("and to the nearest") << QList<int>{0x00, 0x00, 0x02} << "13.5" << "0.6" << "---" << 0
                                            << QList<int>{0x00, 0x00, 0x02, 14, 1};
        // Reading stops at the first character that cannot continue a number: "7abc" is 7 and
        // "abc" is 0.
        QTest::newRow("reading stops at junk") << QList<int>{0x0C, 0x00, 0x08} << "7abc" << "abc" << "---" << 2
                                               << QList<int>{0x0C, 0x00, 0x08, 7, 0};
        // 100 and 200 exceed the sliders but fit a byte, so they are stored as typed.
        QTest::newRow("above the slider, within a byte") << QList<int>{0x03, 0x04, 0x00} << "100" << "200" << "xxx"
                                                         << 1 << QList<int>{0x03, 0x04, 0x00, 100, 200};
    }
    void acceptWritesExactlyItsCellsAndBits() {
        QFETCH(QList<int>, start);
        QFETCH(QString, pitch);
        QFETCH(QString, duration);
        QFETCH(QString, checks);
        QFETCH(int, caseOption);
        QFETCH(QList<int>, written);
        const SettingsImage before = imageWith({{29, start[0]}, {35, start[1]}, {52, start[2]}});
        ParameterPage p(before);
        retype(p.page->Text1, pitch);
        retype(p.page->Text2, duration);
        p.setChecks(checks);
        if (caseOption >= 0) p.page->Option1[caseOption]->setChecked(true);
        p.accept();

        const QList<int> after{p.cells()[29], p.cells()[35], p.cells()[52], p.cells()[57], p.cells()[58]};
        // All five owned cells are compared at once, in the order 29, 35, 52, 57, 58.
        QCOMPARE(after, written);
        QVERIFY(othersUnchanged(before, p.cells()));
        QVERIFY(p.state().SettingsModified);
        // One message confirms, with an OK button, no icon and an empty title.
        QCOMPARE(p.t.dialogs.messages.size(), 1);
        const ShownMessage& m = p.t.dialogs.last();
        QCOMPARE(m.text, QStringLiteral("General Parameter Setting O.K."));
        QCOMPARE(m.buttons, MsgButtons::OK);
        QCOMPARE(m.icon, MsgIcon::None);
        QCOMPARE(m.title, QString());
        // The boxes keep what was typed.
        QCOMPARE(p.page->Text1->text(), pitch);
        QCOMPARE(p.page->Text2->text(), duration);
    }

    void emptyBoxesStoreZeroAndShowIt() {
        ParameterPage p(imageWith({{57, 20}, {58, 40}}));
        retype(p.page->Text1, "");
        retype(p.page->Text2, "");
        QCOMPARE(p.page->Text1->text(), QString());
        p.accept();
        QCOMPARE(p.cells()[57], 0);
        QCOMPARE(p.cells()[58], 0);
        // After Accept the emptied boxes show "0", whereas non-empty text stays as typed.
        QCOMPARE(p.page->Text1->text(), QStringLiteral("0"));
        QCOMPARE(p.page->Text2->text(), QStringLiteral("0"));
        QCOMPARE(p.page->Slider1->value(), 0);
        QCOMPARE(p.page->Slider2->value(), 0);
        QCOMPARE(p.t.dialogs.texts(), QStringList{"General Parameter Setting O.K."});
    }

    void refusedValueWritesNothing_data() {
        QTest::addColumn<QString>("pitch");
        QTest::addColumn<QString>("duration");
        QTest::addColumn<int>("refused"); // 1: the pitch box, 2: the duration box
        QTest::newRow("256") << "256" << "4" << 1;
        QTest::newRow("-1") << "-1" << "4" << 1;
        QTest::newRow("minus apart from its digit") << "- 1" << "4" << 1;
        // -0.4 and 255.2 are refused even though rounding would bring them to 0 and 255.
        QTest::newRow("a fraction below 0") << "-0.4" << "4" << 1;
        QTest::newRow("a fraction above 255") << "255.2" << "4" << 1;
        QTest::newRow("&H100") << "&H100" << "4" << 1;
        // Numbers of 20 and 300 digits are refused like any other value above 255.
        QTest::newRow("20 digits") << "12345678901234567890" << "4" << 1;
        QTest::newRow("300 digits") << QString(300, '9') << "4" << 1;
        QTest::newRow("pitch 100, duration 300") << "100" << "300" << 2;
        // Pitch "abc" reads as 0 and passes, so the duration's -1 is the refused value.
        QTest::newRow("duration -1") << "abc" << "-1" << 2;
        // When both boxes are out of range, only the pitch box is reported.
        QTest::newRow("both refused: the first") << "999" << "-5" << 1;
    }
    void refusedValueWritesNothing() {
        QFETCH(QString, pitch);
        QFETCH(QString, duration);
        QFETCH(int, refused);
        const SettingsImage before = imageWith({{29, 0x40}, {35, 0x00}, {52, 0x38}, {57, 5}, {58, 6}});
        ParameterPage p(before);
        p.setChecks("xxx");
        p.page->Option1[0]->setChecked(true);
        retype(p.page->Text1, pitch);
        retype(p.page->Text2, duration);
        p.accept();

        // A refusal shows one message, with no icon or title.
        QCOMPARE(p.t.dialogs.texts(), QStringList{"Value must be 0~255"});
        QCOMPARE(p.t.dialogs.last().icon, MsgIcon::None);
        QCOMPARE(p.t.dialogs.last().title, QString());
        // The image and SettingsModified stay as they were, so no cell is written while either box
        // is refused, not even the check boxes or the case.
        QVERIFY(p.cells() == before);
        QVERIFY(!p.state().SettingsModified);
        QLineEdit* box = refused == 1 ? p.page->Text1 : p.page->Text2;
        // The refused box gets the focus with its whole text selected, and both boxes keep their
        // text.
        QCOMPARE(QApplication::focusWidget(), box);
        QCOMPARE(box->selectedText(), refused == 1 ? pitch : duration);
        QCOMPARE(p.page->Text1->text(), pitch);
        QCOMPARE(p.page->Text2->text(), duration);
    }

    void sliderFollowsEveryChangeOfTheBox_data() {
        QTest::addColumn<int>("box"); // 1 or 2
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::newRow("17") << 1 << "17" << 17;
        QTest::newRow("45 on the duration") << 2 << "45" << 45;
        QTest::newRow("empty") << 1 << "" << 0;
        QTest::newRow("letters") << 2 << "abc" << 0;
        QTest::newRow("hex") << 1 << "&H0a" << 10;
        // The slider reads text as Accept does: 12.5 rounds to 12, 12.6 to 13, " 4 1 " to 41,
        // "&H0a" to 10, and empty text or letters to 0.
        QTest::newRow("half rounds to even") << 1 << "12.5" << 12;
        QTest::newRow("fraction") << 2 << "12.6" << 13;
        QTest::newRow("blanks") << 2 << " 4 1 " << 41;
        QTest::newRow("-1") << 1 << "-1" << 0;
        // Values beyond a slider's range are clamped: pitch to 30, duration to 50, anything below
        // 0 to 0, even for numbers far past a byte.
        QTest::newRow("31 past the pitch's end") << 1 << "31" << 30;
        QTest::newRow("51 past the duration's end") << 2 << "51" << 50;
        QTest::newRow("256") << 2 << "256" << 50;
        QTest::newRow("&HFFFFFFFFFF") << 1 << "&HFFFFFFFFFF" << 30;
        QTest::newRow("20 digits") << 2 << "98765432109876543210" << 50;
        QTest::newRow("20 digits below 0") << 1 << "-98765432109876543210" << 0;
    }
    void sliderFollowsEveryChangeOfTheBox() {
        QFETCH(int, box);
        QFETCH(QString, text);
        QFETCH(int, position);
        ParameterPage p(imageWith({{57, 3}, {58, 3}}));
        QLineEdit* edit = box == 1 ? p.page->Text1 : p.page->Text2;
        QSlider* slider = box == 1 ? p.page->Slider1 : p.page->Slider2;
        QSlider* other = box == 1 ? p.page->Slider2 : p.page->Slider1;
        retype(edit, text);
        QCOMPARE(slider->value(), position);
        // The other slider keeps its image value of 3.
        QCOMPARE(other->value(), 3);
        // Code setting the text moves it too.
        edit->setText(QStringLiteral("2"));
        QCOMPARE(slider->value(), 2);
        edit->setText(text);
        QCOMPARE(slider->value(), position);
        // Setting the text back leaves it exactly as given.
        QCOMPARE(edit->text(), text);
    }

    void boxFollowsTheSliderOnlyWhenTheUserMovesIt_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("shown");
        // Keys step from 10: Right to 11, Left to 9, End to the slider's maximum, Home to 0.
        QTest::newRow("right") << 1 << int(Qt::Key_Right) << "11";
        QTest::newRow("left") << 2 << int(Qt::Key_Left) << "9";
        QTest::newRow("end of the pitch") << 1 << int(Qt::Key_End) << "30";
        QTest::newRow("end of the duration") << 2 << int(Qt::Key_End) << "50";
        QTest::newRow("home") << 2 << int(Qt::Key_Home) << "0";
    }
    void boxFollowsTheSliderOnlyWhenTheUserMovesIt() {
        QFETCH(int, box);
        QFETCH(int, key);
        QFETCH(QString, shown);
        ParameterPage p(imageWith({{57, 10}, {58, 10}}));
        QLineEdit* edit = box == 1 ? p.page->Text1 : p.page->Text2;
        QSlider* slider = box == 1 ? p.page->Slider1 : p.page->Slider2;
        // setValue from code moves only the slider; the box keeps "10".
        slider->setValue(20);
        QCOMPARE(edit->text(), QStringLiteral("10"));
        // The slider is set back to 10 so each row starts from the image's value before the key.
        slider->setValue(10);
        slider->setFocus(Qt::TabFocusReason);
        QTest::keyClick(slider, Qt::Key(key));
        QCOMPARE(edit->text(), shown);
        QCOMPARE(slider->value(), shown.toInt());
        // Moving a slider changes only the page's box, never the image.
        QVERIFY(p.cells() == imageWith({{57, 10}, {58, 10}}));
    }

    void userDragMovesTheBox() {
        ParameterPage p(imageWith({{57, 0}}));
        QSlider* slider = p.page->Slider1;
        // Dragging the handle sets the position while the slider is pressed.
        slider->setSliderDown(true);
        // setSliderPosition on a pressed slider emits sliderMoved, as a mouse drag does, and the
        // box takes the position.
        slider->setSliderPosition(14);
        slider->setSliderDown(false);
        QCOMPARE(p.page->Text1->text(), QStringLiteral("14"));
        QCOMPARE(slider->value(), 14);
    }

    void defaultWritesItsValuesAndKeepsTheOthersBits_data() {
        QTest::addColumn<QList<int>>("start");   // cells 29, 35, 52
        QTest::addColumn<QList<int>>("written"); // cells 29, 35, 52
        // Default sets 0x01 and clears 0x02 in cell 29, keeping its other bits (0x73 becomes
        // 0x71), and sets 0x04 in cell 35. Cell 52 keeps only the bits 0x50: 0xFF becomes 0x50 and
        // 0xAF becomes 0x00.
        QTest::newRow("MSI options kept") << QList<int>{0x73, 0x00, 0xFF} << QList<int>{0x71, 0x04, 0x50};
        QTest::newRow("every other bit set") << QList<int>{0xFE, 0xFB, 0xAF} << QList<int>{0xFD, 0xFF, 0x00};
        QTest::newRow("nothing set") << QList<int>{0x00, 0x04, 0x0A} << QList<int>{0x01, 0x04, 0x00};
    }
    void defaultWritesItsValuesAndKeepsTheOthersBits() {
        QFETCH(QList<int>, start);
        QFETCH(QList<int>, written);
        const SettingsImage before = imageWith({{29, start[0]}, {35, start[1]}, {52, start[2]}, {57, 1}, {58, 2}});
        ParameterPage p(before);
        p.page->Option1[0]->setChecked(true);
        // Default does not read the boxes, so junk in Text1 neither blocks it nor reaches the
        // image.
        retype(p.page->Text1, "junk");
        p.pressDefault(p.page->Command2, MsgAnswer::Yes);

        // Only the question is shown; no confirmation follows a Yes.
        const ShownMessage& q = p.t.dialogs.messages.first();
        QCOMPARE(q.text, QStringLiteral("Current general parameter setting will be changed to factory default. "
                                        "Are you sure ?(Y/N) "));
        QCOMPARE(q.buttons, MsgButtons::YesNo);
        QCOMPARE(q.icon, MsgIcon::Information);
        QCOMPARE(q.title, QStringLiteral("Preamble & Postamble"));
        QCOMPARE(p.t.dialogs.messages.size(), 1);

        const QList<int> after{p.cells()[29], p.cells()[35], p.cells()[52]};
        QCOMPARE(after, written);
        // Default writes 22 and 30 into cells 57 and 58.
        QCOMPARE(p.cells()[57], 22);
        QCOMPARE(p.cells()[58], 30);
        QVERIFY(othersUnchanged(before, p.cells()));
        QVERIFY(p.state().SettingsModified);
        // The page shows the new values.
        QCOMPARE(p.page->Text1->text(), QStringLiteral("22"));
        QCOMPARE(p.page->Text2->text(), QStringLiteral("30"));
        QCOMPARE(p.page->Slider1->value(), 22);
        QCOMPARE(p.page->Slider2->value(), 30);
        // The page then shows Lower Case, with the beeper and prefix boxes checked and the delay
        // box unchecked, matching the written bits.
        QCOMPARE(p.caseShown(), 1);
        QCOMPARE(p.checksShown(), QStringLiteral("xx-"));
    }

    void defaultAnsweredNoChangesNothing() {
        const SettingsImage before = imageWith({{29, 0x72}, {57, 1}, {58, 2}});
        ParameterPage p(before);
        retype(p.page->Text1, "17");
        p.pressDefault(p.page->Command2, MsgAnswer::No);
        // No leaves the image and the flag alone, and the typed 17 stays in the box with the
        // slider following it.
        QVERIFY(p.cells() == before);
        QVERIFY(!p.state().SettingsModified);
        QCOMPARE(p.page->Text1->text(), QStringLiteral("17"));
        QCOMPARE(p.page->Slider1->value(), 17);
    }
};

QTEST_MAIN(TestParameterPage)
#include "tst_parameterpage.moc"
