/*
 * A viewer window for report text, with Save As, Print and Exit menus. Text leaves the box through
 * withCrLf, so saving and printing both see CR LF line ends. PrintReportCopies splits the text
 * into lines and hands each line to a LineWriter. The LineWriter wraps each line to the page width
 * and starts a new page when the next line would not fit.
 */
#include "Data.h"

#include "Application.h"
#include "DialogService.h"
#include "FileCommands.h"
#include "SafeWrite.h"
#include "TextBoxes.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextLayout>
#include <QVBoxLayout>

namespace hvx {

namespace {

// The text box ends its lines with paragraph separators; files and printers get CR LF.
QString withCrLf(QString text) {
    // toRawText and selectedText mark paragraph breaks with U+2029; both kinds of separator become
    // CR LF.
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    return text;
}

// Lays text out line by line on the printer's pages, wrapping what is wider than the page.
class LineWriter {
public:
    LineWriter(QPainter& painter, QPrinter& printer) : m_painter(painter), m_printer(printer) {
        m_font = QFont(QStringLiteral("Courier New"), 10);
        m_font.setStyleHint(QFont::TypeWriter);
        m_painter.setFont(m_font);
        const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
        m_width = page.width();
        m_height = page.height();
    }

    // One line of text, then a line end.
    void writeLine(const QString& line) {
        QTextLayout layout(line, m_font, &m_printer);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        // Each line is given the full page width; a word wider than the page is broken anywhere.
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) l.setLineWidth(m_width);
        layout.endLayout();
        for (int i = 0; i < layout.lineCount(); ++i) {
            QTextLine l = layout.lineAt(i);
            startLine(l.height());
            // l.y() is the line's offset inside this layout, so subtracting it puts the line at
            // m_y on the page.
            l.draw(&m_painter, QPointF(0, m_y - l.y()));
            m_y += l.height();
        }
        // When the layout made no lines, the writer still moves down one line spacing, so a blank
        // line keeps its space.
        if (layout.lineCount() == 0) {
            const qreal h = QFontMetricsF(m_font, &m_printer).lineSpacing();
            startLine(h);
            m_y += h;
        }
    }

private:
    void startLine(qreal height) {
        if (m_y > 0 && m_y + height > m_height) {
            m_printer.newPage();
            m_y = 0;
        }
    }

    QPainter& m_painter;
    QPrinter& m_printer;
    QFont m_font;
    qreal m_width = 0;
    qreal m_height = 0;
    qreal m_y = 0;
};

} // namespace

Data::Data(QWidget* parent) : Form(QStringLiteral("Data"), parent) {
    static quint64 viewersCreated = 0;
    // The counter makes keys such as "Data.CommonDialog1#1" and "Data.CommonDialog1#2" for the
    // first two viewers.
    m_saveDialogKey = QStringLiteral("Data.CommonDialog1#%1").arg(++viewersCreated);
    setWindowTitle(QStringLiteral(" Data"));
    RichTextBox1 = new TextBox(this);
    RichTextBox1->setObjectName(QStringLiteral("RichTextBox1"));
    // The box holds plain text and does not wrap it on screen, so lines keep the breaks the report
    // gave them.
    RichTextBox1->setAcceptRichText(false);
    RichTextBox1->setLineWrapMode(QTextEdit::NoWrap);

    menuBar = new QMenuBar(this);
    mnuFile = menuBar->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuSaveAs = mnuFile->addAction(QStringLiteral("Save &As "));
    mnuSaveAs->setObjectName(QStringLiteral("mnuSaveAs"));
    mnuLine = mnuFile->addSeparator();
    mnuLine->setObjectName(QStringLiteral("mnuLine"));
    mnuExit = mnuFile->addAction(QStringLiteral("E&xit "));
    mnuExit->setObjectName(QStringLiteral("mnuExit"));
    mmPrint = menuBar->addMenu(QStringLiteral("&Print"));
    mmPrint->setObjectName(QStringLiteral("mmPrint"));
    mmuPrint = mmPrint->addAction(QStringLiteral("&Print"));
    mmuPrint->setObjectName(QStringLiteral("mmuPrint"));
    mmuPrint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));

    // The text box fills the window's inner area at every size.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar);
    layout->addWidget(RichTextBox1);
    resize(640, 480);

    connect(mnuSaveAs, &QAction::triggered, this, &Data::mnuSaveAs_Click);
    connect(mnuExit, &QAction::triggered, this, &Data::mnuExit_Click);
    connect(mmuPrint, &QAction::triggered, this, &Data::mmuPrint_Click);
}

QString Data::text() const { return withCrLf(RichTextBox1->document()->toRawText()); }

void Data::setText(const QString& text) { RichTextBox1->setPlainText(text); }

QString Data::selectedText() const { return withCrLf(RichTextBox1->textCursor().selectedText()); }

void Data::mnuSaveAs_Click() {
    FileDialogRequest req;
    req.filter = QStringLiteral("All Files(*.*)|*.*|Text(*.txt)|*.txt");
    req.filterIndex = 2;
    req.setName = false;
    const std::optional<QString> name = app().dialogs().saveFile(this, m_saveDialogKey, req);
    // A cancelled dialog or an empty name writes nothing. Otherwise the file gets one byte per
    // character, with toLatin1 turning characters outside Latin-1 into '?', and a closing CR LF.
    if (!name || name->isEmpty()) return;
    // A failure is reported, and never costs an existing file.
    if (!replaceFileContents(*name, text().toLatin1() + "\r\n")) ShowNotSaved(this);
}

void Data::mmuPrint_Click() {
    const std::optional<PrintChoice> choice =
        app().dialogs().print(this, RichTextBox1->textCursor().hasSelection());
    if (!choice || !choice->printer) return;
    // Only flag values of exactly 1 or 33 print the selection; every other value prints the whole
    // report.
    const bool selectionOnly = choice->flags == 1 || choice->flags == 33;
    PrintReportCopies(*choice->printer, selectionOnly ? selectedText() : text(), choice->copies);
}

bool PrintReportCopies(QPrinter& printer, const QString& text, int copies) {
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    LineWriter writer(painter, printer);
    // Text ending in CR LF yields a final empty piece, which prints as a blank line; copies run on
    // without a forced page break between them.
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    for (int copy = 1; copy <= copies; ++copy)
        for (const QString& line : lines) writer.writeLine(line);
    // The result tells whether the document ended cleanly; with copies of zero or less, nothing is
    // written between begin and end.
    return painter.end();
}

void Data::mnuExit_Click() { unloadForm(); }

void Data::keyPressEvent(QKeyEvent* event) {
    // Only Exit and the close button close the viewer.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    Form::keyPressEvent(event);
}

} // namespace hvx
