// Cost of a whole transmit against the scanner simulator at the real line rate: the median
// run's wall time must stay within 2 % of the floor (erase frame and reply + 1 s pause + the
// 269-byte frame at 19200 baud + the reply), it must use under 1 % of one core meanwhile, and a
// click during the waits (all of them responsive) must be handled within 50 ms.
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

#include <algorithm>
#include <cstdio>
#include <vector>
#include <optional>

using namespace hvx;
using namespace hvx::test;
using namespace hvx::bench;

namespace {

constexpr int kEraseBytes = 13;
constexpr int kReplyBytes = 5;
constexpr int kFrameBytes = 269;
constexpr double kPauseSeconds = 1.0;
constexpr double kWallTarget = 1.02;
constexpr double kCoreTarget = 1.0;
constexpr double kClickTargetMs = 50.0;

double floorSeconds() {
    return (kEraseBytes + kReplyBytes + kFrameBytes + kReplyBytes) / LineBytesPerSecond + kPauseSeconds;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 9;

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
    struct Run {
        double seconds = 0, cpu = 0, clickMs = 0;
        int clicks = 0;
        bool ok = false;
    };
    // One transmit; with a click probe, the clicks posted meanwhile are timed too.
    auto transmit = [&](int run, bool probeClicks) {
        Run r;
        bench.dialogs.messages.clear();
        std::optional<ClickProbe> probe;
        if (probeClicks) probe.emplace(bench.clock, 50);
        const double cpu0 = cpuSeconds();
        QElapsedTimer wall;
        wall.start();
        page->Command2_Click();
        r.seconds = wall.nsecsElapsed() / 1e9;
        r.cpu = cpuSeconds() - cpu0;
        if (probe) {
            probe->stop();
            QCoreApplication::processEvents();
            r.clicks = probe->duringWaits.count;
            r.clickMs = probe->duringWaits.worstMs;
        }
        r.ok = !bench.dialogs.messages.isEmpty() && bench.dialogs.last().text == QStringLiteral("Transmit O.K. ");
        if (!r.ok)
            std::fprintf(stderr, "transmit_bench: run %d ended with \"%s\"\n", run,
                         bench.dialogs.messages.isEmpty() ? "" : qPrintable(bench.dialogs.last().text));
        return r;
    };

    std::printf("transmit at 19200 baud against hvxsim --throttle, floor %.3f s\n", floor);
    std::printf("%4s %10s %8s %10s %8s\n", "run", "wall s", "/floor", "cpu ms", "core %");
    auto print = [&](const char* run, const Run& r) {
        std::printf("%4s %10.3f %8.3f %10.1f %8.2f\n", run, r.seconds, r.seconds / floor, r.cpu * 1000,
                    100.0 * r.cpu / r.seconds);
    };
    // The first transmit also pays for what the page shows for the first time (the bar, its
    // fonts): start-up work, not waiting. It is shown apart.
    const Run first = transmit(0, false);
    if (!first.ok) return 1;
    print("0*", first);
    std::vector<double> ratios, cores;
    for (int run = 1; run <= runs; ++run) {
        const Run r = transmit(run, false);
        if (!r.ok) return 1;
        ratios.push_back(r.seconds / floor);
        cores.push_back(100.0 * r.cpu / r.seconds);
        print(QByteArray::number(run).constData(), r);
    }
    // Other programs on the machine make single runs slower now and then: the targets hold for
    // the median run; the worst is shown beside it.
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double ratio = median(ratios), core = median(cores);
    const double worstRatio = *std::max_element(ratios.begin(), ratios.end());
    const double worstCore = *std::max_element(cores.begin(), cores.end());
    // Clicks are timed in runs of their own: posting them costs CPU of its own.
    double worstClick = 0;
    int clicks = 0;
    for (int run = 1; run <= runs; ++run) {
        const Run r = transmit(run, true);
        if (!r.ok) return 1;
        clicks += r.clicks;
        worstClick = std::max(worstClick, r.clickMs);
    }
    const bool met = ratio <= kWallTarget && core < kCoreTarget && clicks > 0 && worstClick <= kClickTargetMs;
    std::printf("(* not counted: the first showing of the page's bar)\n");
    std::printf("median: %.3f of the floor (target at most %.2f; worst %.3f), %.2f %% of a core (target under %.0f %%; "
                "worst %.2f %%),\n"
                "        a click handled after %.1f ms at worst, of %d posted during the waits of %d more runs "
                "(target %.0f ms): %s\n",
                ratio, kWallTarget, worstRatio, core, kCoreTarget, worstCore, worstClick, clicks, runs, kClickTargetMs,
                met ? "met" : "NOT MET");
    return 0;
}
