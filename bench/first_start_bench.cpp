// The program's first start in an empty data folder, up to its frame taking
// input ("--check-start"), set against a bare Qt program that shows one
// window, in the same run: the two are started in turn, each in a new empty
// folder. "x_bare" is the program's time over the bare one.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>

#include "bench_support.h"

namespace {

using Clock = std::chrono::steady_clock;

// Runs `program` in a new empty folder; false when it did not end well.
bool startIn(const QString& program, const QStringList& arguments, Clock::duration& total) {
    QTemporaryDir folder;
    QProcess process;
    process.setWorkingDirectory(folder.path());
    process.setStandardErrorFile(QProcess::nullDevice());
    const auto start = Clock::now();
    process.start(program, arguments);
    const bool ended = process.waitForFinished(30000);
    total += Clock::now() - start;
    return ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 &&
           !process.readAllStandardOutput().isEmpty();
}

void BM_FirstStart(benchmark::State& state) {
    const QString vesk = QStringLiteral(VESK_PROGRAM);
    const QString bare = QStringLiteral(BARE_WINDOW_PROGRAM);
    Clock::duration own{}, plain{};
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
    const auto ms = [&](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() / double(state.iterations());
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
