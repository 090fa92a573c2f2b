// Jobs of the data layer: the program's tables opened and changed as
// another station does, and runs that may end the program.

#include <sys/resource.h>

#include <csignal>
#include <memory>

#include "data/globals.h"
#include "data/standard_message.h"
#include "data/table_use.h"
#include "data/tables.h"
#include "data/upgrade.h"
#include "platform/storage/errors.h"
#include "platform/storage/transaction.h"
#include "platform/values/value.h"
#include "station_jobs.h"
#include "support/program_state.h"

namespace vesk::station {
namespace {

storage::TableBase* programTable(const QString& label) {
    for (storage::TableBase* t : test::programTables())
        if (t->label() == label) return t;
    return &ORGANIZ;
}

// open-table <label> [ORGANIZ_PATH]: the standard open, which may end the program.
const StationJob kOpenTable("open-table", [](const QStringList& a) {
    if (!a.value(1).isEmpty()) ORGANIZ_PATH = a.value(1);
    storage::TableBase& t = *programTable(a.value(0));
    OpenTable(t);
    say(QStringLiteral("returned"));
    return t.isOpen() ? 0 : storage::errorCode();
});

// standard-message <number>
const StationJob kStandardMessage("standard-message", [](const QStringList& a) {
    const int pressed = StandardMessage(a.value(0).toInt(), QStringLiteral("ORGAN.TPS"));
    say(QStringLiteral("returned"));
    return pressed;
});

// upgrade-on-full-disk <bytes>: the conversion of the organizations with
// files that may grow to that size only.
const StationJob kUpgradeOnFullDisk("upgrade-on-full-disk", [](const QStringList& a) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlim_t limit = a.value(0).toULongLong();
    const rlimit r{limit, limit};
    setrlimit(RLIMIT_FSIZE, &r);
    UpgradeFile(ORGANIZ, ORGANIZ_PATH, false);
    say(QStringLiteral("returned"));
    return 0;
});

// first-open <station>: opens every table as a window does on its first
// use and adds a record of this station to each (its number in the key).
const StationJob kFirstOpen("first-open", [](const QStringList& a) {
    struct Record {
        storage::TableBase* table;
        const char* keyField;
        int keyOffset;
        const char* nameField;
    };
    const Record records[] = {
        {&ORGANIZ, "ORG:ID_ORG", 0, "ORG:NAME"},     {&VESK_PORUCH, "VES:NOM", 0, nullptr},
        {&VESK_TREB, "TRB:NOM", 0, nullptr},         {&KONFIG, "KON:NOM", 10, nullptr},
        {&VALUTA, "VAL:ID_VAL", 10, "VAL:NAME_VAL"},
    };
    const int station = a.value(0).toInt();
    if (!a.value(1).isEmpty()) VESK_PATH = a.value(1);
    int index = 0;
    for (const Record& r : records) {
        storage::TableBase& t = *r.table;
        if (TableUseCount(t) == 0) UpgradeFile(t, *nameVariableOf(t), false);
        UseTable(t);
        t.clear();
        t.setValue(QString::fromLatin1(r.keyField), Value(station + r.keyOffset));
        if (r.nameField)
            t.setValue(QString::fromLatin1(r.nameField),
                       Value(QStringLiteral("Станция %1").arg(station)));
        if (t.add() != 0) {
            say(QStringLiteral("add failed %1 %2").arg(t.label()).arg(storage::errorCode()));
            return 10 + index;
        }
        ReleaseTable(t);
        ++index;
    }
    return 0;
});

// Reads a record by its key and rewrites one field: 0, 3 not found, 4 not written.
template <class Fill>
int rewrite(storage::TableBase& t, const QString& key, const Fill& fill) {
    OpenTable(t);
    if (t.get(t.key(key)) != 0) return 3;
    fill();
    return t.put() != 0 ? 4 : 0;
}

// rename-organization <id> <name>
const StationJob kRenameOrganization("rename-organization", [](const QStringList& a) {
    ORGANIZ.clear();
    ORGANIZ->ID_ORG = a.value(0).toUInt();
    return rewrite(ORGANIZ, QStringLiteral("ORG:BY_ID"), [&] { ORGANIZ->NAME = a.value(1); });
});

// renumber-order <from> <to>
const StationJob kRenumberOrder("renumber-order", [](const QStringList& a) {
    VESK_PORUCH.clear();
    VESK_PORUCH->NOM = a.value(0).toUInt();
    return rewrite(VESK_PORUCH, QStringLiteral("VES:BY_NOM"),
                   [&] { VESK_PORUCH->NOM = a.value(1).toUInt(); });
});

// change-currency <id> <name>
const StationJob kChangeCurrency("change-currency", [](const QStringList& a) {
    VALUTA.clear();
    VALUTA->ID_VAL = quint8(a.value(0).toUInt());
    return rewrite(VALUTA, QStringLiteral("VAL:BY_ID"), [&] { VALUTA->NAME_VAL = a.value(1); });
});

// hold-currencies: keeps the currencies' file locked in a transaction that
// has added a record, until release-currencies rolls it back.
std::unique_ptr<storage::Transaction> held;
const StationJob kHoldCurrencies("hold-currencies", [](const QStringList&) {
    OpenTable(VALUTA);
    held = std::make_unique<storage::Transaction>();
    if (held->begin(5, {&VALUTA}) != 0) return 3;
    VALUTA.clear();
    VALUTA->ID_VAL = 9;
    return VALUTA.add() != 0 ? 4 : 0;
});
const StationJob kReleaseCurrencies("release-currencies", [](const QStringList&) {
    held.reset();
    return 0;
});

// hold-file <label> <mode>: opens a program table in that mode (18: alone)
// and keeps it open until release-file <label>.
const StationJob kHoldFile("hold-file", [](const QStringList& a) {
    return programTable(a.value(0))->open(a.value(1).toInt());
});
const StationJob kReleaseFile("release-file", [](const QStringList& a) {
    return programTable(a.value(0))->close();
});

}  // namespace
}  // namespace vesk::station
