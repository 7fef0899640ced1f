#pragma once
#include <QPixmap>

namespace hvx {

// The pictures of the job mode page: the scanner's display as each job mode fills it, one per
// mode option (element 0 to 8).
constexpr int JobModeCount = 9;
QPixmap jobModePicture(int element);

} // namespace hvx
