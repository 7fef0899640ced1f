// Cost of a raw upload of 64 KB from the scanner simulator at the 19200-baud line rate: the wall
// time must stay within 5 % of what the line allows (the bytes at line rate plus the 3.5 s of
// silence that end the upload), and the program must use under 5 % of one core meanwhile.
//
//   build/bin/bench_upload [bytes]
#include "Application.h"
#include "BenchSupport.h"
#include "Simulator.h"
#include "frmDownLoad.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>

#include <cstdio>

using namespace hvx;
using namespace hvx::test;
using namespace hvx::bench;

namespace {

constexpr double SilenceSeconds = 3.5;

} // namespace

int main(int argc, char* argv[]) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    const qsizetype size = argc > 1 ? QByteArray(argv[1]).toLongLong() : 64 * 1024;
    if (size < 1) {
        std::fprintf(stderr, "usage: bench_upload [bytes]\n");
        return 2;
    }

    QTemporaryDir dir;
    QFile streamFile(dir.filePath(QStringLiteral("stream.bin")));
    if (!streamFile.open(QIODevice::WriteOnly)) return 2;
    QByteArray stream(size, '\0');
    for (qsizetype i = 0; i < size; ++i) stream[i] = static_cast<char>((i * 13 + 7) & 0xFF);
    streamFile.write(stream);
    streamFile.close();

    Simulator sim({QStringLiteral("--throttle"), QStringLiteral("--upload-file"), streamFile.fileName()});
    if (!sim.started()) {
        std::fprintf(stderr, "simulator: %s\n", qPrintable(sim.error()));
        return 2;
    }

    BenchApp bench(dir.path());
    bench.dialogs.answers = {MsgAnswer::No}; // no file: the save question is answered at once
    Application& application = *bench.application;
    auto* page = application.forms.get<frmDownLoad>(QStringLiteral("frmDownLoad"));
    page->Form_Activate();
    page->optUDR->setChecked(true);

    QElapsedTimer wall;
    const double cpuBefore = cpuSeconds();
    wall.start();
    page->cmdOK_Click();
    const double seconds = wall.nsecsElapsed() / 1e9;
    const double cpu = cpuSeconds() - cpuBefore;

    if (page->RcvStr != stream) {
        std::fprintf(stderr, "upload incomplete: %lld of %lld bytes (messages: %s)\n",
                     static_cast<long long>(page->RcvStr.size()), static_cast<long long>(size),
                     qPrintable(bench.dialogs.texts().join(QStringLiteral(" | "))));
        return 1;
    }
    const double floor = size / LineBytesPerSecond + SilenceSeconds;
    const double over = (seconds - floor) / floor * 100.0;
    const double load = cpu / seconds * 100.0;
    std::printf("raw upload of %lld bytes at 19200 baud\n", static_cast<long long>(size));
    std::printf("  wall time   %8.2f s\n", seconds);
    std::printf("  line floor  %8.2f s (bytes at line rate + %.1f s of silence)\n", floor, SilenceSeconds);
    std::printf("  over floor  %+8.2f %%   (target within 5 %%: %s)\n", over, std::abs(over) <= 5.0 ? "met" : "MISSED");
    std::printf("  CPU used    %8.2f s = %.2f %% of one core (target under 5 %%: %s)\n", cpu, load,
                load < 5.0 ? "met" : "MISSED");
    return 0;
}
