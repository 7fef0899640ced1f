// Cost of a whole transmit against the scanner simulator at the real line rate: the wall time
// must stay within 10 % of the floor (erase reply + 1 s pause + the 269-byte frame at
// 19200 baud + the reply) and the program must use under 5 % of one core meanwhile.
//
//     build/bin/transmit_bench [runs]
#include "Application.h"
#include "BenchSupport.h"
#include "Frames.h"
#include "SettingsFile.h"
#include "Simulator.h"
#include "TestApp.h"
#include "frmTransmit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>

using namespace hvx;
using namespace hvx::test;
using namespace hvx::bench;

namespace {

constexpr int kReplyBytes = 5;
constexpr int kFrameBytes = 269;
constexpr double kPauseSeconds = 1.0;

double floorSeconds() {
    return (kReplyBytes + kFrameBytes + kReplyBytes) / LineBytesPerSecond + kPauseSeconds;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;

    Simulator sim({QStringLiteral("--throttle")});
    if (!sim.started()) {
        std::fprintf(stderr, "transmit_bench: %s\n", qPrintable(sim.error()));
        return 2;
    }

    BenchApp bench(QFileInfo(shippedDefaultMag()).path());
    Application& app = *bench.application;
    app.state.AckFrame = MakeAckFrame();
    app.state.NakFrame = MakeNakFrame();
    app.state.CommPortNumber = static_cast<std::int16_t>(sim.comNumber());
    if (!LoadDefaultSettings(app.state, bench.services.programFolder)) {
        std::fprintf(stderr, "transmit_bench: cannot read Default.mag\n");
        return 2;
    }
    auto* page = app.forms.get<frmTransmit>(QStringLiteral("frmTransmit"));
    page->show();

    const double floor = floorSeconds();
    std::printf("transmit at 19200 baud against hvxsim --throttle, floor %.3f s\n", floor);
    // The simulator paces what it sends; the frame it receives over the pseudo-terminal is not
    // held to the line rate, so a run may come in under the floor.
    std::printf("%4s %10s %8s %10s %8s\n", "run", "wall s", "/floor", "cpu ms", "core %");
    double worstRatio = 0, worstCore = 0;
    for (int run = 1; run <= runs; ++run) {
        bench.dialogs.messages.clear();
        const double cpu0 = cpuSeconds();
        QElapsedTimer wall;
        wall.start();
        page->Command2_Click();
        const double seconds = wall.nsecsElapsed() / 1e9;
        const double cpu = cpuSeconds() - cpu0;
        if (bench.dialogs.messages.isEmpty() || bench.dialogs.last().text != QStringLiteral("Transmit O.K. ")) {
            std::fprintf(stderr, "transmit_bench: run %d ended with \"%s\"\n", run,
                         bench.dialogs.messages.isEmpty() ? "" : qPrintable(bench.dialogs.last().text));
            return 1;
        }
        const double ratio = seconds / floor;
        const double core = 100.0 * cpu / seconds;
        worstRatio = std::max(worstRatio, ratio);
        worstCore = std::max(worstCore, core);
        std::printf("%4d %10.3f %8.3f %10.1f %8.2f\n", run, seconds, ratio, cpu * 1000, core);
    }
    std::printf("worst: %.3f of the floor (target at most 1.10), %.2f %% of a core (target under 5 %%): %s\n",
                worstRatio, worstCore, worstRatio <= 1.10 && worstCore < 5.0 ? "met" : "NOT MET");
    return 0;
}
