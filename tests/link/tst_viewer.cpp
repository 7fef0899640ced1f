/*
 * Tests the Data report viewer on its own: its window and menus, Save As with its failure cases,
 * printing to PDF files, exiting from a modal showing, pasting, and Escape. The Viewer fixture
 * registers the link forms in a TestApp and loads the viewer from the forms registry. Dialogs are
 * scripted through `t.dialogs`: each save or print reads the next queued answer there, and every
 * message shown is recorded for the checks. The PDF helpers read a printed file back and count its
 * declared pages and the text objects it draws. Page and line counts stand in for looking at the
 * output.
 */
#include "Data.h"
#include "LinkForms.h"
#include "Paste.h"
#include "SaveTargets.h"
#include "TestApp.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QDir>
#include <QPrinter>
#include <QtEndian>
#include <QRegularExpression>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

using namespace hvx;
using namespace hvx::test;

namespace {

// An unreadable or missing file gives an empty array, the same as an empty file.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The page count a PDF declares in its page tree.
int pdfPages(const QString& path) {
    const QByteArray pdf = readAll(path);
    // The lazy match takes the first `/Count` after the first `/Type /Pages`. Latin-1 turns each
    // byte into one character, so binary streams do not upset the search.
    const auto m = QRegularExpression(QStringLiteral("/Type\\s*/Pages\\b.*?/Count\\s+(\\d+)"),
                                      QRegularExpression::DotMatchesEverythingOption)
                       .match(QString::fromLatin1(pdf));
    // -1 means no page tree was found. This is what a print that wrote no file yields.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The lines a PDF draws: each printed line is one text object in a page's (deflated) content
// stream; a blank line draws nothing.
int pdfTextLines(const QString& path) {
    const QByteArray pdf = readAll(path);
    static const QRegularExpression textObject(QStringLiteral("\\bBT\\s+/F\\d+ [^\\n]*Tf\\b"));
    int lines = 0;
    // Each hit of "stream" is tried. Hits inside "endstream" are skipped by the "end" check. If no
    // newline follows a hit, `begin` becomes 0 and the hit is skipped.
    for (qsizetype at = pdf.indexOf("stream"); at >= 0; at = pdf.indexOf("stream", at + 1)) {
        const qsizetype begin = pdf.indexOf('\n', at) + 1;
        const qsizetype end = pdf.indexOf("endstream", begin);
        if (begin <= 0 || end < 0 || pdf.mid(at - 3, 3) == "end") continue;
        // qUncompress wants the expected size in front; it grows its buffer when that is short.
        QByteArray packed(4, '\0');
        // For example, 500 packed bytes give a size hint of 16 × 500 + 1024 = 9024.
        qToBigEndian<quint32>(quint32(16 * (end - begin) + 1024), packed.data());
        // qUncompress returns an empty array for data it cannot inflate, so a stream that is not
        // deflated adds no lines.
        const QByteArray content = qUncompress(packed + pdf.mid(begin, end - begin));
        // Every text object opens with BT and then selects a font with Tf, so each match counts as
        // one drawn line.
        lines += int(QString::fromLatin1(content).count(textObject));
    }
    return lines;
}

std::shared_ptr<QPrinter> pdfPrinter(const QString& path) {
    // A high-resolution PDF printer writes straight to `path` without a printer dialog. It is
    // shared with the scripted print answer.
    auto p = std::make_shared<QPrinter>(QPrinter::HighResolution);
    p->setOutputFormat(QPrinter::PdfFormat);
    p->setOutputFileName(path);
    return p;
}

// A report long enough to fill several pages.
QString longReport() {
    // Two heading lines plus 400 record lines make the 402 lines that the printing test counts; a
    // final CRLF is added after the join.
    QStringList lines{"400 record(s) received", " "};
    for (int i = 0; i < 400; ++i) lines << QStringLiteral("record %1").arg(i);
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

struct Viewer {
    TestApp t;
    // The pointer is owned by the forms registry. Tests that unload the viewer watch it through a
    // QPointer instead.
    Data* data;
    Viewer() {
        registerLinkForms(t.app().forms);
        data = t.app().forms.get<Data>(QStringLiteral("Data"));
    }
    // Selects the second line of the text.
    void selectSecondLine() {
        // The cursor starts at the top. NextBlock moves to the start of the second line, and the
        // anchored move to EndOfBlock selects that whole line.
        QTextCursor c(data->RichTextBox1->document());
        c.movePosition(QTextCursor::NextBlock);
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        data->RichTextBox1->setTextCursor(c);
    }
    int printToPdf(const QString& path, int copies, int flags) {
        // This queues the answer the print dialog will give, then prints through the menu. The
        // result is the page count of the written file, or -1 if none was written.
        t.dialogs.prints.push_back(PrintChoice{pdfPrinter(path), copies, flags});
        data->mmuPrint->trigger();
        return pdfPages(path);
    }
};

} // namespace

class TestViewer : public QObject {
    Q_OBJECT
private slots:
    void windowAndMenus() {
        Viewer v;
        QCOMPARE(v.data->windowTitle(), QStringLiteral(" Data"));
        QVERIFY(v.data->isWindow());
        QCOMPARE(v.data->mnuFile->title(), QStringLiteral("&File"));
        QCOMPARE(v.data->mnuSaveAs->text(), QStringLiteral("Save &As "));
        QVERIFY(v.data->mnuLine->isSeparator());
        QCOMPARE(v.data->mnuExit->text(), QStringLiteral("E&xit "));
        QCOMPARE(v.data->mmPrint->title(), QStringLiteral("&Print"));
        QCOMPARE(v.data->mmuPrint->text(), QStringLiteral("&Print"));
        QCOMPARE(v.data->mmuPrint->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
        // The File menu holds exactly these three entries in this order. The Print action sits in
        // its own menu.
        QCOMPARE(v.data->mnuFile->actions(), (QList<QAction*>{v.data->mnuSaveAs, v.data->mnuLine, v.data->mnuExit}));
    }

    void textBoxFillsTheWindow() {
        Viewer v;
        v.data->show();
        // Two sizes, one smaller and one larger, show that the text box follows every resize
        // rather than keeping its first geometry.
        for (const QSize size : {QSize(300, 200), QSize(900, 700)}) {
            v.data->resize(size);
            QCoreApplication::processEvents();
            const QRect box = v.data->RichTextBox1->geometry();
            QCOMPARE(box.left(), 0);
            QCOMPARE(box.right(), v.data->width() - 1);
            QCOMPARE(box.bottom(), v.data->height() - 1);
            // The box begins on the first pixel row under the menu bar and reaches the last column
            // and row of the window.
            QCOMPARE(box.top(), v.data->menuBar->geometry().bottom() + 1);
        }
    }

    void saveAsWritesTheTextAndCrLf_data() {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QByteArray>("file");
        // Even an empty report is saved as one CRLF.
        QTest::newRow("empty report") << QString() << QByteArray("\r\n");
        QTest::newRow("report lines") << QStringLiteral("1 record(s) received\r\n \r\nABC\r\n")
                                      << QByteArray("1 record(s) received\r\n \r\nABC\r\n\r\n");
        // Characters from U+0080 to U+00FF are written as single bytes, not as multibyte
        // sequences.
        QTest::newRow("bytes above 7F") << QString::fromLatin1("\xA0\xE9\xFF") << QByteArray("\xA0\xE9\xFF\r\n");
    }
    void saveAsWritesTheTextAndCrLf() {
        QFETCH(QString, report);
        QFETCH(QByteArray, file);
        Viewer v;
        v.data->setText(report);
        const QString path = v.t.folder.filePath(QStringLiteral("report.txt"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // The older, longer file must be fully replaced with no question asked, so no trailing
        // bytes from it may survive.
        old.write("an older, longer file that is replaced without a question");
        old.close();
        v.t.dialogs.files.push_back(path);
        v.data->mnuSaveAs->trigger();
        QCOMPARE(readAll(path), file);
        QCOMPARE(v.t.dialogs.fileDialogs.size(), 1);
        const ShownFileDialog& d = v.t.dialogs.fileDialogs.first();
        QVERIFY(d.save);
        // There are two filters, and index 2 counting from 1 preselects Text.
        QCOMPARE(d.request.filter, QStringLiteral("All Files(*.*)|*.*|Text(*.txt)|*.txt"));
        QCOMPARE(d.request.filterIndex, 2);
        QVERIFY(!d.request.setName);
        QVERIFY(v.t.dialogs.messages.isEmpty());
    }

    // A cancelled dialog and an empty name end silently; a file that cannot be created or
    // written, or a target that may not be replaced, is reported. Nothing is written.
    void saveAsWritesNothing_data() {
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<QString>("name");    // in the test's folder unless it starts with "/"
        QTest::addColumn<bool>("writeFails"); // no file may grow past a few bytes during the save
        QTest::addColumn<bool>("reported");
        QTest::newRow("cancelled") << true << QString() << false << false;
        QTest::newRow("empty name") << false << QString() << false << false;
        QTest::newRow("no such folder")
            << false << QStringLiteral("/nonexistent-folder/x/report.txt") << false << true;
        QTest::newRow("write fails") << false << QStringLiteral("report.txt") << true << true;
        QTest::newRow("link to /dev/null") << false << QStringLiteral("null.txt") << false << true;
    }
    void saveAsWritesNothing() {
        QFETCH(bool, cancelled);
        QFETCH(QString, name);
        QFETCH(bool, writeFails);
        QFETCH(bool, reported);
        Viewer v;
        // Relative names are placed in the test folder; an empty name stays empty.
        if (!name.isEmpty() && !name.startsWith('/')) name = v.t.folder.filePath(name);
        // The link points at /dev/null. The save has to refuse to write through it and report
        // that, leaving /dev/null unchanged.
        if (name.endsWith("null.txt")) QVERIFY(QFile::link(QStringLiteral("/dev/null"), name));
        const std::optional<QString> answer = cancelled ? std::nullopt : std::optional<QString>(name);
        v.data->setText(QStringLiteral("1 record(s) received"));
        // Hidden and system entries are listed too, so a temporary file left by the save would
        // show up.
        const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
        const QStringList before = QDir(v.t.folder.path()).entryList(all);
        // These descriptions are taken before the save and compared afterward, to show that
        // neither the target nor /dev/null changed.
        const QString target = describePath(name);
        const QString devNull = describePath(QStringLiteral("/dev/null"));
        v.t.dialogs.files.push_back(answer);
        {
            // The limit exists only inside this block. It is gone before the checks below read the
            // folder.
            std::optional<FileSizeLimit> limit;
            if (writeFails) limit.emplace(8);
            v.data->mnuSaveAs->trigger();
        }
        QCOMPARE(QDir(v.t.folder.path()).entryList(all), before);
        QCOMPARE(describePath(name), target);
        QCOMPARE(describePath(QStringLiteral("/dev/null")), devNull);
        if (reported) {
            QCOMPARE(v.t.dialogs.texts(), QStringList{QStringLiteral("Data not saved ! ")});
            QCOMPARE(v.t.dialogs.last().buttons, MsgButtons::OK);
            QCOMPARE(v.t.dialogs.last().icon, MsgIcon::Critical);
            QCOMPARE(v.t.dialogs.last().title, QStringLiteral("Save"));
        } else {
            QVERIFY(v.t.dialogs.messages.isEmpty());
        }
        // After any failure the viewer stays loaded and keeps its text.
        QVERIFY(!v.data->isUnloaded());
        QCOMPARE(v.data->text(), QStringLiteral("1 record(s) received"));
    }

    // The save dialog keeps the name chosen in it only while this viewer is open: a viewer
    // created after the last one was unloaded starts with a dialog of its own.
    void saveAsNameLastsAsLongAsTheViewer() {
        Viewer v;
        const QString path = v.t.folder.filePath(QStringLiteral("report.txt"));
        // Three identical answers: two saves from the first viewer and one from the viewer loaded
        // after it.
        v.t.dialogs.files = {path, path, path};
        v.data->mnuSaveAs->trigger();
        v.data->mnuSaveAs->trigger();
        QPointer<Data> first = v.data;
        first->mnuExit->trigger();
        // Running the deferred deletions destroys the exited viewer, which clears the QPointer.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first);
        // The first viewer was unloaded, so this loads a new one with its own save dialog.
        v.t.app().forms.get<Data>(QStringLiteral("Data"))->mnuSaveAs->trigger();

        const QList<ShownFileDialog>& shown = v.t.dialogs.fileDialogs;
        QCOMPARE(shown.size(), 3);
        for (const ShownFileDialog& d : shown) QVERIFY(!d.request.setName);
        // Both saves from the first viewer use the same dialog key; the new viewer's key differs.
        QCOMPARE(shown[1].key, shown[0].key);
        QVERIFY(shown[2].key != shown[0].key);
    }

    // Copies follow one another in one document; flags 1 and 33 print only the selection.
    void printing_data() {
        QTest::addColumn<int>("copies");
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("selectionPrinted");
        QTest::newRow("two copies of the whole text") << 2 << 0 << false;
        QTest::newRow("three copies of the whole text") << 3 << 0 << false;
        QTest::newRow("two copies of a selection") << 2 << 1 << true;
        QTest::newRow("three copies of a selection to a file") << 3 << 33 << true;
        // 35 is 33 with the value 2 added. With that extra bit set, the whole text prints even
        // though the selection bit is also set.
        QTest::newRow("selection with a further flag") << 2 << 35 << false;
        QTest::newRow("selection flag 2") << 2 << 2 << false;
    }
    void printing() {
        QFETCH(int, copies);
        QFETCH(int, flags);
        QFETCH(bool, selectionPrinted);
        Viewer v;
        v.data->setText(longReport());
        v.selectSecondLine();
        // One copy of the whole text, printed first, gives the page count for a single copy.
        const int oneCopy = v.printToPdf(v.t.folder.filePath(QStringLiteral("one.pdf")), 1, 0);
        QVERIFY2(oneCopy >= 3, "the report must span pages for the counts below to tell copies apart");
        const QString out = v.t.folder.filePath(QStringLiteral("out.pdf"));
        const int pages = v.printToPdf(out, copies, flags);
        // The report is 402 lines; the selection is one.
        QCOMPARE(pdfTextLines(out), selectionPrinted ? copies : copies * 402);
        if (selectionPrinted) {
            // A one-line selection: every copy on the first page, no page started per copy.
            QCOMPARE(pages, 1);
        } else {
            // Each copy takes the pages of one; a copy may start on the page where the last ended.
            QVERIFY2(pages >= copies * oneCopy - (copies - 1) && pages <= copies * oneCopy,
                     qPrintable(QStringLiteral("%1 pages for %2 copies of %3").arg(pages).arg(copies).arg(oneCopy)));
        }
        // Two print dialogs were shown: one for the baseline and one for the print under test.
        QCOMPARE(v.t.dialogs.printDialogs, 2);
        QVERIFY(v.t.dialogs.messages.isEmpty());
    }

    void printingNoCopyStillEndsTheDocument() {
        Viewer v;
        v.data->setText(longReport());
        const QString path = v.t.folder.filePath(QStringLiteral("none.pdf"));
        // Zero copies still produce a finished PDF: its page tree declares one page and nothing is
        // drawn on it.
        QCOMPARE(v.printToPdf(path, 0, 0), 1);
        QCOMPARE(pdfTextLines(path), 0);
    }

    void printerFailureEndsSilently() {
        Viewer v;
        v.data->setText(longReport());
        // The folder does not exist, so no file is written and the page count is -1. No message
        // appears and the viewer keeps its text.
        QCOMPARE(v.printToPdf(QStringLiteral("/nonexistent-folder/x/out.pdf"), 2, 0), -1);
        QVERIFY(v.t.dialogs.messages.isEmpty());
        QVERIFY(!v.data->isUnloaded());
        QCOMPARE(v.data->text(), longReport());
    }

    void printCancelledPrintsNothing() {
        Viewer v;
        v.data->setText(longReport());
        v.data->mmuPrint->trigger(); // no scripted answer: the dialog is cancelled
        QCOMPARE(v.t.dialogs.printDialogs, 1);
        // The cancelled dialog leaves no PDF in the test folder.
        QCOMPARE(QDir(v.t.folder.path()).entryList({"*.pdf"}, QDir::Files), QStringList());
        QCOMPARE(v.data->text(), longReport());
        QVERIFY(!v.data->isUnloaded());
    }

    void exitEndsTheModalShowingAndUnloads() {
        Viewer v;
        QPointer<Data> viewer = v.data;
        // The timer fires only once exec's loop is running. Because the viewer is the timer's
        // context, the call is dropped if the viewer is destroyed first.
        QTimer::singleShot(0, viewer, [viewer] { viewer->mnuExit->trigger(); });
        viewer->exec();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!viewer);
        // After Exit and the deferred deletion, the registry no longer lists a loaded Data form.
        QVERIFY(!v.t.app().forms.isLoaded(QStringLiteral("Data")));
    }

    // A paste of nothing (an empty clipboard) leaves the report as it was; text goes in.
    void pasteIntoTheReport_data() { addPasteRows(); }
    // Each row pairs a clipboard content with a way of pasting. Only text changes the report, and
    // it has to show up in the result.
    void pasteIntoTheReport() {
        QFETCH(Clip, clip);
        QFETCH(PasteWay, way);
        Viewer v;
        const QString report = QStringLiteral("1 record(s) received\r\n \r\nABC\r\n");
        v.data->setText(report);
        v.data->show();
        // Focus puts the paste into the text box rather than somewhere else in the window.
        v.data->RichTextBox1->setFocus();
        pasteInto(v.data->RichTextBox1, clip, way);
        if (clip == Clip::Text)
            QVERIFY2(gainedThePaste(report, v.data->text()), qPrintable(v.data->text()));
        else
            QCOMPARE(v.data->text(), report);
        QVERIFY(v.data->isVisible());
        QVERIFY(!v.data->isUnloaded());
    }

    void escapeDoesNotCloseTheViewer() {
        Viewer v;
        v.data->show();
        // The viewer stays shown and loaded after Escape.
        QTest::keyClick(v.data, Qt::Key_Escape);
        QVERIFY(v.data->isVisible());
        QVERIFY(!v.data->isUnloaded());
    }
};

QTEST_MAIN(TestViewer)
#include "tst_viewer.moc"
