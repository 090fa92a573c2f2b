// LZSS compression of archived pages (goal at least 50 MB/s): register
// sheets written as page files, compressed in memory and file to file.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "bench_support.h"
#include "platform/pages/page_file.h"
#include "printing/archive_lzss.h"

namespace {

using vesk::bench::minTime;
using vesk::bench::smoke;
using namespace vesk;

int pageCount() {
    return smoke() ? 3 : 50;
}

pages::PageImage registerSheet(int n) {
    pages::PageImage page;
    const pages::FontSpec head{QStringLiteral("Arial Cyr"), 12, 0, 700};
    const pages::FontSpec body{QStringLiteral("Arial Cyr"), 9, 0, 400};
    page.addText(
        {QPoint(500, 400), QStringLiteral("Реестр платежных поручений, лист %1").arg(n), head, {}});
    const int columns[] = {500, 1300, 2300, 5000, 6300, 7700};
    for (int row = 0; row < 40; ++row) {
        const int y = 1000 + row * 240;
        page.addLine({QPoint(500, y), QPoint(7700, y), 5, 0});
        const QString cells[] = {
            QString::number(n * 40 + row), QStringLiteral("26.12.2026"),
            QStringLiteral("ООО «Ромашка и партнеры» %1").arg(row * 7919 % 1000),
            QStringLiteral("1 234 567,%1").arg(row % 100, 2, 10, QLatin1Char('0')),
            QStringLiteral("Оплата по счету %1").arg(n * 100 + row)};
        for (int c = 0; c < 5; ++c)
            page.addText({QPoint(columns[c] + 40, y + 30), cells[c], body,
                          QRect(columns[c], y, columns[c + 1] - columns[c], 240)});
    }
    for (int x : columns) page.addLine({QPoint(x, 1000), QPoint(x, 1000 + 40 * 240), 5, 0});
    return page;
}

struct Sheets {
    QTemporaryDir dir;
    QStringList files;
    QList<QByteArray> bytes;
    qint64 total = 0;
    Sheets() {
        for (int n = 1; n <= pageCount(); ++n) {
            const QString path = QDir(dir.path()).filePath(QStringLiteral("p%1.vpg").arg(n));
            pages::writePageFile(registerSheet(n), path);
            files.append(path);
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            bytes.append(f.readAll());
            total += bytes.back().size();
        }
    }
};

Sheets& sheets() {
    static Sheets s;
    return s;
}

void BM_LzssPagesInMemory(benchmark::State& st) {
    Sheets& s = sheets();
    qint64 packed = 0;
    for (auto _ : st) {
        packed = 0;
        for (const QByteArray& b : s.bytes) packed += lzssCompress(b).size();
        benchmark::DoNotOptimize(packed);
    }
    st.SetBytesProcessed(st.iterations() * s.total);
    st.counters["percent"] = double(packed) * 100 / double(s.total);
}
BENCHMARK(BM_LzssPagesInMemory)->MinTime(minTime())->Unit(benchmark::kMillisecond);

// As the archive does it: each page file into a temporary file.
void BM_LzssCompressFile(benchmark::State& st) {
    Sheets& s = sheets();
    const QString target = QDir(s.dir.path()).filePath(QStringLiteral("packed"));
    for (auto _ : st) {
        for (const QString& f : s.files)
            if (LzssCompressFile(f, target) != 0) st.SkipWithError("compression failed");
    }
    st.SetBytesProcessed(st.iterations() * s.total);
}
BENCHMARK(BM_LzssCompressFile)->MinTime(minTime())->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
