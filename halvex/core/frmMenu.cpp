/*
 * Builds the left menu panel with four groups of items, runs a command or shows a page for each
 * clicked item, and on every resize lays out the menu again and docks the current item's page to
 * its right. Each step of a command runs through step(), so one failing call does not stop the
 * next. The clicked item's index is shared through app().state.MenuItemIndex: each click writes it
 * and each resize reads it back.
 */
#include "frmMenu.h"

#include "Application.h"
#include "Docking.h"
#include "FileCommands.h"
#include "MDIfrmMain.h"
#include "MenuIcons.h"
#include "Twips.h"
#include "VerticalMenu.h"

#include <exception>
#include <functional>

namespace hvx {

namespace {

// A failing step of a menu command is skipped; the command goes on with the next one.
void step(const std::function<void()>& action) {
    // Only std::exception is caught; any other thrown type still leaves the command.
    try {
        action();
    } catch (const std::exception&) {
    }
}

void showAndActivate(const QString& name) {
    Form* page = nullptr;
    // If ShowPage throws, page stays null and activation is skipped.
    step([&] { page = ShowPage(name); });
    if (page) step([&] { ActivatePage(page); });
}

// Transmit and Upload come up over the background page.
void showOverBase(const QString& name) {
    // The background page is shown first so the named page comes up over it. A failure here still
    // lets the named page be shown.
    step([] { ShowPage(QStringLiteral("frmBase")); });
    Form* page = nullptr;
    step([&] { page = ShowPage(name); });
    // Unlike showAndActivate, activation also needs a logged-in user.
    if (page && app().state.LoggedIn) step([&] { ActivatePage(page); });
}

} // namespace

frmMenu::frmMenu(QWidget* parent) : Form(QStringLiteral("frmMenu"), parent, true), VerticalMenu1(new VerticalMenu(this)) {
    setWindowTitle(QStringLiteral(" "));
    resize(tw(InnerWidthTwips), height());
    VerticalMenu1->setObjectName(QStringLiteral("VerticalMenu1"));
    VerticalMenu1->setGeometry(tw(120), tw(180), tw(1890), tw(2685));

    // The number returned by addGroup names the group in later calls; the File group becomes the
    // current one below.
    const int file = VerticalMenu1->addGroup(QStringLiteral("File"));
    VerticalMenu1->addItem(file, QStringLiteral("Default"), menuIcon(MenuPicture::Default));
    VerticalMenu1->addItem(file, QStringLiteral("Open"), menuIcon(MenuPicture::Open));
    VerticalMenu1->addItem(file, QStringLiteral("Save"), menuIcon(MenuPicture::Save));
    VerticalMenu1->addItem(file, QStringLiteral("Exit"), menuIcon(MenuPicture::Exit));
    const int setting = VerticalMenu1->addGroup(QStringLiteral("Setting"));
    VerticalMenu1->addItem(setting, QStringLiteral("Barcode"), menuIcon(MenuPicture::Barcode));
    VerticalMenu1->addItem(setting, QStringLiteral("General Parameter"), menuIcon(MenuPicture::GeneralParameter));
    VerticalMenu1->addItem(setting, QStringLiteral("Job Mode"), menuIcon(MenuPicture::JobMode));
    const int transmit = VerticalMenu1->addGroup(QStringLiteral("Transmit"));
    VerticalMenu1->addItem(transmit, QStringLiteral("Transmit"), menuIcon(MenuPicture::Transmit));
    const int upload = VerticalMenu1->addGroup(QStringLiteral("Upload"));
    VerticalMenu1->addItem(upload, QStringLiteral("Upload Data"), menuIcon(MenuPicture::Upload));
    VerticalMenu1->setMenuCurrent(file);
    // The redraw follows the last item and the current-group choice, so the menu is drawn once,
    // complete.
    VerticalMenu1->RedrawMenu();

    connect(VerticalMenu1, &VerticalMenu::ItemClick, this, &frmMenu::VerticalMenu1_ItemClick);
}

void frmMenu::Form_Load() {
    move(0, 0);
    // Only the height follows the main window; the width stays as set in the constructor.
    if (MDIfrmMain* main = mainWindow()) resize(width(), main->innerHeight());
}

void frmMenu::setPanelHeight(int h) {
    // A resize to the same height sends no resize event in Qt, so Form_Resize is called directly
    // to dock the page again.
    if (height() == h) Form_Resize();
    else resize(width(), h);
}

void frmMenu::resizeEvent(QResizeEvent* e) {
    Form::resizeEvent(e);
    Form_Resize();
}

QString frmMenu::pageOfMenuItem(int group, int item) {
    switch (group) {
    // Example: group 2 with item 2 gives "frmParameter". Group 1 docks the background page only
    // for items 0 and 1; Exit and the other items dock nothing.
    case 1: return item == 0 || item == 1 ? QStringLiteral("frmBase") : QString();
    case 2:
        if (item == 1) return QStringLiteral("frmBarcode");
        if (item == 2) return QStringLiteral("frmParameter");
        if (item == 3) return QStringLiteral("frmJob");
        return {};
    case 3:
        if (item == 1) return QStringLiteral("frmTransmit");
        if (item == 2) return QStringLiteral("frmBase");
        return {};
    case 4: return item == 1 ? QStringLiteral("frmDownLoad") : QString();
    default: return {};
    }
}

void frmMenu::Form_Resize() {
    const int group = VerticalMenu1->MenuCurrent();
    const int inner = height();
    const int innerWidth = width();
    // Width and height each lose tw(200) unless they are smaller than that; in that case the whole
    // value is used, so the size never goes below zero.
    VerticalMenu1->setGeometry(VerticalMenu1->x(), y() + tw(100), innerWidth < tw(200) ? innerWidth : innerWidth - tw(200),
                               inner < tw(200) ? inner : inner - tw(200));
    // The group read before the new geometry is restored, and the item comes from the last click,
    // so the redraw keeps the user's selection.
    VerticalMenu1->setMenuCurrent(group);
    VerticalMenu1->setMenuItemCurrent(app().state.MenuItemIndex);
    VerticalMenu1->RedrawMenu();
    // The page is chosen from the item the menu holds after the redraw.
    const QString page = pageOfMenuItem(group, VerticalMenu1->MenuItemCurrent());
    if (!page.isEmpty()) replacePage(page);
}

void frmMenu::replacePage(const QString& name) {
    MDIfrmMain* main = mainWindow();
    if (!main) return;
    Form* page = app().forms.get(name);
    if (!page) return;
    // The page takes the main window's inner width left of the panel, e.g. 9000 − 2000 = 7000.
    // When the panel is wider than that inner width, the background page's width is used, or the
    // page's own width if there is no background page.
    int pageWidth = main->innerWidth() - width();
    if (main->innerWidth() < width()) {
        Form* base = app().forms.get(QStringLiteral("frmBase"));
        pageWidth = base ? base->width() : page->width();
    }
    // The page starts at the panel's right edge and spans the main window's full inner height.
    page->setGeometry(x() + width(), y(), pageWidth, main->innerHeight());
}

void frmMenu::VerticalMenu1_ItemClick(int MenuNumber, int MenuItem) {
    // The index is stored before the command runs, so the next resize docks this item's page.
    app().state.MenuItemIndex = static_cast<std::int16_t>(MenuItem);
    // After Exit this panel may be gone: nothing may follow the command.
    if (MenuNumber == 1) {
        // File commands run as single steps; a throwing command is dropped silently.
        if (MenuItem == 1) step(FileDefault);
        else if (MenuItem == 2) step(FileOpen);
        else if (MenuItem == 3) step(FileSave);
        else if (MenuItem == 4) step(FileExit);
    } else if (MenuNumber == 2) {
        if (MenuItem == 1) showAndActivate(QStringLiteral("frmBarcode"));
        else if (MenuItem == 2) showAndActivate(QStringLiteral("frmParameter"));
        else if (MenuItem == 3) showAndActivate(QStringLiteral("frmJob"));
    } else if (MenuNumber == 3 && MenuItem == 1) {
        // Group 3 item 1 is Transmit and group 4 item 1 is Upload Data, which shows the page
        // "frmDownLoad".
        showOverBase(QStringLiteral("frmTransmit"));
    } else if (MenuNumber == 4 && MenuItem == 1) {
        showOverBase(QStringLiteral("frmDownLoad"));
    }
}

} // namespace hvx
