#pragma once
#include <QString>

namespace hvx {

// The scanner did not answer: the text the Transmit page, the Upload page and the clock dialog
// share.
inline const QString ReaderNotAnsweringText = QStringLiteral("Communications failed to establish.   \r\n"
                                                             "Check physical connections and  \r\n"
                                                             "make sure reader is powered up.");
// The same news as the password dialog and the Upload page's password door word it.
inline const QString ReaderNotAnsweringPasswordText = QStringLiteral(" Communications failed to establish. \r\n"
                                                                     "Check physical connections and\r\n"
                                                                     "make sure reader is powered up.");

} // namespace hvx
