#include "frmDownLoad.scratch.h"
// Scratch stand-in until the real conversion lands; deleted then.
namespace hvx {
ConversionResult ConvertRawToText(QByteArrayView, const ConversionOptions&, const std::function<void()>&) {
    ConversionResult c;
    c.failure = QStringLiteral("conversion not available yet");
    return c;
}
} // namespace hvx
