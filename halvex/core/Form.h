#pragma once
#include <QDialog>
#include <QString>

namespace hvx {

// Every window of Halvex: a single instance reached by its name through Forms. Pages are
// frameless children of the main window; dialogs and pop-ups are top-level and modal.
class Form : public QDialog {
    Q_OBJECT
public:
    explicit Form(const QString& name, QWidget* parent = nullptr, bool isPage = false);
    QString formName() const { return objectName(); }
    bool isPage() const { return m_isPage; }

    // The window's load handler: runs once each time the window is created.
    virtual void Form_Load() {}
    // Runs when the window becomes the active window of the program: for a page, when it
    // becomes the active child of the main window (the menu activates it, or the user clicks
    // into it coming from the menu panel or another page), not when a box over it closes.
    virtual void Form_Activate() {}
    // Turns the window's tab control to `tab` (0 = the first) as code setting its current tab
    // would (File > Default turns the barcode page to its first tab). Windows without a tab
    // control ignore it.
    virtual void setCurrentTab(int tab) { (void)tab; }
    // Closes the window and loses its controls; the next reference creates it afresh.
    void unloadForm();
    // True once the window was closed: it counts as gone even before Qt deletes it.
    bool isUnloaded() const { return m_unloaded; }
    // Esc, accept() and reject() end the window too, though Qt sends no close event for them.
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    bool m_isPage;
    bool m_unloaded = false;
};

} // namespace hvx
