#pragma once
#include <QString>

class QWidget;

namespace hvx {

class Form;

// The main window's area that holds the menu panel and the pages: the parent of every page.
// Referring to it creates and loads the main window first.
QWidget* pageArea();

// The docking rule of every page: same top as the menu panel, left edge at the panel's right
// edge, width = the main window's inner width less the panel's width when that is greater than
// 0, height = the main window's inner height. Every page's load handler applies it.
void PlaceBesideMenu(Form* page);

// Shows a page without making it modal (creating and loading it first when it is not open).
Form* ShowPage(const QString& name);
// Gives a page the focus; it runs its activation handler when it was not the active window.
void ActivatePage(Form* page);

} // namespace hvx
