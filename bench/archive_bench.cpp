// LZSS compression of archived pages (goal at least 50 MB/s): register
// sheets written as page files, compressed in memory and file to file.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include "bench_pages.h"
#include "platform/pages/page_file.h"
#include "printing/archive_lzss.h"

namespace {

using vesk::bench::minTime;
using vesk::bench::smoke;
using namespace vesk;

int pageCount() {
    return smoke() ? 3 : 50;
}

struct Sheets {
    QTemporaryDir dir;
    QStringList files;
    QList<QByteArray> bytes;
    qint64 total = 0;
    Sheets() {
        for (int n = 1; n <= pageCount(); ++n) {
            const QString path = QDir(dir.path()).filePath(QStringLiteral("p%1.vpg").arg(n));
            pages::writePageFile(bench::registerSheet(n, bench::SheetCells::Varied), path);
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

// File to file: each page file into a target of its own that stays between
// runs. Wall-clock time, since waiting on the disk is what the user waits
// for too.
void BM_LzssCompressFile(benchmark::State& st) {
    Sheets& s = sheets();
    for (auto _ : st) {
        for (const QString& f : s.files)
            if (LzssCompressFile(f, f + QStringLiteral(".packed")) != 0)
                st.SkipWithError("compression failed");
    }
    st.SetBytesProcessed(st.iterations() * s.total);
}
BENCHMARK(BM_LzssCompressFile)->MinTime(minTime())->UseRealTime()->Unit(benchmark::kMillisecond);

// As the archive does it: into a fresh temporary file per page, deleted after.
void BM_LzssCompressToTemporaryFiles(benchmark::State& st) {
    Sheets& s = sheets();
    const QString pattern = QDir(s.dir.path()).filePath(QStringLiteral("vsrXXXXXX"));
    for (auto _ : st) {
        for (const QString& f : s.files) {
            QTemporaryFile packed(pattern);
            if (!packed.open()) st.SkipWithError("no temporary file");
            packed.close();
            if (LzssCompressFile(f, packed.fileName()) != 0) st.SkipWithError("compression failed");
        }
    }
    st.SetBytesProcessed(st.iterations() * s.total);
}
BENCHMARK(BM_LzssCompressToTemporaryFiles)
    ->MinTime(minTime())
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return vesk::bench::runInWidgetApp(argc, argv);
}
