/*
 * Serves the program's message, file and print requests with Qt's standard dialogs, each one run
 * modally through exec(). Message boxes take their icon and buttons from the MsgIcon and
 * MsgButtons values and give back a MsgAnswer. File dialogs turn "description|pattern" pairs into
 * Qt name filters and remember the last chosen name for each key. The print dialog hands the copy
 * count back to the caller and sets the printer itself to a single copy.
 */
#include "QtDialogService.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace hvx {

// Example: "Text (*.txt)|*.txt|All|*.*" gives "Text (*.txt)" and "All (*.*)". A description that
// already has parentheses is cut before them and gets the pattern, so "Logs (old)|*.log" gives
// "Logs (*.log)". An unpaired last part is dropped.
QStringList nameFilters(const QString& filter) {
    const QStringList parts = filter.split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString desc = parts[i];
        const QString pattern = parts[i + 1];
        // Qt reads the patterns from the parentheses of the description.
        if (!desc.contains('(')) desc += QStringLiteral(" (%1)").arg(pattern);
        else desc = desc.left(desc.indexOf('(')).trimmed() + QStringLiteral(" (%1)").arg(pattern);
        out << desc;
    }
    return out;
}

MsgAnswer QtDialogService::message(QWidget* parent, const QString& text, MsgButtons buttons, MsgIcon icon,
                                   const QString& title) {
    QMessageBox box(parent);
    // An empty title falls back to the service's own m_title.
    box.setWindowTitle(title.isEmpty() ? m_title : title);
    box.setText(text);
    switch (icon) {
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    }
    switch (buttons) {
    case MsgButtons::OK: box.setStandardButtons(QMessageBox::Ok); break;
    case MsgButtons::OKCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MsgButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Ok: return MsgAnswer::OK;
    case QMessageBox::Yes: return MsgAnswer::Yes;
    case QMessageBox::No: return MsgAnswer::No;
    // Any result not named above, including an escape from the box, is reported as Cancel.
    default: return MsgAnswer::Cancel;
    }
}

std::optional<QString> QtDialogService::fileDialog(QWidget* parent, const QString& key, const FileDialogRequest& req,
                                                   bool save) {
    QFileDialog dlg(parent);
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::AnyFile);
    // The save routines ask before replacing a file themselves.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    const QStringList filters = nameFilters(req.filter);
    dlg.setNameFilters(filters);
    // filterIndex counts from 1; a value out of range leaves Qt's default filter in place.
    if (req.filterIndex >= 1 && req.filterIndex <= filters.size()) dlg.selectNameFilter(filters[req.filterIndex - 1]);
    // With setName the caller's name is used, even an empty one; otherwise the name last chosen
    // under the same key.
    const QString name = req.setName ? req.fileName : m_lastName.value(key);
    if (!name.isEmpty()) dlg.selectFile(name);
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dlg.selectedFiles();
    const QString chosen = files.isEmpty() ? QString() : files.first();
    // The name is remembered only on acceptance, and it may be empty when Qt returned no file.
    m_lastName[key] = chosen;
    return chosen;
}

std::optional<QString> QtDialogService::openFile(QWidget* parent, const QString& key, const FileDialogRequest& req) {
    return fileDialog(parent, key, req, false);
}

std::optional<QString> QtDialogService::saveFile(QWidget* parent, const QString& key, const FileDialogRequest& req) {
    return fileDialog(parent, key, req, true);
}

std::optional<PrintChoice> QtDialogService::print(QWidget* parent, bool hasSelection) {
    // Shared so that the printer outlives the dialog and goes to the caller inside the
    // PrintChoice.
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dlg(printer.get(), parent);
    dlg.setOption(QAbstractPrintDialog::PrintSelection, hasSelection);
    dlg.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    PrintChoice c;
    c.copies = printer->copyCount();
    // The printer itself must not repeat the copies: the caller prints each one.
    printer->setCopyCount(1);
    // flags is 1 when the user chose to print the selection, and 0 for any other range.
    c.flags = dlg.printRange() == QAbstractPrintDialog::Selection ? 1 : 0;
    c.printer = printer;
    return c;
}

void QtDialogService::beep() { QApplication::beep(); }

} // namespace hvx
