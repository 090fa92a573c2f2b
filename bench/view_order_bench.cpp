// A register grouped by counterparty and date over 100,000 orders: what its
// view costs to keep the records, sort them and give them back in order, and
// the most heap it takes meanwhile (the records stay in its file).
#include <malloc.h>

#include <QByteArray>
#include <QString>
#include <algorithm>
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

// The values a record of the register gives its two group breaks, and its
// bytes as a run keeps them (an order's are some 300).
struct Row {
    Value values[2];
    QByteArray record;
};

std::vector<Row> rows(int n) {
    std::vector<Row> out;
    out.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        Row r;
        r.values[0] = Value(QStringLiteral("ООО Организация %1").arg((i * 7919) % 500));
        r.values[1] = Value(qint64(80000 + (i * 31) % 365));
        r.record = QByteArray(300, char('a' + i % 26));
        out.push_back(std::move(r));
    }
    return out;
}

qint64 heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return qint64(m.uordblks + m.hblkhd);
}

void SortTheView(benchmark::State& state) {
    const std::vector<Row> data = rows(orders());
    qint64 peak = 0;
    for (auto _ : state) {
        const qint64 before = heapInUse();
        qint64 most = before;
        SortedView view(2);
        for (size_t i = 0; i < data.size(); ++i) {
            view.add(data[i].record, data[i].values);
            if (i % 1024 == 0) most = std::max(most, heapInUse());
        }
        view.sort();
        most = std::max(most, heapInUse());
        QByteArray record;
        qint64 read = 0;
        while (view.next(record)) {
            if (++read % 1024 == 0) most = std::max(most, heapInUse());
        }
        if (read != qint64(data.size())) {
            state.SkipWithError("the view did not give back every record");
            break;
        }
        peak = std::max(peak, most - before);
    }
    state.counters["records"] = double(data.size());
    state.counters["heap_peak_kB"] = double(peak) / 1024;
    state.SetItemsProcessed(state.iterations() * qint64(data.size()));
}
BENCHMARK(SortTheView)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime());

}  // namespace

int main(int argc, char** argv) {
    return vesk::bench::runBenchmarks(argc, argv);
}
