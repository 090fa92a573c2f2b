// Evaluation speed of bound expressions once their text has been parsed:
// list filters and template formulas are evaluated for every record.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench_support.h"
#include "platform/expr/binding.h"
#include "platform/expr/evaluate.h"

namespace {

using vesk::bench::minTime;
using vesk::bench::smoke;

struct Record {
    qint64 nom = 17;
    qint64 idOrg = 5;
    vesk::Decimal summa = vesk::Decimal::parse(u"12345.67").value();
    vesk::Decimal nds = vesk::Decimal::parse(u"20.00").value();
    QString name = QStringLiteral("ООО Ромашка");
};

void bindRecord(Record& r, qint64& filterId) {
    using vesk::Value;
    vesk::bindVariable("VES:NOM", [&r] { return Value(r.nom); });
    vesk::bindVariable("VES:ID_ORG", [&r] { return Value(r.idOrg); });
    vesk::bindVariable("VES:SUMMA1", [&r] { return Value(r.summa); });
    vesk::bindVariable("NDS", [&r] { return Value(r.nds); });
    vesk::bindVariable("ORG:NAME", [&r] { return Value(r.name); });
    vesk::bindVariable("id_", [&filterId] { return Value(filterId); });
}

void run(benchmark::State& state, const QString& text) {
    vesk::BindScope scope;
    Record record;
    qint64 filterId = 5;
    bindRecord(record, filterId);
    vesk::evaluate(text);  // the first parse
    const qint64 perIteration = smoke() ? 10 : 1000;
    for (auto _ : state) {
        for (qint64 i = 0; i < perIteration; ++i) {
            record.nom = i;
            benchmark::DoNotOptimize(vesk::evaluate(text));
        }
    }
    state.SetItemsProcessed(state.iterations() * perIteration);
}

// Five bound names in decimal and integer arithmetic.
void BM_FiveTermFormula(benchmark::State& state) {
    run(state, QStringLiteral("VES:SUMMA1 + NDS * VES:NOM - VES:ID_ORG + id_"));
}

// The VAT share of a sum: a decimal division to 31 digits, whose cost is
// the Decimal arithmetic's own.
void BM_FiveTermFormulaWithDivision(benchmark::State& state) {
    run(state, QStringLiteral("VES:SUMMA1 * NDS / 120 + VES:NOM - VES:ID_ORG + id_"));
}

// Five bound terms as a list filter.
void BM_FiveTermFilter(benchmark::State& state) {
    run(state, QStringLiteral(
                   "VES:ID_ORG = id_ AND VES:SUMMA1 > NDS AND VES:NOM >= 0 AND ORG:NAME <> ''"));
}

void BM_FirstParse(benchmark::State& state) {
    vesk::BindScope scope;
    Record record;
    qint64 filterId = 5;
    bindRecord(record, filterId);
    qint64 n = 0;
    for (auto _ : state) {
        // A new text every time: nothing comes from the cache.
        QString text = QStringLiteral("VES:SUMMA1 * NDS / 120 + VES:NOM - VES:ID_ORG + ") +
                       QString::number(n++);
        benchmark::DoNotOptimize(vesk::evaluate(text));
    }
    state.SetItemsProcessed(state.iterations());
}

// Formulas a template could hold to stall the program: a search for a
// pattern that almost matches everywhere, and texts grown to the limit and
// past it. Goal: each well under 10 ms, whatever the texts.
void hostile(benchmark::State& state, const QString& text) {
    vesk::BindScope scope;
    for (auto _ : state) benchmark::DoNotOptimize(vesk::evaluate(text));
}

void BM_InstringOfANearMatch(benchmark::State& state) {
    const QString half = QString::number(vesk::kMaxTextLength / 2);
    const QString all = QString::number(vesk::kMaxTextLength);
    hostile(state, "INSTRING(ALL('a'," + half + ")&'b',ALL('a'," + all + "))");
}

void BM_ConcatenationPastTheLimit(benchmark::State& state) {
    const QString all = QString::number(vesk::kMaxTextLength);
    hostile(state, "INSTRING('b',ALL('a'," + all + ")&ALL('a'," + all + ")&'b')");
}

void BM_TextFunctionsAtTheLimit(benchmark::State& state) {
    const QString all = QString::number(vesk::kMaxTextLength);
    hostile(state, "INLIST(UPPER(ALL('a'," + all + ")),LOWER(ALL('A'," + all + ")),SUB(ALL('a'," +
                       all + "),1," + all + "))");
}

void configure(benchmark::internal::Benchmark* b) {
    if (smoke()) b->Iterations(3);
}

BENCHMARK(BM_FiveTermFormula)->Apply(configure);
BENCHMARK(BM_FiveTermFormulaWithDivision)->Apply(configure);
BENCHMARK(BM_FiveTermFilter)->Apply(configure);
BENCHMARK(BM_FirstParse)->Apply(configure);
BENCHMARK(BM_InstringOfANearMatch)->Apply(configure)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConcatenationPastTheLimit)->Apply(configure)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextFunctionsAtTheLimit)->Apply(configure)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
