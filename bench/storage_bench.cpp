// Speed of the table file driver: keyed reads and reads in key order from a
// large table, and adding records with and without a transaction.
#include <benchmark/benchmark.h>

#include <QString>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>
#include <random>

#include "bench_support.h"
#include "platform/storage/storage.h"
#include "platform/text/text.h"

namespace {

using vesk::bench::minTime;
using vesk::bench::smoke;

using namespace vesk;
using namespace vesk::storage;

// A smoke run only shows that everything runs.

struct OrgRecord {
    quint32 ID = 0;
    QString NAME;
    QString ADRESS;
    QString INN;
    qint32 SELF = 0;
};

// The declaration is given this string's address, so each fixture below sets the name before it
// creates its table. Both fixtures share the one variable.
QString orgFile;
const auto OrgDecl = Declaration<OrgRecord>("ORGANIZ", "ORG")
                         .file(&orgFile)
                         .field("ID_ORG", &OrgRecord::ID)
                         .field("NAME", &OrgRecord::NAME, 200)
                         .field("ADRESS", &OrgRecord::ADRESS, 100)
                         .field("INN", &OrgRecord::INN, 50)
                         .field("SELF", &OrgRecord::SELF)
                         .key("ORG:BY_ID", {"ID_ORG"}, Primary | NoCase | Opt)
                         .key("ORG:BY_NAME", {"NAME"}, Unique | NoCase | Opt)
                         .key("ORG:BY_INN", {"INN"}, Duplicates | NoCase | Opt);

// The words repeat after 64 numbers, but the number at the end keeps each name different, as the
// unique name key needs. For i = 9 both word indexes are 1, which gives "Ромашка Ромашка 9".
QString nameOf(quint32 i) {
    static const QString kWords[] = {QStringLiteral("ООО"),     QStringLiteral("Ромашка"),
                                     QStringLiteral("ЗАО"),     QStringLiteral("ёлка"),
                                     QStringLiteral("Василёк"), QStringLiteral("Торг"),
                                     QStringLiteral("Альфа"),   QStringLiteral("сервис")};
    return kWords[i % 8] + QLatin1Char(' ') + kWords[(i / 8) % 8] + QLatin1Char(' ') +
           QString::number(i);
}

// Adds the records first to first + count - 1. The caller must go on past the numbers already in
// the table, since ID is the primary key and the name is built from it.
void fill(Table<OrgRecord>& t, quint32 first, quint32 count) {
    for (quint32 i = first; i < first + count; ++i) {
        // Starts each record from an empty buffer; SELF is not set below.
        t.clear();
        t->ID = i;
        t->NAME = nameOf(i);
        t->ADRESS = QStringLiteral("г. Москва, ул. Тверская, д. ") + QString::number(i % 200);
        // Only 5000 different values: a million records give 200 to each, which makes real runs of
        // duplicates for the INN key. The base does not fit in 32 bits, hence the ull.
        t->INN = QString::number(7700000000ull + i % 5000);
        t.add();
    }
}

// One large table, built once for the reading benchmarks.
struct BigTable {
    QTemporaryDir dir;
    Table<OrgRecord> org{OrgDecl};
    quint32 count = smoke() ? 2000 : 1000000;
    BigTable() {
        setDataFolder(dir.path());
        orgFile = QStringLiteral(".\\BIG.TPS");
        org.create();
        org.open(SharedReadWrite);
        // The whole filling is one transaction, committed before any benchmark reads.
        beginTransaction(5, {&org});
        fill(org, 1, count);
        commitTransaction();
    }
};

BigTable& big() {
    // Built on the first call, which the reading benchmarks make before their timed loops. They
    // all share this table with its record buffer and read position, so each sets its own key or
    // values first.
    static BigTable table;
    return table;
}

void BM_GetByKey(benchmark::State& state) {
    BigTable& b = big();
    const Key byId = b.org.key("ORG:BY_ID");
    // A fixed seed: every run asks for the same sequence of records.
    std::mt19937 random(1);
    for (auto _ : state) {
        // The remainder is 0 to count - 1, so adding 1 gives exactly the ids that were filled in,
        // and a failed get is an error.
        b.org->ID = 1 + random() % b.count;
        if (b.org.get(byId) != 0) state.SkipWithError("get failed");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetByKey)->MinTime(minTime());

void BM_GetByNameWithoutCase(benchmark::State& state) {
    BigTable& b = big();
    const Key byName = b.org.key("ORG:BY_NAME");
    std::mt19937 random(2);
    std::vector<QString> names;
    // The names are made and upper-cased before the loop, so only the lookup is timed. Their case
    // differs from the stored one, so a hit depends on the key ignoring case.
    for (int i = 0; i < 1000; ++i) names.push_back(toUpperRu(nameOf(1 + random() % b.count)));
    size_t i = 0;
    for (auto _ : state) {
        b.org->NAME = names[i++ % names.size()];
        if (b.org.get(byName) != 0) state.SkipWithError("get failed");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetByNameWithoutCase)->MinTime(minTime());

// Walks the table along one key and starts over with setKey when a read returns anything but zero,
// as at the end. The pass that starts over counts as an item too, which matters little over a
// large table.
void readInOrder(benchmark::State& state, const char* key, bool forward) {
    BigTable& b = big();
    const Key k = b.org.key(QString::fromLatin1(key));
    b.org.setKey(k);
    for (auto _ : state) {
        if ((forward ? b.org.next() : b.org.previous()) != 0) b.org.setKey(k);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_NextById(benchmark::State& state) {
    readInOrder(state, "ORG:BY_ID", true);
}
void BM_NextByName(benchmark::State& state) {
    readInOrder(state, "ORG:BY_NAME", true);
}
void BM_PreviousByName(benchmark::State& state) {
    readInOrder(state, "ORG:BY_NAME", false);
}
void BM_NextByDuplicateKey(benchmark::State& state) {
    readInOrder(state, "ORG:BY_INN", true);
}
BENCHMARK(BM_NextById)->MinTime(minTime());
BENCHMARK(BM_NextByName)->MinTime(minTime());
BENCHMARK(BM_PreviousByName)->MinTime(minTime());
BENCHMARK(BM_NextByDuplicateKey)->MinTime(minTime());

// Adding: a fresh table per run.
struct FreshTable {
    // Declared before the table, so it is destroyed after it: the folder is removed once the table
    // object is gone.
    QTemporaryDir dir;
    Table<OrgRecord> org{OrgDecl};
    FreshTable() {
        setDataFolder(dir.path());
        orgFile = QStringLiteral(".\\ADD.TPS");
        org.create();
        org.open(SharedReadWrite);
    }
};

// The number of passes is fixed at registration, so every full run grows the table to the same
// 100000 records and the results can be compared.
void BM_AddOutsideTransaction(benchmark::State& state) {
    FreshTable t;
    quint32 i = 1;
    for (auto _ : state) fill(t.org, i++, 1);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AddOutsideTransaction)
    ->Iterations(smoke() ? 20 : 100000)
    ->Unit(benchmark::kMicrosecond);

void BM_AddInsideTransaction(benchmark::State& state) {
    const quint32 batch = smoke() ? 1000 : 100000;
    // The library may call this function several times while it looks for a number of passes; each
    // call starts at 1 with a new empty table, so the ids do not collide.
    quint32 next = 1;
    FreshTable t;
    for (auto _ : state) {
        // One pass is a whole batch with its begin and commit, so the item count below multiplies
        // the passes by the batch.
        beginTransaction(5, {&t.org});
        fill(t.org, next, batch);
        commitTransaction();
        next += batch;
    }
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_AddInsideTransaction)->MinTime(minTime())->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
