#pragma once
#include "Form.h"

class QAction;
class QMenu;
class QMenuBar;
class QPrinter;
class QTextEdit;

namespace hvx {

// The report viewer: shows the text report of an upload, saves it as a text file and prints it.
// A top-level window, shown modally by the Upload page; it holds nothing but its text.
class Data : public Form {
    Q_OBJECT
public:
    explicit Data(QWidget* parent = nullptr);

    // The report text, lines ended by CR LF, one character per byte.
    QString text() const;
    void setText(const QString& text);
    // The selected part of the text, lines ended by CR LF.
    QString selectedText() const;

    void mnuSaveAs_Click();
    void mmuPrint_Click();
    void mnuExit_Click();

    QTextEdit* RichTextBox1;
    QMenuBar* menuBar;
    QMenu* mnuFile;
    QAction* mnuSaveAs;
    QAction* mnuLine;
    QAction* mnuExit;
    QMenu* mmPrint;
    QAction* mmuPrint;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The save dialog belongs to this window: the name chosen in it is forgotten when the
    // window is unloaded, so each viewer names its dialog apart.
    QString m_saveDialogKey;
};

// Prints each copy of `text` followed by a line end, all copies one after the other in one
// document, and ends the document once. False when the printer could not be started.
bool PrintReportCopies(QPrinter& printer, const QString& text, int copies);

} // namespace hvx
