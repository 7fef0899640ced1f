/*
 * Builds the Transmit page, whose port, baud, data and parity controls only show the fixed line
 * settings, and runs one transmit per press of Command2. transmit() asks for confirmation, opens
 * the port at 19200,n,8,1, sends the erase frame and waits up to ten seconds for a five-byte
 * reply. After a one-second pause it prepares and writes the settings frame, then waits three
 * seconds for a reply that must equal AckFrame. All waits let events in, so the page can be
 * destroyed meanwhile: a QPointer detects that after each message box, and PageGone thrown from
 * the waits unwinds out without touching members. m_transmitting keeps a second press from
 * starting a second transmit.
 */
#include "frmTransmit.h"
#include "LinkTexts.h"

#include "Application.h"
#include "Clock.h"
#include "DialogService.h"
#include "Docking.h"
#include "Frames.h"
#include "Numbers.h"
#include "PageLayout.h"
#include "Twips.h"
#include "Waits.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

namespace hvx {

namespace {

const QString& kEraseFailed = ReaderNotAnsweringText;
const QString kCommError = QStringLiteral("Communication Error ! (2)");

// Replies to the erase and to the settings are five bytes long.
constexpr int kReplyLength = 5;
constexpr double kEraseLimitSeconds = 10;
constexpr double kPauseSeconds = 1;
constexpr double kReplyLimitSeconds = 3;
// The bar steps through cells 0 to 128, takes 129 for the end byte and finishes at 130.
constexpr int kBarMaximum = 130;

// Thrown from a wait when the page was destroyed while events ran.
struct PageGone {};

// Holds back a widget's painting for its lifetime, also when a write fails in between.
class BarPaintingHeld {
  public:
    explicit BarPaintingHeld(QWidget* w) : m_widget(w) { m_widget->setUpdatesEnabled(false); }
    ~BarPaintingHeld() { m_widget->setUpdatesEnabled(true); }
    BarPaintingHeld(const BarPaintingHeld&) = delete;
    BarPaintingHeld& operator=(const BarPaintingHeld&) = delete;

  private:
    QWidget* m_widget;
};

// Every option is created disabled; together with the disabled frames, the choices are display
// only.
QRadioButton* option(QWidget* frame, const QString& caption, int left, int top) {
    auto* b = new QRadioButton(caption, frame);
    place(b, left, top, 1215, 255);
    b->setEnabled(false);
    return b;
}

} // namespace

frmTransmit::frmTransmit(QWidget* parent) : Form(QStringLiteral("frmTransmit"), parent, true) {
    resize(tw(8175), tw(5775));

    SSTab1 = new QTabWidget(this);
    place(SSTab1, 360, 240, 7455, 4095);
    auto* tab = new QWidget;
    SSTab1->addTab(tab, QStringLiteral("Tab 0"));

    Label2 = new QLabel(QStringLiteral("Comm Port :"), tab);
    place(Label2, 480, 480, 1095, 255);
    SPort = new QComboBox(tab);
    // Editable so that any number the login accepted shows, also one outside the list.
    SPort->setEditable(true);
    // Lists 1 to 16, more than the login's twelve.
    for (int i = 1; i <= 16; ++i)
        SPort->addItem(QString::number(i));
    place(SPort, 1680, 420, 1215, 315);
    SPort->setEnabled(false);

    Frame1 = new QGroupBox(QStringLiteral("Baud Rate"), tab);
    place(Frame1, 480, 1080, 2895, 1575);
    const char* rates[] = {"38400", "19200", "9600", "4800", "2400", "1200", "600", "300"};
    // The first four rates go in the left column and the rest at 1560; top is 300 plus 300 per
    // row, so 1200 (i = 5) sits at 1560, 600.
    for (int i = 0; i < 8; ++i)
        Option1[i] = option(Frame1, QString::fromLatin1(rates[i]), i < 4 ? 120 : 1560, 300 + 300 * (i % 4));
    // 19200 is checked, the rate OpenCommPort sets; 300 is hidden.
    Option1[1]->setChecked(true);
    Option1[7]->hide();
    Frame1->setEnabled(false);

    Frame2 = new QGroupBox(QStringLiteral("Data"), tab);
    place(Frame2, 3600, 1080, 1455, 975);
    Option2[0] = option(Frame2, QStringLiteral("8"), 120, 300);
    Option2[1] = option(Frame2, QStringLiteral("7"), 120, 600);
    Option2[0]->setChecked(true);
    Option2[1]->hide();
    Frame2->setEnabled(false);

    Frame3 = new QGroupBox(QStringLiteral("Stop Bit"), tab);
    place(Frame3, 3600, 2160, 1455, 975);
    // Option2[3] is the stop bit inside Frame3, which stays hidden.
    Option2[3] = option(Frame3, QStringLiteral("1"), 120, 300);
    Option2[3]->setChecked(true);
    Frame3->setEnabled(false);
    Frame3->hide();

    Frame4 = new QGroupBox(QStringLiteral("Parity"), tab);
    place(Frame4, 5280, 1080, 1575, 1275);
    const char* parities[] = {"None", "Even", "Odd"};
    for (int i = 0; i < 3; ++i)
        Option3[i] = option(Frame4, QString::fromLatin1(parities[i]), 120, 300 + 300 * i);
    Option3[0]->setChecked(true);
    Frame4->setEnabled(false);

    Command2 = new QPushButton(QStringLiteral("Transmit"), tab);
    place(Command2, 5280, 2880, 1575, 495);

    Label1 = new QLabel(QStringLiteral("Transmit :"), this);
    place(Label1, 360, 4560, 975, 255);
    ProgressBar1 = new QProgressBar(this);
    place(ProgressBar1, 1440, 4500, 6375, 375);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->hide();
    Label3 = new QLabel(QStringLiteral("Processing ......"), this);
    place(Label3, 1440, 4980, 3000, 255);
    QPalette green = Label3->palette();
    green.setColor(QPalette::WindowText, QColor(0, 128, 0));
    Label3->setPalette(green);
    Label3->hide();

    MSComm1 = app().ports().create();

    connect(Command2, &QPushButton::clicked, this, &frmTransmit::Command2_Click);
    // Any tab click returns to the first tab and shows the logged-in port again.
    connect(SSTab1, &QTabWidget::tabBarClicked, this, [this](int) { SSTab1_Click(); });
}

frmTransmit::~frmTransmit() = default;

void frmTransmit::Form_Load() {
    PlaceBesideMenu(this);
    // Without a successful login the page unloads itself before showing any port.
    if (!app().state.LoggedIn) {
        unloadForm();
        return;
    }
    SPort->setEditText(QString::number(app().state.CommPortNumber));
}

void frmTransmit::Form_Activate() {
    if (app().state.Rs232Mode) {
        SSTab1->setCurrentIndex(0);
        SSTab1->setTabText(0, QString());
    }
}

void frmTransmit::SSTab1_Click() {
    SSTab1->setCurrentIndex(0);
    SPort->setEditText(QString::number(app().state.CommPortNumber));
}

bool frmTransmit::OpenCommPort() {
    try {
        if (MSComm1->isOpen()) MSComm1->close();
        MSComm1->setPortNumber(shownPortNumber());
        MSComm1->setSettings(QStringLiteral("19200,n,8,1"));
        // Clearing right after opening discards bytes left from before.
        MSComm1->open();
        MSComm1->clearInput();
        return true;
    } catch (const std::exception&) {
        closePort();
        app().dialogs().message(this, QStringLiteral("Comm Port Error ! "), MsgButtons::OK, MsgIcon::Critical,
                                QString());
        return false;
    }
}

int frmTransmit::shownPortNumber() const {
    const auto number = convertWholeNumber(SPort->currentText());
    if (!number) throw SerialError(SerialError::Kind::InvalidPort, QStringLiteral("Invalid port number"));
    return *number;
}

void frmTransmit::closePort() {
    try {
        MSComm1->close();
    } catch (const std::exception&) {
        // A port that vanished is closed already.
    }
}

void frmTransmit::Command2_Click() {
    // The waits let events in, so a second press can arrive while this one runs.
    if (m_transmitting) return;
    m_transmitting = true;
    // On PageGone the object may already be destroyed, so m_transmitting is left alone.
    if (transmit() == Outcome::PageGone) return;
    m_transmitting = false;
}

frmTransmit::Outcome frmTransmit::transmit() {
    // The main window may close (and take this page with it) while a wait lets events in.
    const QPointer<frmTransmit> self(this);
    Clock& clock = app().clock();
    DialogService& dialogs = app().dialogs();
    AppState& state = app().state;

    // A message box lets events in, so after each one the page is checked through self before any
    // member is used.
    if (dialogs.message(this, QStringLiteral("All data store in scanner will be erased. Are you sure ? "),
                        MsgButtons::OKCancel, MsgIcon::Information,
                        QStringLiteral("New")) == MsgAnswer::Cancel)
        return self ? Outcome::Done : Outcome::PageGone;
    if (!self) return Outcome::PageGone;

    // The waits let events in: the page may be gone after any of their sleeps.
    const auto pageStays = [&self] {
        // Handed to the responsive waits; its throw leaves transmit() through the PageGone
        // handler, skipping every cleanup that would touch the page.
        if (!self) throw PageGone{};
    };
    const QByteArray erase = EraseFrame(state.LoginPassword);
    // OpenCommPort has already told the user of a failure.
    if (!OpenCommPort()) return self ? Outcome::Done : Outcome::PageGone;

    try {
        MSComm1->write(erase);
        // The ten-second limit counts from this reading, taken right after the erase went out.
        const float eraseSent = clock.secondsSinceMidnight();
        Label3->show();

        // Succeeds once five bytes wait in the port; nothing is read yet.
        if (!WaitUntil(clock, Waiting::Responsive, WaitLimit::moreThan(kEraseLimitSeconds, eraseSent), MSComm1.get(),
                       kReplyLength, pageStays)) {
            dialogs.message(this, kEraseFailed, MsgButtons::OK, MsgIcon::Information, QStringLiteral("Erase Data in HVX"));
            if (!self) return Outcome::PageGone;
            Label3->hide();
            closePort();
            return Outcome::Done;
        }

        Label3->hide();
        WaitUntil(clock, Waiting::Responsive, WaitLimit::moreThan(kPauseSeconds, clock.secondsSinceMidnight()), nullptr,
                  0, pageStays);

        // The scanner's answer to the erase is not judged.
        MSComm1->readAll();

        // Writes the checksum and end byte into the shared settings image. SettingsFrame below
        // copies those cells, so this call must come first.
        PrepareSettingsFrame(state.SettingCells, state.LoginPassword);
        // The number the port opened with is stored as the logged-in one.
        state.CommPortNumber = static_cast<std::int16_t>(shownPortNumber());
        // Drops anything that arrived since the last read.
        MSComm1->readAll();

        // Header (STX, password, "Z") in one write, then every byte alone.
        const QByteArray frame = SettingsFrame(state.SettingCells, state.LoginPassword);
        const int cells = SettingsImage::ChecksumCell + 1;
        // The frame is header, two characters per cell and one end byte. With an eight-character
        // password, 269 − (2 × 129 + 1) leaves 10 header bytes: STX, eight password bytes and 'Z'.
        const qsizetype headerLength = frame.size() - 2 * cells - 1;
        MSComm1->write(frame.left(headerLength));
        ProgressBar1->setMaximum(kBarMaximum);
        ProgressBar1->show();
        {
            // The whole frame reaches the port's buffer within milliseconds; painting the bar
            // at every cell would cost more than the writes, so it is painted when they are done.
            const BarPaintingHeld held(ProgressBar1);
            // Each cell's two nibble characters go out as two separate one-byte writes, and the
            // bar value follows the cell index.
            for (int i = 0; i < cells; ++i) {
                ProgressBar1->setValue(i);
                MSComm1->write(frame.mid(headerLength + 2 * i, 1));
                MSComm1->write(frame.mid(headerLength + 2 * i + 1, 1));
            }
            ProgressBar1->setValue(SettingsImage::EndCell);
            MSComm1->write(frame.right(1));
            ProgressBar1->setValue(ProgressBar1->maximum());
        }

        // Three seconds, counted from after the last write, for a five-byte reply.
        if (!WaitUntil(clock, Waiting::Responsive, WaitLimit::moreThan(kReplyLimitSeconds, clock.secondsSinceMidnight()),
                       MSComm1.get(), kReplyLength, pageStays)) {
            dialogs.message(this, QStringLiteral("Device time out !(2) "), MsgButtons::OK, MsgIcon::Critical,
                            QStringLiteral("Transmit"));
            if (!self) return Outcome::PageGone;
            closePort();
            ProgressBar1->hide();
            return Outcome::Done;
        }

        const QByteArray reply = MSComm1->readAll();
        // Only a reply equal to AckFrame counts; a NAK or any other bytes show the communication
        // error.
        if (reply == state.AckFrame) {
            dialogs.message(this, QStringLiteral("Transmit O.K. "), MsgButtons::OK, MsgIcon::None,
                            QStringLiteral("Transmit Setting to HVX Scanner"));
            if (!self) return Outcome::PageGone;
            ProgressBar1->hide();
            closePort();
        } else {
            dialogs.message(this, kCommError, MsgButtons::OK, MsgIcon::Critical, QStringLiteral("Transmit"));
            if (!self) return Outcome::PageGone;
            // The full bar stays until the next transmit shows it again.
            closePort();
        }
        return Outcome::Done;
    } catch (const PageGone&) {
        return Outcome::PageGone;
    } catch (const std::exception&) {
        closePort();
        Label3->hide();
        ProgressBar1->hide();
        dialogs.message(this, kCommError, MsgButtons::OK, MsgIcon::Critical, QStringLiteral("Transmit"));
        return self ? Outcome::Done : Outcome::PageGone;
    }
}

} // namespace hvx
