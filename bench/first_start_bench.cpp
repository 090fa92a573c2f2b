// The program's first start in an empty data folder, up to its frame taking
// input ("--check-start"), set against a bare Qt program that shows one
// window, in the same run: the two are started in turn, each in a new empty
// folder. "own_ms" and "bare_ms" are the medians of their starts, and
// "x_bare" is the one over the other: on a shared machine a start now and
// then waits for the disk or the processor far longer than the others, and
// the mean would measure those waits instead of the programs.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <vector>

#include "bench_support.h"

namespace {

using Clock = std::chrono::steady_clock;

// Runs `program` in a new empty folder, noting how long it took; false when
// it did not end well.
bool startIn(const QString& program, const QStringList& arguments,
             std::vector<Clock::duration>& times) {
    QTemporaryDir folder;
    QProcess process;
    process.setWorkingDirectory(folder.path());
    process.setStandardErrorFile(QProcess::nullDevice());
    const auto start = Clock::now();
    process.start(program, arguments);
    const bool ended = process.waitForFinished(30000);
    times.push_back(Clock::now() - start);
    return ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 &&
           !process.readAllStandardOutput().isEmpty();
}

void BM_FirstStart(benchmark::State& state) {
    const QString vesk = QStringLiteral(VESK_PROGRAM);
    const QString bare = QStringLiteral(BARE_WINDOW_PROGRAM);
    std::vector<Clock::duration> own, plain;
    bool ownFirst = true;  // the two take turns to go first
    for (auto _ : state) {
        bool ok = true;
        if (ownFirst) ok = startIn(vesk, {QStringLiteral("--check-start")}, own) && ok;
        ok = startIn(bare, {}, plain) && ok;
        if (!ownFirst) ok = startIn(vesk, {QStringLiteral("--check-start")}, own) && ok;
        ownFirst = !ownFirst;
        if (!ok) {
            state.SkipWithError("a program did not start and end");
            break;
        }
    }
    const auto ms = [](std::vector<Clock::duration> times) {
        if (times.empty()) return 0.0;
        const auto middle = times.begin() + std::ptrdiff_t(times.size() / 2);
        std::nth_element(times.begin(), middle, times.end());
        return std::chrono::duration<double, std::milli>(*middle).count();
    };
    state.counters["own_ms"] = ms(own);
    state.counters["bare_ms"] = ms(plain);
    state.counters["x_bare"] = ms(plain) > 0 ? ms(own) / ms(plain) : 0;
}
BENCHMARK(BM_FirstStart)->MinTime(vesk::bench::minTime() * 4)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    return vesk::bench::runBenchmarks(argc, argv);
}
