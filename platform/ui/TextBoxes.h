#pragma once
#include <QPlainTextEdit>
#include <QTextEdit>

class QMimeData;

namespace hvx {

// True when `source` holds something a text box can take. Qt 6.4's text boxes read the first
// format of what is pasted without looking whether there is one: an X clipboard that nobody
// owns (the program that copied has ended) hands over data with no format at all, and pasting
// it would end the program.
bool HasPasteContent(const QMimeData* source);

// A text box that takes a paste of nothing as nothing, whichever way it comes: the paste keys,
// the context menu, a middle click or a drop. The two hooks every paste goes through are public
// so that tests can hand them data of their own.
template <class Box> class PasteSafe : public Box {
public:
    using Box::Box;

    bool canInsertFromMimeData(const QMimeData* source) const override {
        return HasPasteContent(source) && Box::canInsertFromMimeData(source);
    }
    void insertFromMimeData(const QMimeData* source) override {
        if (HasPasteContent(source)) Box::insertFromMimeData(source);
    }
};

// The text boxes of every window are one of these.
using TextBox = PasteSafe<QTextEdit>;
using PlainTextBox = PasteSafe<QPlainTextEdit>;

} // namespace hvx
