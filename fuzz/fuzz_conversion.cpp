// Fuzz entry point of the upload conversion: any bytes must give a report or a failure with a
// description, never a crash or a hang, and the report must not depend on how the held copy is
// cut into pieces or on the options beyond their own lines.
#include "UploadConversion.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "conversion invariant broken: %s\n", what);
    std::abort();
}

qsizetype count(const QString& text, const QString& part) { return text.count(part); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace hvx;
    const QByteArray stream(reinterpret_cast<const char*>(data), qsizetype(size));

    const ConversionResult plain = ConvertRawToText(stream, ConversionOptions{false, false, 2024});
    check(plain.ok != !plain.failure.isEmpty(), "a failure without description, or a description without failure");
    check(plain.ok || plain.report.isEmpty(), "a failed conversion with a report");
    check(plain.RecordCount >= 0, "a negative record count");
    if (plain.ok) {
        check(plain.report.endsWith(QLatin1String("\r\n")), "a report line without CR LF");
        check(plain.report.contains(QLatin1String(" record(s) received\r\n \r\n")), "no count line");
    }

    // The held copy in three pieces cut where the input says.
    const qsizetype a = size ? qsizetype(data[0]) * qsizetype(size) / 256 : 0;
    const qsizetype b = size ? qsizetype(data[size - 1]) * qsizetype(size) / 256 : 0;
    const qsizetype first = std::min(a, b), second = std::max(a, b);
    const QByteArrayList pieces{stream.left(first), stream.mid(first, second - first), stream.mid(second)};
    const ConversionResult cut = ConvertRawToText(pieces, ConversionOptions{false, false, 2024});
    check(cut.ok == plain.ok && cut.report == plain.report && cut.failure == plain.failure &&
              cut.MachineId == plain.MachineId,
          "the pieces changed the result");

    const ConversionResult withId = ConvertRawToText(stream, ConversionOptions{false, true, 2024});
    check(withId.ok == plain.ok, "the machine ID option changed success");
    if (withId.ok) {
        const QString idLines = QLatin1String("Machine ID: ") + QString::fromLatin1(withId.MachineId) +
                                QLatin1String("\r\n\r\n");
        check(withId.report == idLines + plain.report, "the machine ID option changed more than its lines");
    }

    const ConversionResult stamped = ConvertRawToText(stream, ConversionOptions{true, true, 2024});
    check(stamped.ok == plain.ok, "the stamp option changed success");
    if (stamped.ok) {
        check(count(stamped.report, QStringLiteral("\r\n")) == count(withId.report, QStringLiteral("\r\n")),
              "the stamp option changed the number of lines");
        check(stamped.report.size() >= withId.report.size(), "the stamp option shortened the report");
    }
    return 0;
}
