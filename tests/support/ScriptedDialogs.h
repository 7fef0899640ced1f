#pragma once
#include "DialogService.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>

namespace hvx::test {

struct ShownMessage {
    QString text;
    MsgButtons buttons;
    MsgIcon icon;
    QString title;
};

struct ShownFileDialog {
    bool save;
    QString key;
    FileDialogRequest request;
};

// Answers boxes and dialogs from queues the test fills, and records everything shown. A box
// with no scripted answer gets its first button (OK, Yes); a file or print dialog with none is
// cancelled.
class ScriptedDialogs : public DialogService {
public:
    std::deque<MsgAnswer> answers;
    std::deque<std::optional<QString>> files;
    std::deque<std::optional<PrintChoice>> prints;
    QList<ShownMessage> messages;
    QList<ShownFileDialog> fileDialogs;
    int printDialogs = 0;
    int beeps = 0;
    // Runs while a box is "open", to act as the user would meanwhile.
    std::function<void(const ShownMessage&)> onMessage;

    MsgAnswer message(QWidget*, const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) override {
        ShownMessage m{text, buttons, icon, title};
        messages.append(m);
        if (onMessage) onMessage(m);
        if (!answers.empty()) {
            const MsgAnswer a = answers.front();
            answers.pop_front();
            return a;
        }
        return (buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel) ? MsgAnswer::Yes : MsgAnswer::OK;
    }
    std::optional<QString> openFile(QWidget*, const QString& key, const FileDialogRequest& req) override {
        fileDialogs.append({false, key, req});
        return nextFile();
    }
    std::optional<QString> saveFile(QWidget*, const QString& key, const FileDialogRequest& req) override {
        fileDialogs.append({true, key, req});
        return nextFile();
    }
    std::optional<PrintChoice> print(QWidget*, bool) override {
        ++printDialogs;
        if (prints.empty()) return std::nullopt;
        auto p = prints.front();
        prints.pop_front();
        return p;
    }
    void beep() override { ++beeps; }

    QStringList texts() const {
        QStringList t;
        for (const auto& m : messages) t << m.text;
        return t;
    }
    const ShownMessage& last() const { return messages.last(); }

private:
    std::optional<QString> nextFile() {
        if (files.empty()) return std::nullopt;
        auto f = files.front();
        files.pop_front();
        return f;
    }
};

} // namespace hvx::test
