#pragma once
#include <QIcon>

namespace hvx {

// The pictures of the menu items, one per item, and the main window's own icon.
enum class MenuPicture { Default, Open, Save, Exit, Barcode, GeneralParameter, JobMode, Transmit, Upload };
QIcon menuIcon(MenuPicture picture);
QIcon programIcon();

} // namespace hvx
