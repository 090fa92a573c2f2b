// Jobs of the lists and forms: numbering and saving documents at the same
// time as the test's station.

#include "browse/form_rules.h"
#include "data/globals.h"
#include "data/table_use.h"
#include "data/tables.h"
#include "directories/directories.h"
#include "documents/documents_procedures.h"
#include "documents/update_treb.h"
#include "documents/update_vesk.h"
#include "platform/text/locale.h"
#include "station_jobs.h"
#include "support/driver.h"

namespace vesk::station {
namespace {

// One insert through the form's rules, from reserving a number to saving:
// the number it got (0 when it failed).
qint64 insertOrder() {
    const Numbering byNumber{QStringLiteral("VES:BY_NOM"), QStringLiteral("VES:NOM")};
    RequestedAction.get() = Request::Insert;
    FormRules form(VESK_PORUCH, QStringLiteral("UPDATE:VESK"));
    form.useTables({&VESK_PORUCH});
    VESK_PORUCH.clear();
    VESK_PORUCH->DATA = 80000;
    if (!form.reserveNumber(byNumber)) return 0;
    const qint64 number = VESK_PORUCH->NOM;
    if (form.complete() != FormRules::Completion::Closed) return 0;
    form.finish();
    return number;
}

// insert-orders <count>: says "ready", then "number <n>" for each order.
const StationJob kInsertOrders("insert-orders", [](const QStringList& a) {
    UseTable(VESK_PORUCH);  // as the list does that calls the form
    say(QStringLiteral("ready"));
    for (int i = 0, n = a.value(0).toInt(); i < n; ++i)
        say(QStringLiteral("number %1").arg(insertOrder()));
    ReleaseTable(VESK_PORUCH);
    return 0;
});

// change-order <number> <purpose>: rewrites the order's purpose; the put's error.
const StationJob kChangeOrder("change-order", [](const QStringList& a) {
    UseTable(VESK_PORUCH);
    VESK_PORUCH.clear();
    VESK_PORUCH->NOM = a.value(0).toUInt();
    int rc = VESK_PORUCH.get(VESK_PORUCH.key(QStringLiteral("VES:BY_NOM")));
    if (rc == 0) {
        VESK_PORUCH->PRIM = a.value(1);
        rc = VESK_PORUCH.put();
    }
    ReleaseTable(VESK_PORUCH);
    return rc;
});

// enter-documents <VESK|TREB> <count>: says "ready", then enters the
// documents through their form, each saved with OK; the count saved.
const StationJob kEnterDocuments("enter-documents", [](const QStringList& a) {
    static const bool prepared = [] {
        ProgramIniPath = LayoutIniPath = dataFolder() + QStringLiteral("/station2.ini");
        setRussianLocale();
        registerDirectoriesProcedures();
        registerDocumentsProcedures();
        return true;
    }();
    (void)prepared;
    const bool requests = a.value(0) == QLatin1String("TREB");
    say(QStringLiteral("ready"));
    int completed = 0;
    for (int i = 0, n = a.value(1).toInt(); i < n; ++i) {
        Outcome outcome = Outcome::None;
        test::runOnNewThread([&] {
            if (requests)
                VESK_TREB.clear();
            else
                VESK_PORUCH.clear();
            RequestedAction.get() = Request::Insert;
            if (requests)
                UpdateTreb();
            else
                UpdateVesk();
            outcome = ActionOutcome.get();
        });
        test::press(QStringLiteral("ok"));
        test::runUntil([&] { return outcome != Outcome::None; });
        if (outcome == Outcome::Completed) ++completed;
    }
    return completed;
});

}  // namespace
}  // namespace vesk::station
