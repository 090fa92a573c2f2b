/*
 * Totals the payment requests of a period through a second set of table views. A walk opens or
 * shares those views, places the request view at its start and then takes one request a step,
 * adding to the sum and the count. Calc_Total drives a walk to its end and turns the result into
 * text, and the binding makes both that call and the last stored total reachable from a template.
 */
#include "printing/register_totals.h"

#include "data/globals.h"
#include "data/standard_message.h"
#include "data/table_use.h"
#include "data/tables.h"
#include "data/upgrade.h"
#include "platform/expr/binding.h"
#include "platform/storage/errors.h"

namespace vesk {

namespace {

struct AliasAndName {
    storage::TableBase* table;
    QString* name;
};

// ALIAS_ORG, ALIAS_VESK and ALIAS_TREB over the files of their tables.
std::array<AliasAndName, 3> aliases() {
    return {{{&ALIAS_ORG, &ORGANIZ_PATH}, {&ALIAS_VESK, &VESK_PATH}, {&ALIAS_TREB, &TREB_PATH}}};
}

// Exact to the kopeck and as wide as the requests' own sums: DECIMAL(21,2).
Decimal asReestrSum(const Decimal& d) {
    return d.rounded(2);
}

}  // namespace

RegisterTotalsWalk::RegisterTotalsWalk(const RegisterPeriod& period) : period_(period) {
    for (const AliasAndName& a : aliases()) {
        // Only the first user upgrades and opens a file; later walks just raise the count that the
        // destructor lowers.
        if (TableUseCount(*a.table) == 0) {
            UpgradeFile(*a.table, *a.name, false);
            OpenTable(*a.table);
        }
        ++TableUseCount(*a.table);
    }
    // The date key leaves out the requests without a date: a period that
    // starts blank takes them in, so then the whole file is read.
    byDate_ = period_.BEGINDATE > 0;
    ALIAS_TREB.clear();
    if (byDate_) {
        ALIAS_TREB->DATA = quint32(period_.BEGINDATE);
        ALIAS_TREB.setAtValue(ALIAS_TREB.key(QStringLiteral("BY_DATE")));
    } else {
        ALIAS_TREB.setFileOrder();
    }
}

RegisterTotalsWalk::~RegisterTotalsWalk() {
    for (const AliasAndName& a : aliases()) {
        qint32& uses = TableUseCount(*a.table);
        if (uses > 0 && --uses == 0) a.table->close();
    }
}

RegisterTotalsWalk::Step RegisterTotalsWalk::step() {
    if (done_) return Finished;
    const int rc = ALIAS_TREB.next();
    if (rc == storage::RecordNotAvailable) {
        done_ = true;
        return Finished;
    }
    if (rc != storage::NoError) {
        done_ = true;
        return Failed;
    }
    const TrebRecord& r = ALIAS_TREB.rec();
    if (qint64(r.DATA) > qint64(period_.ENDDATE)) {
        // In date order everything after this request is past the end too, so the walk stops. In
        // file order a later record may still belong to the period, so this one is only passed
        // over.
        if (!byDate_) return Skipped;
        done_ = true;
        return Finished;
    }
    if (r.ID_VAL != period_.baseval) return Skipped;
    if (period_.FROM_ORG == 1 && qint64(r.ID_ORG) != qint64(period_.ID_ORG)) return Skipped;
    if (period_.TO_ORG == 1 && qint64(r.ID_SELF) != qint64(period_.ID_AORG)) return Skipped;
    sum_ += r.SUMMA1;
    ++count_;
    return Counted;
}

QString Calc_Total(const QString& what, const RegisterPeriod& period, Decimal& summaReestr) {
    const QString kind = what.trimmed().toUpper();
    const bool sum = kind == QLatin1String("SUM");
    // Case and outer blanks do not matter, so " sum " works as "SUM". Any other text returns
    // before a table is opened.
    if (!sum && kind != QLatin1String("KOL")) return QString();

    RegisterTotalsWalk walk(period);
    RegisterTotalsWalk::Step s;
    while ((s = walk.step()) != RegisterTotalsWalk::Finished && s != RegisterTotalsWalk::Failed) {
    }
    if (s == RegisterTotalsWalk::Failed) {
        StandardMessage(35, VESK_TREB.label());
        if (sum) summaReestr = Decimal();
        return QString();
    }
    if (!sum) return QString::number(walk.count());
    summaReestr = asReestrSum(walk.sum());
    return walk.count() ? summaReestr.toString(2) : QString();
}

void bindCalcTotal(const RegisterPeriod& period, Decimal& summaReestr) {
    // The lambdas hold addresses, not copies: SUMMA_REESTR shows whatever the latest "SUM" call
    // stored, and the period is read afresh at each call.
    const RegisterPeriod* p = &period;
    Decimal* total = &summaReestr;
    bindProcedure(QStringLiteral("Calc_Total"), 1, [p, total](const QStringList& a) {
        return Value(Calc_Total(a.value(0), *p, *total));
    });
    bindVariable(QStringLiteral("SUMMA_REESTR"), [total] { return Value(*total); });
}

}  // namespace vesk
