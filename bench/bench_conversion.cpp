// Cost of turning an upload into the text report: the scanner's full memory (224 KB) must
// convert in well under 20 ms, and the cost must grow linearly (22 MB about 100 times as long).
#include "UploadConversion.h"

#include <benchmark/benchmark.h>

using namespace hvx;

namespace {

constexpr qsizetype FullMemory = 224 * 1024;
// The page receives the stream in pieces of a little over 8000 bytes.
constexpr qsizetype PieceSize = 8192;

// A stream of `size` bytes of typical records (a 13-digit barcode behind its clock stamp),
// with a void record now and then.
QByteArray makeStream(qsizetype size) {
    QByteArray s;
    s.reserve(size + 64);
    s += "\x02" "A1B2C3D4" "99999";
    const QByteArray stamp = QByteArray::fromHex("171B2C1C3248");
    s += stamp;
    for (int n = 0; s.size() < size; ++n) {
        if (n) s += stamp;
        if (n % 50 == 49) s += QByteArray("%\0", 2);
        s += 'x';
        s += QByteArray::number(4006381333931LL + n);
        s += ",\r";
    }
    s.truncate(size);
    return s;
}

QByteArrayList inPieces(const QByteArray& stream) {
    QByteArrayList pieces;
    for (qsizetype at = 0; at < stream.size(); at += PieceSize) pieces << stream.mid(at, PieceSize);
    return pieces;
}

void run(benchmark::State& state, bool pieces) {
    const QByteArray stream = makeStream(state.range(0));
    const QByteArrayList held = inPieces(stream);
    const ConversionOptions options{true, true, 2024};
    for (auto _ : state) {
        ConversionResult r = pieces ? ConvertRawToText(held, options) : ConvertRawToText(stream, options);
        benchmark::DoNotOptimize(r.report.data());
        if (!r.ok) state.SkipWithError("conversion failed");
    }
    state.SetBytesProcessed(state.iterations() * stream.size());
    state.SetComplexityN(state.range(0));
}

void BM_ConvertHeldCopy(benchmark::State& state) { run(state, false); }
void BM_ConvertHeldPieces(benchmark::State& state) { run(state, true); }

} // namespace

// 224 KB, 2.24 MB and 22.4 MB: the fitted complexity must come out as O(N).
BENCHMARK(BM_ConvertHeldCopy)
    ->Arg(FullMemory)->Arg(FullMemory * 10)->Arg(FullMemory * 100)
    ->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_ConvertHeldPieces)
    ->Arg(FullMemory)->Arg(FullMemory * 10)->Arg(FullMemory * 100)
    ->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

BENCHMARK_MAIN();
