/*
 * Tests the job mode page, frmJob, which shows and stores the mode held in cell 93 of the settings
 * image. JobPage opens the page over an image with that cell set, and reads back which option is
 * checked and which stored picture Image1 shows. The tests choose a mode by click, focus, arrow
 * key or accessibility action. They check that the option, Label1, the picture and SelectedJobMode
 * move together, while cell 93 and SettingsModified change only through Accept or a confirmed
 * Default. Returning from another page, or unloading and loading the page, shows the cell's value
 * afresh and drops a choice that was not accepted.
 */
#include "OptionButton.h"
#include "JobModePictures.h"
#include "SettingPageFixture.h"
#include "frmJob.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSet>

using namespace hvx;
using namespace hvx::test;

namespace {

// Opens frmJob through the SettingPage fixture over an image from imageWith in which cell 93 holds
// cell93. The value need not name a visible option: tests pass hidden modes such as 3 and values
// of no mode such as 9 or 255.
struct JobPage : SettingPage<frmJob> {
    explicit JobPage(int cell93) : SettingPage(3, QStringLiteral("frmJob"), imageWith({{93, cell93}})) {}

    // The element shown selected; -1 for none.
    int selected() const {
        // Scans the options in element order and returns the first checked one; with cell 93 at 9
        // no option is checked, so the result is -1.
        for (int k = 0; k < JobModeCount; ++k)
            if (page->Option1[k]->isChecked()) return k;
        return -1;
    }
    // The element whose picture Image1 shows; -1 for none (or a picture of no element).
    int pictureShown() const {
        // Compares pixels, not pixmap objects: the shown pixmap becomes an image and is matched
        // against each ImageList1 entry, so an empty pixmap, or a picture equal to none of them,
        // gives -1.
        const QImage shown = page->Image1->pixmap().toImage();
        if (shown.isNull()) return -1;
        for (int k = 0; k < JobModeCount; ++k)
            if (page->ImageList1[k].toImage() == shown) return k;
        return -1;
    }
    void accept() { QTest::mouseClick(page->Command1, Qt::LeftButton); }
};

// The five ways a test chooses a visible option; each becomes a pair of data rows in
// focusOnAShownElementChoosesIt_data.
enum class Way { Click, Code, Arrow, AssistivePress, AssistiveToggle };

} // namespace

// Registers Way with the meta-type system, which QTest::addColumn<Way> and QFETCH need to store
// and fetch the enum.
Q_DECLARE_METATYPE(Way)

class TestJobPage : public QObject {
    Q_OBJECT
private slots:
    void menuOpensThePageBesideThePanel() {
        JobPage p(0);
        frmJob* page = p.page;
        QVERIFY(page && page->isVisible());
        QCOMPARE(page->geometry(), p.besideThePanel());
        QCOMPARE(p.main->activeChild(), page);
        QCOMPARE(page->windowTitle(), QStringLiteral("Form1"));
        QCOMPARE(page->Frame1->title(), QStringLiteral("Job Mode Selection"));
        // Element 2 carries the caption "Mode 1" just as element 1 does, and only elements 0 and 2
        // are visible, so the user's "Mode 1" is element 2 and choosing it stores 2 in cell 93.
        const QStringList captions{"Mode 0", "Mode 1", "Mode 1", "Mode 3", "Mode 4",
                                   "Mode 5", "Mode 6", "Mode 7", "Mode 8"};
        for (int k = 0; k < JobModeCount; ++k) {
            QCOMPARE(page->Option1[k]->text(), captions[k]);
            QCOMPARE(page->Option1[k]->isVisible(), k == 0 || k == 2);
        }
        // "Mode 1" stands right of "Mode 0".
        QVERIFY(page->Option1[2]->x() >= page->Option1[0]->geometry().right());
        QCOMPARE(page->Command1->text(), QStringLiteral("Accept"));
        QCOMPARE(page->Command2->text(), QStringLiteral("Default"));
        QCOMPARE(page->Command1->pos(), QPoint(tw(4480), tw(5200)));
        QCOMPARE(page->Command2->pos(), QPoint(tw(6480), tw(5200)));
        QVERIFY(page->Label1->isVisible() && page->Image1->isVisible());
    }

    void picturesOfTheModes_data() {
        QTest::addColumn<int>("element");
        QTest::addColumn<QSize>("size");
        QTest::newRow("0") << 0 << QSize(188, 112);
        QTest::newRow("1") << 1 << QSize(307, 89);
        QTest::newRow("2") << 2 << QSize(191, 113);
        // Elements 3 to JobModeCount - 1 share the size 307 x 90; only 0, 1 and 2 have sizes of
        // their own.
        for (int k = 3; k < JobModeCount; ++k) QTest::addRow("%d", k) << k << QSize(307, 90);
    }
    void picturesOfTheModes() {
        QFETCH(int, element);
        QFETCH(QSize, size);
        const QImage picture = jobModePicture(element).toImage();
        QCOMPARE(picture.size(), size);
        // Drawn, not blank: the display holds more than its background and casing.
        QSet<QRgb> colours;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) colours.insert(picture.pixel(x, y));
        // At least five distinct colours are required across the whole picture.
        QVERIFY(colours.size() > 4);
        // Each mode has a picture of its own.
        for (int k = 0; k < JobModeCount; ++k)
            if (k != element) QVERIFY2(jobModePicture(k).toImage() != picture, qPrintable(QString::number(k)));
        // The page's list holds them in element order.
        JobPage p(0);
        // The page is opened only after the pictures are checked, and its ImageList1 entry at the
        // element's index must equal the picture pixel for pixel.
        QCOMPARE(p.page->ImageList1[element].toImage(), picture);
    }

    void focusOnAShownElementChoosesIt_data() {
        QTest::addColumn<Way>("way");
        QTest::addColumn<int>("element");
        QTest::addColumn<QString>("label");
        // Each way yields two rows, choosing element 0 or element 2; the label column holds the
        // text Label1 must show afterwards.
        for (const auto& [name, way] : {std::pair{"click", Way::Click}, std::pair{"code", Way::Code},
                                        std::pair{"arrow key", Way::Arrow},
                                        std::pair{"assistive press", Way::AssistivePress},
                                        std::pair{"assistive toggle", Way::AssistiveToggle}}) {
            QTest::addRow("%s, Mode 0", name) << way << 0 << "Mode 0:";
            QTest::addRow("%s, Mode 1", name) << way << 2 << "Mode 1:";
        }
    }
    void focusOnAShownElementChoosesIt() {
        QFETCH(Way, way);
        QFETCH(int, element);
        QFETCH(QString, label);
        // Maps 0 to 2 and 2 to 0, so the page always opens on the other visible option and the
        // chosen one starts unchosen.
        const int other = 2 - element;
        JobPage p(other);
        QCOMPARE(p.selected(), other);
        QCOMPARE(p.page->SelectedJobMode, other);
        OptionButton* option = p.page->Option1[element];
        switch (way) {
        case Way::Click: QTest::mouseClick(option, Qt::LeftButton); break;
        case Way::Code: option->setFocus(Qt::OtherFocusReason); break;
        case Way::Arrow:
            // Activation leaves the focus on the option of the stored mode; from there Right steps
            // from element 0 to 2 and Left from 2 to 0, passing over the hidden element 1.
            QCOMPARE(QApplication::focusWidget(), p.page->Option1[other]);
            QTest::keyClick(p.page->Option1[other], element == 2 ? Qt::Key_Right : Qt::Key_Left);
            break;
        case Way::AssistivePress:
        case Way::AssistiveToggle: {
            // Both the press and the toggle action of the option's accessibility interface must
            // choose it as a click does.
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(option);
            QVERIFY(a && a->actionInterface());
            a->actionInterface()->doAction(way == Way::AssistivePress ? QAccessibleActionInterface::pressAction()
                                                                      : QAccessibleActionInterface::toggleAction());
            break;
        }
        }
        // Whatever the way, choosing ends with the focus on the option, and Label1, the picture
        // and SelectedJobMode all follow it.
        QCOMPARE(QApplication::focusWidget(), option);
        QCOMPARE(p.selected(), element);
        QCOMPARE(p.page->Label1->text(), label);
        QCOMPARE(p.pictureShown(), element);
        QCOMPARE(p.page->SelectedJobMode, element);
        // Only "Accept" stores it.
        QCOMPARE(p.cells()[93], other);
        QVERIFY(!p.state().SettingsModified);
    }

    // Checking an option through select() moves neither the focus nor the choice: Label1 still
    // reads "Mode 0:" and SelectedJobMode stays 0. The page follows focus arriving on an option,
    // not the check mark alone.
    void selectionByCodeLeavesTheFocus() {
        JobPage p(0);
        p.page->Command2->setFocus(Qt::OtherFocusReason);
        p.page->Option1[2]->select();
        QVERIFY(p.page->Option1[2]->isChecked());
        QCOMPARE(QApplication::focusWidget(), p.page->Command2);
        QCOMPARE(p.page->Label1->text(), QStringLiteral("Mode 0:"));
        QCOMPARE(p.page->SelectedJobMode, 0);
    }

    // Tab comes back into the group at the mode shown, and a mode the user cannot pick leaves
    // both visible options within reach.
    void tabEntersTheGroupAtTheShownMode_data() {
        QTest::addColumn<int>("cell93");
        QTest::addColumn<int>("entered");
        QTest::newRow("Mode 0") << 0 << 0;
        QTest::newRow("Mode 1") << 2 << 2;
        // For the hidden mode 3 and the value 9, no visible option is checked, and Shift+Tab from
        // Accept enters the group at element 2, which then becomes the choice.
        QTest::newRow("hidden 3") << 3 << 2;
        QTest::newRow("no mode") << 9 << 2;
    }
    void tabEntersTheGroupAtTheShownMode() {
        QFETCH(int, cell93);
        QFETCH(int, entered);
        JobPage p(cell93);
        p.page->Command1->setFocus(Qt::OtherFocusReason);
        // Shift+Backtab from Accept moves the focus backwards into the option group.
        QTest::keyClick(p.page->Command1, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), p.page->Option1[entered]);
        QCOMPARE(p.selected(), entered);
        QCOMPARE(p.page->SelectedJobMode, entered);
        // The arrow keys reach the other one.
        QTest::keyClick(p.page->Option1[entered], entered == 2 ? Qt::Key_Left : Qt::Key_Right);
        // 2 - entered is the other visible option.
        QCOMPARE(QApplication::focusWidget(), p.page->Option1[2 - entered]);
        QCOMPARE(p.page->SelectedJobMode, 2 - entered);
    }

    void acceptStoresTheChosenMode_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("chosen");
        // Each row starts from a mode, clicks an option and accepts; "unchanged" clicks the
        // already chosen element 2.
        QTest::newRow("Mode 1 stores 2") << 0 << 2;
        QTest::newRow("Mode 0 stores 0") << 2 << 0;
        QTest::newRow("unchanged") << 2 << 2;
    }
    void acceptStoresTheChosenMode() {
        QFETCH(int, start);
        QFETCH(int, chosen);
        JobPage p(start);
        QTest::mouseClick(p.page->Option1[chosen], Qt::LeftButton);
        p.accept();
        // The whole image must equal the start image with only cell 93 replaced, so Accept writes
        // no other cell.
        QVERIFY(p.cells() == imageWith({{93, chosen}}));
        QVERIFY(p.state().SettingsModified);
        // Accept shows exactly one message, a confirmation with an OK button, no icon and an empty
        // title.
        QCOMPARE(p.t.dialogs.messages.size(), 1);
        const ShownMessage& m = p.t.dialogs.last();
        QCOMPARE(m.text, QStringLiteral("Scan Mode Setting O.K."));
        QCOMPARE(m.buttons, MsgButtons::OK);
        QCOMPARE(m.icon, MsgIcon::None);
        QCOMPARE(m.title, QString());
    }

    void unacceptedChoiceIsDroppedAtTheNextActivation() {
        JobPage p(0);
        QTest::mouseClick(p.page->Option1[2], Qt::LeftButton);
        QCOMPARE(p.page->Label1->text(), QStringLiteral("Mode 1:"));
        // Leaving and returning reactivates the page, which reloads cell 93 (still 0) and discards
        // the click on element 2 that was never accepted.
        p.visitAnotherAndComeBack();
        QCOMPARE(p.page->Label1->text(), QStringLiteral("Mode 0:"));
        QCOMPARE(p.pictureShown(), 0);
        QCOMPARE(p.selected(), 0);
        QCOMPARE(QApplication::focusWidget(), p.page->Option1[0]);
        QCOMPARE(p.page->SelectedJobMode, 0);
        p.accept();
        // Accept after the return writes 0, the reloaded value, not the dropped choice.
        QCOMPARE(p.cells()[93], 0);
    }

    void activationOverridesTheFocusLeftOnAnOption_data() {
        QTest::addColumn<int>("cell93");
        QTest::addColumn<int>("selected"); // -1 for none
        QTest::newRow("hidden 3") << 3 << 3;
        QTest::newRow("no mode") << 9 << -1;
        QTest::newRow("Mode 0") << 0 << 0;
    }
    void activationOverridesTheFocusLeftOnAnOption() {
        QFETCH(int, cell93);
        QFETCH(int, selected);
        // Starts on element 2 and clicks it, so the focus rests on that option while another page
        // changes cell 93 behind it.
        JobPage p(2);
        QTest::mouseClick(p.page->Option1[2], Qt::LeftButton);
        // Another page writes the cell meanwhile.
        p.cells().set(93, cell93);
        p.visitAnotherAndComeBack();
        // On return the selection follows the new cell value, not the focused option: 3 checks the
        // hidden element 3, 9 checks nothing, 0 checks element 0.
        QCOMPARE(p.selected(), selected);
        // SelectedJobMode takes the raw cell value even when it names no mode, and Accept writes
        // that value back unchanged.
        QCOMPARE(p.page->SelectedJobMode, cell93);
        p.accept();
        QCOMPARE(p.cells()[93], cell93);
    }

    void defaultChoosesMode0_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<int>("stored");
        QTest::newRow("yes, from Mode 1") << 2 << true << 0;
        QTest::newRow("yes, from a hidden mode") << 5 << true << 0;
        // A start value of 200, outside every element, is also reset to 0 by a Yes.
        QTest::newRow("yes, from a value of no mode") << 200 << true << 0;
        QTest::newRow("no") << 2 << false << 2;
    }
    void defaultChoosesMode0() {
        QFETCH(int, start);
        QFETCH(bool, yes);
        QFETCH(int, stored);
        JobPage p(start);
        const QString labelBefore = p.page->Label1->text();
        // pressDefault clicks Default and answers its question with the given reply.
        p.pressDefault(p.page->Command2, yes ? MsgAnswer::Yes : MsgAnswer::No);

        QCOMPARE(p.t.dialogs.messages.size(), 1);
        const ShownMessage& q = p.t.dialogs.last();
        // The question text is compared exactly, trailing space included, and so is the title the
        // page sets.
        QCOMPARE(q.text, QStringLiteral("Current scan mode will be changed to factory default. Are you sure ?(Y/N) "));
        QCOMPARE(q.buttons, MsgButtons::YesNo);
        QCOMPARE(q.icon, MsgIcon::Information);
        QCOMPARE(q.title, QStringLiteral("Preamble & Postamble"));

        // Yes writes 0 into cell 93 and nothing else; No leaves the image as it was.
        QVERIFY(p.cells() == imageWith({{93, stored}}));
        QCOMPARE(p.state().SettingsModified, yes);
        if (yes) {
            QCOMPARE(p.selected(), 0);
            QCOMPARE(p.page->Label1->text(), QStringLiteral("Mode 0:"));
            QCOMPARE(p.pictureShown(), 0);
            QCOMPARE(p.page->SelectedJobMode, 0);
            // After Yes the focus lands on element 0's option.
            QCOMPARE(QApplication::focusWidget(), p.page->Option1[0]);
        } else {
            // On No the label and SelectedJobMode keep the start value, whatever it was.
            QCOMPARE(p.page->Label1->text(), labelBefore);
            QCOMPARE(p.page->SelectedJobMode, start);
        }
    }

    void activationShowsTheImagesMode_data() {
        QTest::addColumn<int>("cell93");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("picture");  // element, -1 for none
        QTest::addColumn<int>("selected"); // element, -1 for none
        QTest::addColumn<bool>("focusOnOption");
        QTest::newRow("0") << 0 << "Mode 0:" << 0 << 0 << true;
        QTest::newRow("2: Mode 1") << 2 << "Mode 1:" << 2 << 2 << true;
        // Value 1 names the hidden element 1. The label reads "Mode 1:" and the picture and
        // checked option are element 1, but a hidden option cannot take the focus, so it stays on
        // Accept. The values 9 and 255 give an empty label, a null pixmap and no option.
        QTest::newRow("1: the hidden Mode 1") << 1 << "Mode 1:" << 1 << 1 << false;
        QTest::newRow("3") << 3 << "Mode 3:" << 3 << 3 << false;
        QTest::newRow("8") << 8 << "Mode 8:" << 8 << 8 << false;
        QTest::newRow("9: no mode") << 9 << "" << -1 << -1 << false;
        QTest::newRow("255: no mode") << 255 << "" << -1 << -1 << false;
    }
    void activationShowsTheImagesMode() {
        QFETCH(int, cell93);
        QFETCH(QString, label);
        QFETCH(int, picture);
        QFETCH(int, selected);
        QFETCH(bool, focusOnOption);
        JobPage p(cell93);
        QCOMPARE(p.page->Label1->text(), label);
        QCOMPARE(p.pictureShown(), picture);
        // A null pixmap is expected exactly when no picture is to be shown.
        QCOMPARE(p.page->Image1->pixmap().isNull(), picture < 0);
        QCOMPARE(p.selected(), selected);
        QCOMPARE(p.page->SelectedJobMode, cell93);
        // The focus goes to the option only for the visible elements 0 and 2; otherwise Command1
        // has it.
        if (focusOnOption) QCOMPARE(QApplication::focusWidget(), p.page->Option1[cell93]);
        else QCOMPARE(QApplication::focusWidget(), p.page->Command1);

        // "Accept" keeps the mode that is shown.
        p.accept();
        // Even values of no mode such as 9 and 255 are written back as they are.
        QVERIFY(p.cells() == imageWith({{93, cell93}}));
        // The user picks one of the two.
        QTest::mouseClick(p.page->Option1[2], Qt::LeftButton);
        QCOMPARE(p.page->Label1->text(), QStringLiteral("Mode 1:"));
        QCOMPARE(p.selected(), 2);
        p.accept();
        // After the click, Accept stores 2 whatever the start value was.
        QCOMPARE(p.cells()[93], 2);
    }

    void loadSelectsTheImagesMode_data() {
        QTest::addColumn<int>("cell93");
        QTest::addColumn<int>("selected");
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("2") << 2 << 2;
        QTest::newRow("hidden 4") << 4 << 4;
        QTest::newRow("no mode") << 9 << -1;
    }
    void loadSelectsTheImagesMode() {
        QFETCH(int, cell93);
        QFETCH(int, selected);
        // Chosen on another image, then loaded afresh on this one without an activation.
        JobPage p(2);
        // Unloading removes the page. QTRY_VERIFY retries until the forms collection no longer
        // reports frmJob loaded, so the get below makes a new instance.
        p.page->unloadForm();
        QTRY_VERIFY(!p.t.app().forms.isLoaded(QStringLiteral("frmJob")));
        p.cells().set(93, cell93);
        // Loads a fresh frmJob after cell 93 has changed, with no activation through the menu.
        p.page = p.t.app().forms.get<frmJob>(QStringLiteral("frmJob"));
        QVERIFY(p.page);
        QCOMPARE(p.page->geometry(), p.besideThePanel());
        // Loading alone checks the image's mode, hidden 4 included, and checks nothing for 9.
        QCOMPARE(p.selected(), selected);
        QCOMPARE(p.page->SelectedJobMode, cell93);
    }
};

QTEST_MAIN(TestJobPage)
#include "tst_jobpage.moc"
