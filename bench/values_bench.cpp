// Speed of the values every layer leans on: money arithmetic, the NOCASE
// collation SQLite calls for every key comparison, code pages and ini reads.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdlib>

#include "bench_support.h"
#include "platform/ini/ini.h"
#include "platform/text/text.h"
#include "platform/values/decimal.h"
#include "platform/values/value.h"

namespace {

using vesk::bench::minTime;
using vesk::bench::smoke;

using namespace vesk;

// The second word steps by 7 from an offset of 3, so the pairs vary, and the number makes each
// name different. For i = 1 the word indexes are 1 and 2, which gives "Ромашка Зао 37".
QStringList names(int count) {
    static const QString kWords[] = {u"ООО"_qs,     u"Ромашка"_qs, u"Зао"_qs,   u"ёлка"_qs,
                                     u"Василёк"_qs, u"Торг"_qs,    u"Альфа"_qs, u"сервис"_qs};
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << kWords[i % 8] + u' ' + kWords[(i * 7 + 3) % 8] + u' ' + QString::number(i * 37);
    return list;
}

void BM_CompareNoCase(benchmark::State& state) {
    const QStringList list = names(smoke() ? 16 : 1024);
    qsizetype i = 0;
    for (auto _ : state) {
        const QString& a = list[i % list.size()];
        // The two indexes differ by 12 * i + 1, which is odd, while the list's size is even, so a
        // name is never compared with itself.
        const QString& b = list[(i * 13 + 1) % list.size()];
        benchmark::DoNotOptimize(compareNoCase(a, b));
        ++i;
    }
}
BENCHMARK(BM_CompareNoCase);

void BM_SortNamesNoCase(benchmark::State& state) {
    const QStringList list = names(smoke() ? 64 : 10000);
    for (auto _ : state) {
        // Each pass needs the unsorted order again. The lists share their data until begin()
        // detaches the copy, so the copying is part of the measured time.
        QStringList copy = list;
        std::sort(copy.begin(), copy.end(),
                  [](const QString& a, const QString& b) { return compareNoCase(a, b) < 0; });
        benchmark::DoNotOptimize(copy);
    }
    state.SetItemsProcessed(state.iterations() * list.size());
}
BENCHMARK(BM_SortNamesNoCase);

void BM_SumOfAmounts(benchmark::State& state) {
    const int count = smoke() ? 100 : 100000;
    std::vector<Decimal> amounts;
    // The largest product, 99999 * 12345 + 99 = 1234487754, still fits in an int; a larger count
    // or factor must be checked against that limit.
    for (int i = 0; i < count; ++i) amounts.push_back(*Decimal::fromParts(i * 12345 + 99, 2));
    for (auto _ : state) {
        // The sum starts afresh in each pass, so its size does not depend on the number of passes.
        Decimal total;
        for (const Decimal& a : amounts) total += a;
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SumOfAmounts);

void BM_VatOfAmount(benchmark::State& state) {
    const Decimal amount = *Decimal::parse(u"123456.78");
    // Takes the 20% tax contained in a gross amount: 123456.78 * 20 = 2469135.60, and divided by
    // 120 that is 20576.13. Multiplying first leaves the division as the only step that can lose
    // digits.
    for (auto _ : state) benchmark::DoNotOptimize((amount * 20 / 120).rounded(2));
}
BENCHMARK(BM_VatOfAmount);

void BM_DecimalTextRoundTrip(benchmark::State& state) {
    const QString text = u"-1234567890123.45"_qs;
    for (auto _ : state) benchmark::DoNotOptimize(Decimal::parse(text)->toString(2));
}
BENCHMARK(BM_DecimalTextRoundTrip);

void BM_ValueTextAsNumber(benchmark::State& state) {
    // The spaces around the number are part of the test: the text is converted anew in each pass.
    const Value v(u"  1500.25 "_qs);
    for (auto _ : state) benchmark::DoNotOptimize(v.toDecimal());
}
BENCHMARK(BM_ValueTextAsNumber);

void BM_Cp1251Record(benchmark::State& state) {
    const QString field = padToWidth(u"ООО «Ромашка», г. Москва, ул. Ленина, д. 1"_qs, 200);
    for (auto _ : state) benchmark::DoNotOptimize(fromCp1251(toCp1251(field)));
    // Counts one byte per character, which is what CP1251 takes.
    state.SetBytesProcessed(state.iterations() * field.size());
}
BENCHMARK(BM_Cp1251Record);

void BM_GetIniCached(benchmark::State& state) {
    QTemporaryDir dir;
    const QString file = dir.filePath(u"vesk.ini"_qs);
    // A full run writes 60 * 8 = 480 keys. The smoke run's three sections are the fewest that
    // still contain Section2, which the loop reads.
    for (int s = 0; s < (smoke() ? 3 : 60); ++s)
        for (int k = 0; k < 8; ++k)
            putIni(u"Section"_qs + QString::number(s), u"Key"_qs + QString::number(k), u"1,2,3"_qs,
                   file);
    // The section and key are asked for in lower case though they were written with capitals, so
    // finding them depends on names being matched without case.
    for (auto _ : state) benchmark::DoNotOptimize(getIni(u"section2", u"key7", u"", file));
}
BENCHMARK(BM_GetIniCached);

void BM_PutIni(benchmark::State& state) {
    QTemporaryDir dir;
    const QString file = dir.filePath(u"vesk.ini"_qs);
    int i = 0;
    // The value changes in each pass, so no write repeats what the file already holds.
    for (auto _ : state) putIni(u"Main", u"X", QString::number(i++), file);
}
BENCHMARK(BM_PutIni);

}  // namespace

BENCHMARK_MAIN();
