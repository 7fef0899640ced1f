// Cost of an upload of about 64 KB from the scanner simulator at the 19200-baud line rate, raw
// and as text: the wall time must stay within 2 % of what the line allows (the link check's
// pauses, the bytes at line rate and the 3.5 s of silence that end the upload), the program
// must use under 1 % of one core meanwhile, and a click during a responsive wait must be
// handled within 50 ms.
//
//   build/bin/bench_upload [bytes]
#include "Application.h"
#include "BenchSupport.h"
#include "Data.h"
#include "Simulator.h"
#include "frmDownLoad.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <optional>

using namespace hvx;
using namespace hvx::test;
using namespace hvx::bench;

namespace {

constexpr double LinkCheckSeconds = 5 * 0.05;
constexpr double SilenceSeconds = 3.5;
constexpr double WallTarget = 2.0;
constexpr double CoreTarget = 1.0;
constexpr double ClickTargetMs = 50.0;
// A generated record with its stamp, as the simulator sends it.
constexpr int BytesPerRecord = 21;

// Closes the report viewer as soon as a text upload shows it.
class ViewerCloser : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Show)
            if (auto* viewer = qobject_cast<Data*>(watched)) QTimer::singleShot(0, viewer, [viewer] { viewer->mnuExit_Click(); });
        return false;
    }
};

struct Run {
    qsizetype bytes = 0;
    double seconds = 0;
    double cpu = 0;
    ClickProbe::Figures duringWaits, elsewhere;
};

bool report(const char* what, const Run& r) {
    const double floor = LinkCheckSeconds + r.bytes / LineBytesPerSecond + SilenceSeconds;
    const double over = (r.seconds - floor) / floor * 100.0;
    const double load = r.cpu / r.seconds * 100.0;
    const bool wallMet = std::abs(over) <= WallTarget;
    const bool coreMet = load < CoreTarget;
    const bool clickMet = r.duringWaits.count > 0 && r.duringWaits.worstMs <= ClickTargetMs;
    std::printf("%s upload of %lld bytes at 19200 baud\n", what, static_cast<long long>(r.bytes));
    std::printf("  wall time   %8.2f s\n", r.seconds);
    std::printf("  line floor  %8.2f s (link check %.2f s + bytes at line rate + %.1f s of silence)\n", floor,
                LinkCheckSeconds, SilenceSeconds);
    std::printf("  over floor  %+8.2f %%   (target within %.0f %%: %s)\n", over, WallTarget, wallMet ? "met" : "MISSED");
    std::printf("  CPU used    %8.3f s = %.2f %% of one core (target under %.0f %%: %s)\n", r.cpu, load, CoreTarget,
                coreMet ? "met" : "MISSED");
    std::printf("  clicks      worst %.1f ms of %d during responsive waits (target %.0f ms: %s);\n", r.duringWaits.worstMs,
                r.duringWaits.count, ClickTargetMs, clickMet ? "met" : "MISSED");
    std::printf("              worst %.1f ms of %d elsewhere (the window answers once a block by rule)\n",
                r.elsewhere.worstMs, r.elsewhere.count);
    return wallMet && coreMet && clickMet;
}

// One upload through the Upload page against a simulator started with `simArgs`.
std::optional<Run> upload(const QStringList& simArgs, bool raw, const QString& folder, QByteArray* received) {
    Simulator sim(simArgs);
    if (!sim.started()) {
        std::fprintf(stderr, "simulator: %s\n", qPrintable(sim.error()));
        return std::nullopt;
    }
    BenchApp bench(folder);
    bench.dialogs.answers = {MsgAnswer::No}; // no file: the save question is answered at once
    Application& application = *bench.application;
    application.state.CommPortNumber = static_cast<std::int16_t>(sim.comNumber());
    auto* page = application.forms.get<frmDownLoad>(QStringLiteral("frmDownLoad"));
    ViewerCloser closer;
    if (auto* viewer = application.forms.get<Data>(QStringLiteral("Data"))) viewer->installEventFilter(&closer);
    page->Form_Activate();
    (raw ? page->optUDR : page->optDDtH)->setChecked(true);

    Run r;
    // Clicks every 20 ms through the link check and the start of the reception only: posting
    // them costs CPU of its own.
    ClickProbe clicks(bench.clock, 20, 40);
    QElapsedTimer wall;
    const double cpuBefore = cpuSeconds();
    wall.start();
    page->cmdOK_Click();
    r.seconds = wall.nsecsElapsed() / 1e9;
    r.cpu = cpuSeconds() - cpuBefore;
    clicks.stop();
    QCoreApplication::processEvents();
    r.duringWaits = clicks.duringWaits;
    r.elsewhere = clicks.elsewhere;
    r.bytes = page->RcvStr.size();
    if (received) *received = page->RcvStr;
    if (!bench.dialogs.messages.isEmpty() && bench.dialogs.last().icon != MsgIcon::None) {
        std::fprintf(stderr, "upload failed: %s\n", qPrintable(bench.dialogs.texts().join(QStringLiteral(" | "))));
        return std::nullopt;
    }
    return r;
}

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

    QByteArray received;
    const auto raw = upload({QStringLiteral("--throttle"), QStringLiteral("--upload-file"), streamFile.fileName()}, true,
                            dir.path(), &received);
    if (!raw) return 1;
    if (received != stream) {
        std::fprintf(stderr, "raw upload incomplete: %lld of %lld bytes\n", static_cast<long long>(received.size()),
                     static_cast<long long>(size));
        return 1;
    }
    const auto text = upload({QStringLiteral("--throttle"), QStringLiteral("--records"),
                              QString::number(std::max<qsizetype>(1, size / BytesPerRecord))},
                             false, dir.path(), nullptr);
    if (!text) return 1;
    const bool rawMet = report("raw", *raw);
    const bool textMet = report("text", *text);
    std::printf("%s\n", rawMet && textMet ? "all targets met" : "targets NOT MET");
    return 0;
}
