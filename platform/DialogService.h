#pragma once
#include <QString>
#include <memory>
#include <optional>

class QWidget;
class QPrinter;

namespace hvx {

enum class MsgButtons { OK, OKCancel, YesNo, YesNoCancel };
enum class MsgIcon { None, Information, Exclamation, Critical, Question };
enum class MsgAnswer { OK, Cancel, Yes, No };

struct FileDialogRequest {
    QString filter;      // "desc|pattern|desc|pattern"
    int filterIndex = 1; // counted from 1
    QString fileName;    // proposed name ("" for none)
    bool setName = true; // false: the name last chosen in this dialog stays
};

struct PrintChoice {
    std::shared_ptr<QPrinter> printer; // the printer chosen in the dialog
    int copies = 1;
    int flags = 0; // 1 or 33: print only the selection
};

// Message boxes and the common file and print dialogs. Tests script the answers and record
// every box shown.
class DialogService {
public:
    virtual ~DialogService() = default;
    // An empty title shows the program's title.
    virtual MsgAnswer message(QWidget* parent, const QString& text, MsgButtons buttons, MsgIcon icon,
                              const QString& title) = 0;
    // Nothing for a cancelled dialog. `key` names the dialog so it can remember its last name.
    virtual std::optional<QString> openFile(QWidget* parent, const QString& key, const FileDialogRequest& req) = 0;
    virtual std::optional<QString> saveFile(QWidget* parent, const QString& key, const FileDialogRequest& req) = 0;
    virtual std::optional<PrintChoice> print(QWidget* parent, bool hasSelection) = 0;
    virtual void beep() = 0;
};

} // namespace hvx
