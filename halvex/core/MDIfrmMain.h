#pragma once
#include "Form.h"

#include <QList>
#include <QPair>
#include <QPointer>

namespace hvx {

// Halvex's main window: fixed size, the menu panel at the left of its inner area and the pages
// beside it. The child that holds the focus is its active child.
class MDIfrmMain : public Form {
    Q_OBJECT
public:
    static constexpr int OuterWidthTwips = 10410;
    static constexpr int OuterHeightTwips = 6510;
    // The dialog the settings-file commands share.
    static inline const QString CommonDialog1 = QStringLiteral("MDIfrmMain.CommonDialog1");

    MDIfrmMain();
    ~MDIfrmMain() override;

    void Form_Load() override { MDIForm_Load(); }
    void MDIForm_Load();
    void MDIForm_Resize();
    // The close request: `cancel` keeps the window open.
    void MDIForm_QueryUnload(bool& cancel);

    // The inner area that holds the panel and the pages.
    QWidget* clientArea() const { return m_client; }
    int innerWidth() const;
    int innerHeight() const;

    Form* activeChild() const { return m_active; }
    // Makes `child` the active child; it runs its activation handler when it was not already.
    void setActiveChild(Form* child);

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override {}
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Returns a maximized window to normal and forces its outer size.
    void fixSize();
    // Sets the size of the window with its frame.
    void setOuterSize(int width, int height);
    // The child of the inner area that holds `w`, if it is a window of the program.
    Form* childOf(QWidget* w) const;

    QWidget* m_client;
    QPointer<Form> m_active;
    // Modal windows shown so far, and how many there were when the window system delivered
    // each of the last presses (a newer one can come in a modal box while an older one is still
    // on its way): a press during which one showed is stale by the time it reaches its widget.
    quint64 m_modalShows = 0;
    QList<QPair<quint64, quint64>> m_windowPresses; // timestamp, modal windows shown then
    bool m_pressMovesFocus = false;
};

} // namespace hvx
