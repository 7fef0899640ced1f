#include "frmDownLoad.h"
#include "LinkTexts.h"

#include "Application.h"
#include "Clock.h"
#include "Data.h"
#include "DialogService.h"
#include "Docking.h"
#include "FileCommands.h"
#include "Frames.h"
#include "SafeWrite.h"
#include "SerialPort.h"
#include "PageLayout.h"
#include "Twips.h"
#include "UploadConversion.h"
#include "UserStore.h"
#include "Waits.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <exception>
#include <limits>

namespace hvx {

namespace {

const QString& LinkFailedText = ReaderNotAnsweringText;
const QString NoUploadText = QStringLiteral("Communications failed to establish.   \r\n"
                                            "Check physical connections and  \r\n"
                                            "try again.");
const QString& PasswordLinkFailedText = ReaderNotAnsweringPasswordText;
const QString UploadTitle = QStringLiteral("Upload Data From HVX");
const QString EraseTitle = QStringLiteral("Erase Data in HVX");
const QString RawFilter = QStringLiteral("All Files(*.*)|*.*|Text(*.txt)|*.txt");
const QString SaveDialogKey = QStringLiteral("frmDownLoad.CommonDialog1");

// The first byte of an upload must come within this many seconds of the download frame, and
// the upload ends after this many seconds without a block.
constexpr double FirstByteLimit = 5.0;
constexpr double SilenceLimit = 3.5;
// A read happens only when more than a block waits; received text reaches the held copy in
// pieces of more than a piece.
constexpr int BlockBytes = 1024;
constexpr int PieceBytes = 8000;

// Thrown when the page was destroyed while it let events run (the main window closed in the
// middle of a command): nothing of the page may be touched any more.
struct PageGone {};

// A step that failed with its own description (the conversion's malformed stream).
struct CommandFailure {
    QString description;
};

template <class W> W* named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

MsgAnswer say(QWidget* parent, const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) {
    return app().dialogs().message(parent, text, buttons, icon, title);
}

} // namespace

bool ReadPersistedOption(const QString& key) {
    return app().store().get(PersistedOptionsApp, PersistedOptionsSection, key) == QLatin1String("True");
}

frmDownLoad::frmDownLoad(QWidget* parent) : Form(QStringLiteral("frmDownLoad"), parent, true) {
    resize(tw(8900), tw(6000));

    Label1 = named(new QLabel(QStringLiteral("Upload Data From HVX"), this), "Label1");
    place(Label1, 390, 240, 4500, 375);

    Frame1 = named(new QGroupBox(QStringLiteral("Upload Data Status"), this), "Frame1");
    // Narrow enough to stay inside the page beside the menu.
    place(Frame1, 5640, 240, 2400, 1215);
    Check1 = named(new QCheckBox(QStringLiteral("Real Time Clock"), Frame1), "Check1");
    place(Check1, 300, 360, 2000, 300);
    Check2 = named(new QCheckBox(QStringLiteral("Machine ID."), Frame1), "Check2");
    place(Check2, 300, 750, 2000, 300);
    // The indicators only show the options; the user cannot change them here.
    Frame1->setEnabled(false);

    // The options end before the status frame, and each hint shows its one line of text in
    // the room above the next option, so no control reaches over another and takes its clicks.
    auto option = [this](const char* name, const QString& caption, int top) {
        auto* o = named(new QRadioButton(caption, this), name);
        place(o, 780, top, 4800, 300);
        return o;
    };
    auto hint = [this](const char* name, const QString& caption, int top, int width) {
        auto* l = named(new QLabel(caption + QLatin1Char('\n'), this), name);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        place(l, 1080, top, width, 300);
        return l;
    };
    optUDR = option("optUDR", QStringLiteral("Upload Data from HVX in Raw Data Format"), 900);
    Label2 = hint("Label2", QStringLiteral("Full uploading (224KB) takes about 2 minutes."), 1260, 4500);
    optDDtH = option("optDDtH", QStringLiteral("Upload Data from HVX in Text Format"), 1560);
    Label3 = hint("Label3", QStringLiteral("Full uploading (224KB) will take about 10 minutes if the RTC is off."), 1920, 6800);
    optCRD = option("optCRD", QStringLiteral("Convert Raw Data to Text File"), 2220);
    optCRD->setEnabled(false);
    Label4 = hint("Label4",
                  QStringLiteral("It requires nearly the same time as that of uploading data in text format."), 2580, 6800);
    optEDiR = option("optEDiR", QStringLiteral("Erase Data in HVX"), 2940);
    optCP = option("optCP", QStringLiteral("Change Password"), 3350);
    optEDRTC = option("optEDRTC", QStringLiteral("Enable/Disable Real Time Clock"), 3865);
    optEDMID = option("optEDMID", QStringLiteral("Enable/Disable Upload Data With Machine ID"), 4380);

    ProgressBarM = named(new QProgressBar(this), "ProgressBarM");
    place(ProgressBarM, 540, 4980, 5100, 255);
    ProgressBarM->setRange(0, 100);
    ProgressBarM->setValue(0);
    ProgressBarM->setTextVisible(false);

    cmdOK = named(new QPushButton(QStringLiteral("OK"), this), "cmdOK");
    place(cmdOK, 5940, 4920, 1215, 375);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

    LBD = named(new QLabel(QStringLiteral("Uploading Data ..."), this), "LBD");
    place(LBD, 2310, 5460, 4000, 255);
    QPalette green = LBD->palette();
    green.setColor(QPalette::WindowText, QColor(0, 0x80, 0));
    LBD->setPalette(green);
    LBD->hide();

    MSComm1 = app().ports().create();
    BLKComm = app().ports().create();
}

frmDownLoad::~frmDownLoad() = default;

void frmDownLoad::Form_Load() {
    auto& s = app().state;
    PlaceBesideMenu(this);
    ProgressBarM->setValue(0);
    s.BusyGuard = 0;
    s.RtcStampEnabled = ReadPersistedOption(RtcOptionKey);
    s.MachineIdEnabled = ReadPersistedOption(MidOptionKey);
    if (!s.LoggedIn) {
        unloadForm();
        return;
    }
    PlaceBesideMenu(this);
}

void frmDownLoad::Form_Activate() {
    optDDtH->setChecked(true);
    app().state.BusyGuard = 0;
    ShowOptionIndicators();
}

void frmDownLoad::ShowOptionIndicators() {
    Check1->setChecked(app().state.RtcStampEnabled);
    Check2->setChecked(app().state.MachineIdEnabled);
}

void frmDownLoad::cmdOK_Click() {
    if (app().state.BusyGuard > 1) return;
    cmdOK->setEnabled(false);
    RaiseBusyGuard();
    try {
        if (optCRD->isChecked())
            ConvertHeldCopy();
        else if (optDDtH->isChecked() || optUDR->isChecked())
            Upload();
        else if (optEDiR->isChecked())
            Erase();
        else if (optCP->isChecked())
            PasswordDoor();
        else if (optEDRTC->isChecked())
            ClockDoor();
        else if (optEDMID->isChecked())
            MachineIdDoor();
        else
            CommonEnd();
    } catch (const PageGone&) {
        // The page is gone with the main window; nothing is left to restore.
    } catch (const CommandFailure& f) {
        FailureEnd(f.description);
    } catch (const SerialError& e) {
        FailureEnd(e.message());
    } catch (const std::exception& e) {
        FailureEnd(QString::fromLocal8Bit(e.what()));
    }
}

void frmDownLoad::LetEventsRun() {
    QPointer<frmDownLoad> self(this);
    app().clock().processEvents();
    if (!self) throw PageGone{};
}

bool frmDownLoad::LinkCheck(bool forUpload, bool keepOpen) {
    const auto& s = app().state;
    if (MSComm1->isOpen()) MSComm1->close();
    MSComm1->setPortNumber(s.CommPortNumber);
    if (forUpload) {
        if (BLKComm->isOpen()) BLKComm->close();
        BLKComm->setPortNumber(s.CommPortNumber);
    }
    MSComm1->open();
    if (forUpload) MSComm1->readAll();
    MSComm1->write(LinkCheckFrame(s.LoginPassword));
    QByteArray reply;
    for (int i = 0; i < 5; ++i) {
        reply += MSComm1->readAll();
        QPointer<frmDownLoad> self(this);
        DelayMs(app().clock(), 50);
        if (!self) throw PageGone{};
    }
    if (!keepOpen) MSComm1->close();
    // What the scanner answered is not examined: two characters prove it is there.
    return reply.size() >= 2;
}

void frmDownLoad::Upload() {
    if (!LinkCheck(true, false)) {
        say(this, LinkFailedText, MsgButtons::OK, MsgIcon::Information, UploadTitle);
        BackToIdle();
        return;
    }
    // Creates the viewer, hidden, on the first upload.
    if (auto* viewer = app().forms.get<Data>(QStringLiteral("Data"))) viewer->setText(QString());
    BLKComm->open();
    BLKComm->readAll();
    BLKComm->write(DownloadFrame(app().state.LoginPassword));

    Clock& clock = app().clock();
    const float sent = clock.secondsSinceMidnight();
    if (!WaitUntil(clock, Waiting::Blocking, WaitLimit::moreThan(FirstByteLimit, sent), BLKComm.get(), 1)) {
        say(this, NoUploadText, MsgButtons::OK, MsgIcon::Information, UploadTitle);
        BLKComm->close();
        BackToIdle();
        return;
    }
    Receive(sent);
    if (optUDR->isChecked())
        RawEnd();
    else
        ConvertHeldCopy();
}

void frmDownLoad::Receive(float sent) {
    Clock& clock = app().clock();
    // The silence limit counts from the download frame until the first block has come.
    float lastBlock = sent;
    ShowStatus(QStringLiteral("Uploading Raw Data..."), QColor(0xFF, 0, 0));
    ProgressBarM->setMaximum(100);
    ProgressBarM->setValue(0);
    RcvStr.clear();
    QByteArray block;
    try {
        // Between blocks the window does not respond.
        while (WaitUntil(clock, Waiting::Blocking, WaitLimit::moreThan(SilenceLimit, lastBlock), BLKComm.get(),
                         BlockBytes + 1)) {
            block += BLKComm->readAll();
            if (block.size() > PieceBytes) {
                RcvStr += block;
                block.clear();
            }
            StepProgress();
            lastBlock = clock.secondsSinceMidnight();
            LetEventsRun();
        }
        RcvStr += block;
        block.clear();
        RcvStr += BLKComm->readAll();
    } catch (const PageGone&) {
        throw;
    } catch (...) {
        // A line that fails in the middle keeps what came before the failure.
        RcvStr += block;
        throw;
    }
}

void frmDownLoad::RawEnd() {
    ProgressBarM->setValue(ProgressBarM->maximum());
    if (say(this, QStringLiteral("Raw data has been uploded. Save to a file? (Y/N) "), MsgButtons::YesNo,
            MsgIcon::Information, QString()) == MsgAnswer::Yes)
        SaveRawDataFile();
    BLKComm->close();
    optCRD->setEnabled(true);
    LBD->hide();
    say(this, QStringLiteral("Upload OK "), MsgButtons::OK, MsgIcon::None, QString());
    cmdOK->setEnabled(true);
    app().state.BusyGuard = 0;
}

void frmDownLoad::SaveRawDataFile() {
    FileDialogRequest req;
    req.filter = RawFilter;
    req.filterIndex = 2;
    req.setName = false;
    const auto name = app().dialogs().saveFile(this, SaveDialogKey, req);
    if (!name || name->isEmpty()) return;
    // A failure is reported, and an existing file stays whole; the upload goes on to its end.
    if (!replaceFileContents(*name, RcvStr + "\r\n")) ShowNotSaved(this);
}

void frmDownLoad::ConvertHeldCopy() {
    auto& s = app().state;
    ProgressBarM->setValue(ProgressBarM->maximum());
    ShowStatus(QStringLiteral("Converting Data..."), QColor(0, 0x80, 0));
    if (BLKComm->isOpen()) BLKComm->close();
    ProgressBarM->setMaximum(100);
    ProgressBarM->setValue(0);
    if (RcvStr.size() < 17) cmdOK->setEnabled(true);

    // The conversion only reads the held copy, so it stays whole for the next one.
    QPointer<frmDownLoad> self(this);
    // The first step comes after the first stamp and only moves the bar; each later one ends a
    // record and raises the guard as well.
    bool firstStamp = true;
    const ConversionResult result = ConvertRawToText(
        RcvStr, {s.RtcStampEnabled, s.MachineIdEnabled, app().clock().now().date().year()}, [self, &firstStamp] {
            if (!self) return;
            self->StepProgress();
            app().clock().processEvents();
            if (self && !firstStamp) self->RaiseBusyGuard();
            firstStamp = false;
        });
    if (!self) throw PageGone{};
    s.MachineId = result.MachineId;
    if (!result.ok) throw CommandFailure{result.failure};

    LBD->hide();
    auto* viewer = app().forms.get<Data>(QStringLiteral("Data"));
    if (viewer) viewer->setText(result.report);
    ProgressBarM->setValue(ProgressBarM->maximum());
    LetEventsRun();
    if (viewer) {
        viewer->exec();
        if (!self) throw PageGone{};
    }
    ProgressBarM->setValue(0);
    s.BusyGuard = 0;
    cmdOK->setEnabled(true);
    LBD->hide();
}

void frmDownLoad::Erase() {
    auto& s = app().state;
    if (say(this, QStringLiteral("All data in HVX will be erased!!   \r\nAre you sure? "), MsgButtons::YesNo,
            MsgIcon::Information, QStringLiteral("Erase Data In HVX")) != MsgAnswer::Yes) {
        cmdOK->setEnabled(true);
        s.BusyGuard = 0;
        return;
    }
    if (!LinkCheck(false, true)) {
        say(this, LinkFailedText, MsgButtons::OK, MsgIcon::Information, EraseTitle);
        MSComm1->close();
        BackToIdle();
        return;
    }
    QByteArray reply;
    MSComm1->write(EraseFrame(s.LoginPassword));
    ProgressBarM->setValue(0);
    ProgressBarM->setMaximum(100);
    // The scanner takes its time to erase: about ten seconds, whatever it answers meanwhile.
    for (int i = 0; i < 100; ++i) {
        reply += MSComm1->readAll();
        WaitSeconds(app().clock(), 0.1f);
        ProgressBarM->setValue(ProgressBarM->value() + 1);
        RaiseBusyGuard();
    }
    MSComm1->close();
    if (reply.size() < 2) {
        say(this, LinkFailedText, MsgButtons::OK, MsgIcon::Information, EraseTitle);
        BackToIdle();
        return;
    }
    if (reply == MakeAckFrame()) {
        say(this, QStringLiteral(" No more data stored in reader. "), MsgButtons::OK, MsgIcon::Information,
            EraseTitle);
        BackToIdle();
        return;
    }
    CommonEnd();
}

void frmDownLoad::PasswordDoor() {
    if (!LinkCheck(false, false)) {
        say(this, PasswordLinkFailedText, MsgButtons::OK, MsgIcon::Information, QStringLiteral("Change Password"));
        BackToIdle();
        return;
    }
    OpenDialog(QStringLiteral("frmChangePwd"));
    CommonEnd();
}

void frmDownLoad::ClockDoor() {
    if (!LinkCheck(false, false)) {
        say(this, LinkFailedText, MsgButtons::OK, MsgIcon::Information,
            QStringLiteral("Enable/Disable Real Time Clock"));
        BackToIdle();
        return;
    }
    OpenDialog(QStringLiteral("frmEnaDisRTC"));
    CommonEnd();
}

void frmDownLoad::MachineIdDoor() {
    OpenDialog(QStringLiteral("frmEnaDisMID"));
    CommonEnd();
}

void frmDownLoad::OpenDialog(const QString& name) {
    // A dialog is created afresh for each showing; the common end that follows sets the
    // indicators again from whatever it changed.
    Form* dialog = app().forms.get(name);
    if (!dialog) return;
    QPointer<frmDownLoad> self(this);
    dialog->exec();
    if (!self) throw PageGone{};
}

void frmDownLoad::FailureEnd(const QString& description) {
    say(this, description, MsgButtons::OK, MsgIcon::Information, QString());
    CloseOwnPorts();
    CommonEnd();
}

void frmDownLoad::CloseOwnPorts() {
    for (SerialPort* port : {MSComm1.get(), BLKComm.get()}) {
        try {
            if (port->isOpen()) port->close();
        } catch (const SerialError&) {
            // A port that is gone cannot be closed any further.
        }
    }
}

void frmDownLoad::CommonEnd() {
    BackToIdle();
    ShowOptionIndicators();
}

void frmDownLoad::BackToIdle() {
    app().state.BusyGuard = 0;
    ProgressBarM->setValue(0);
    cmdOK->setEnabled(true);
    LBD->hide();
}

void frmDownLoad::StepProgress() {
    const int v = ProgressBarM->value();
    ProgressBarM->setValue(v >= ProgressBarM->maximum() ? 0 : v + 1);
}

void frmDownLoad::RaiseBusyGuard() {
    auto& guard = app().state.BusyGuard;
    // A long conversion raises it once per record; it stays at its top rather than wrap.
    if (guard < std::numeric_limits<std::int16_t>::max()) ++guard;
}

void frmDownLoad::ShowStatus(const QString& caption, const QColor& color) {
    LBD->setText(caption);
    QPalette p = LBD->palette();
    p.setColor(QPalette::WindowText, color);
    LBD->setPalette(p);
    LBD->show();
    LBD->repaint();
}

} // namespace hvx
