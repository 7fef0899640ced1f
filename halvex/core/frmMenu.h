#pragma once
#include "Form.h"

#include <QString>

namespace hvx {

class VerticalMenu;

// The menu panel at the left of the main window. Its resize docks the page of the menu's
// current item again; its menu runs every command of the main window.
class frmMenu : public Form {
    Q_OBJECT
public:
    static constexpr int InnerWidthTwips = 2145;

    explicit frmMenu(QWidget* parent);

    void Form_Load() override;
    void Form_Resize();
    void VerticalMenu1_ItemClick(int MenuNumber, int MenuItem);

    // The main window sets the panel's height on each of its resizes; the current page is
    // docked again even when the height stays the same.
    void setPanelHeight(int height);

    // The page docked again on a resize while the menu shows group `group` and item `item`;
    // empty for none.
    static QString pageOfMenuItem(int group, int item);

    VerticalMenu* VerticalMenu1;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    // Docks `page` beside the panel, creating and loading it first when it is not open.
    void replacePage(const QString& name);
};

} // namespace hvx
