/*
 * Implements DialogService with the toolkit's own message boxes, file dialogs and print dialog,
 * holding the program title given at construction. openFile and saveFile share their parameters
 * with the private fileDialog, which adds a save flag, and a hash from string keys to strings is
 * kept for each instance.
 */
#pragma once
#include "DialogService.h"

#include <QHash>

namespace hvx {

// The real message boxes, file dialogs and print dialog.
class QtDialogService : public DialogService {
public:
    explicit QtDialogService(QString programTitle) : m_title(std::move(programTitle)) {}
    MsgAnswer message(QWidget* parent, const QString& text, MsgButtons buttons, MsgIcon icon,
                      const QString& title) override;
    std::optional<QString> openFile(QWidget* parent, const QString& key, const FileDialogRequest& req) override;
    std::optional<QString> saveFile(QWidget* parent, const QString& key, const FileDialogRequest& req) override;
    std::optional<PrintChoice> print(QWidget* parent, bool hasSelection) override;
    void beep() override;

private:
    std::optional<QString> fileDialog(QWidget* parent, const QString& key, const FileDialogRequest& req, bool save);
    QString m_title;
    QHash<QString, QString> m_lastName;
};

// "desc|pattern|desc|pattern" -> Qt name filters.
QStringList nameFilters(const QString& filter);

} // namespace hvx
