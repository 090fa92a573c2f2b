// A register grouped by counterparty and date over 100,000 orders: what the
// sort of its view costs beside reading the records, and the memory it keeps
// per record for the sort (its sort values and its place in the order).
#include <malloc.h>

#include <QString>
#include <vector>

#include "bench_support.h"
#include "platform/values/value.h"
#include "printing/view_order.h"

namespace {

using namespace vesk;

constexpr int kOrders = 100000;

int orders() {
    return bench::smoke() ? 1000 : kOrders;
}

// The values a record of the register gives its two group breaks.
struct Row {
    Value values[2];
};

std::vector<Row> rows(int n) {
    std::vector<Row> out;
    out.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        Row r;
        r.values[0] = Value(QStringLiteral("ООО Организация %1").arg((i * 7919) % 500));
        r.values[1] = Value(qint64(80000 + (i * 31) % 365));
        out.push_back(std::move(r));
    }
    return out;
}

void SortTheView(benchmark::State& state) {
    const std::vector<Row> data = rows(orders());
    size_t kept = 0;
    for (auto _ : state) {
        const size_t before = mallinfo2().uordblks;
        SortedView view(2);
        for (const Row& r : data) view.add(r.values);
        view.sort();
        kept = mallinfo2().uordblks - before;
        benchmark::DoNotOptimize(view.record(0));
    }
    state.counters["records"] = double(data.size());
    state.counters["bytes_per_record"] = double(kept) / double(data.size());
    state.SetItemsProcessed(state.iterations() * qint64(data.size()));
}
BENCHMARK(SortTheView)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime());

}  // namespace

int main(int argc, char** argv) {
    return vesk::bench::runBenchmarks(argc, argv);
}
