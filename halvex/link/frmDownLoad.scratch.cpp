#include "frmDownLoad.scratch.h"
// Scratch stand-in until the real conversion lands; deleted then.
namespace hvx {
UploadConversion ConvertRawToText(QByteArray&, bool, bool, int, const std::function<void()>&) {
    UploadConversion c;
    c.failure = QStringLiteral("conversion not available yet");
    return c;
}
} // namespace hvx
