#pragma once
#include <QString>

class QWidget;

namespace hvx {

class Form;
class MDIfrmMain;

// The main window's area that holds the menu panel and the pages: the parent of every page.
// Referring to it creates and loads the main window first; nullptr in a program without one.
QWidget* pageArea();

// The main window when it is open (nothing is created).
MDIfrmMain* mainWindow();

// The docking rule of every page: same top as the menu panel, left edge at the panel's right
// edge, width = the main window's inner width less the panel's width when that is greater than
// 0, height = the main window's inner height. Every page's load handler applies it.
void PlaceBesideMenu(Form* page);

// Shows a page without making it modal (creating and loading it first when it is not open) and
// brings it to the front; nullptr for a page that is not built.
Form* ShowPage(const QString& name);
// Brings a page to the front and gives it the focus; it runs its activation handler when it
// was not the active child of the main window.
void ActivatePage(Form* page);

} // namespace hvx
