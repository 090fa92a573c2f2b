/*
 * Defines the register runs for payment orders and payment requests, together with the period
 * helpers that the organization list uses as well. Both runs build on RegisterRun and differ in
 * template kind, table, path, a flag and the entries of their document. PeriodEntries makes names
 * that read a RegisterPeriod through a pointer, and SetSharedPeriod writes such a copy back to the
 * program's shared values.
 */
#include "printing/print_registers.h"

#include "data/globals.h"
#include "platform/fiber/thread_local.h"
#include "printing/print_treb.h"
#include "printing/print_vesk.h"
#include "printing/register_run.h"
#include "printing/register_totals.h"
#include "printing/rus_many.h"
#include "reports/engine/print_report.h"

namespace vesk {

// The getters capture the pointer and read the struct at each evaluation, so `p` must outlive the
// bindings. When a run replaces the contents of its period with a snapshot, the same names give
// the new values without being bound again.
std::vector<RunEntry> PeriodEntries(RegisterPeriod* p, bool withRegister) {
    std::vector<RunEntry> e{
        {QStringLiteral("Начальная дата"), 5, 2, QStringLiteral("BEGINDATE"), QStringLiteral("@d6"),
         [p] { return Value(qint64(p->BEGINDATE)); }},
        {QStringLiteral("Конечная дата"), 5, 2, QStringLiteral("ENDDATE"), QStringLiteral("@d6"),
         [p] { return Value(qint64(p->ENDDATE)); }},
        {QStringLiteral("Признак: валюта"), 5, 2, QStringLiteral("baseval"), QStringLiteral("@n1"),
         [p] { return Value(qint64(p->baseval)); }},
        {QStringLiteral("Признак: для выбранной организации респондента"), 5, 2,
         QStringLiteral("FROM_ORG"), QStringLiteral("@n1"),
         [p] { return Value(qint64(p->FROM_ORG)); }},
        {QStringLiteral("Признак: идентификатор организации респондента"), 5, 2,
         QStringLiteral("ID_ORG"), QStringLiteral("@n13"),
         [p] { return Value(qint64(p->ID_ORG)); }},
        {QStringLiteral("Признак: для своей организации"), 5, 2, QStringLiteral("TO_ORG"),
         QStringLiteral("@n1"), [p] { return Value(qint64(p->TO_ORG)); }},
        {QStringLiteral("Признак: идентификатор своей организации"), 5, 2,
         QStringLiteral("ID_AORG"), QStringLiteral("@n13"),
         [p] { return Value(qint64(p->ID_AORG)); }},
    };
    if (withRegister) {
        e.push_back({QStringLiteral("Дата реестра"), 5, 2, QStringLiteral("DATA_REESTR"),
                     QStringLiteral("@d6."), [p] { return Value(qint64(p->DATA_REESTR)); }});
        e.push_back({QStringLiteral("Номер реестра"), 5, 2, QStringLiteral("NOM_REESTR"),
                     QStringLiteral("@s20"), [p] { return Value(p->NOM_REESTR); }});
    }
    return e;
}

void SetSharedPeriod(const RegisterPeriod& p, bool withRegister) {
    // The whole struct is copied and the two register fields are then put back. With a shared
    // number "12" and a copy holding "7", the shared number stays "12" unless `withRegister` is
    // set.
    const RegisterPeriod before = ChosenPeriod;
    ChosenPeriod = p;
    baseval = p.baseval;
    if (withRegister) return;
    ChosenPeriod.DATA_REESTR = before.DATA_REESTR;
    ChosenPeriod.NOM_REESTR = before.NOM_REESTR;
}

VeReestrRun::VeReestrRun()
    : RegisterRun(QStringLiteral("F:VE:Reestr"), veskDeclaration(), &VESK_PATH, false) {}

std::vector<RunEntry> VeReestrRun::DocumentEntries() {
    // The heading has no name and no getter, so it appears in the description but is not bound as
    // a variable.
    std::vector<RunEntry> out{
        {QStringLiteral("ПЛАТЕЖНЫЕ ПОРУЧЕНИЯ"), 2, -1, QString(), QString(), {}}};
    // Each name is the prefix, a colon and the field's label; fields without a caption are left
    // out.
    for (auto&& e : FieldEntries(doc_, QStringLiteral("VES"), 2)) out.push_back(std::move(e));
    return out;
}

namespace {

class TrReestrRun : public RegisterRun<TrebRecord> {
public:
    TrReestrRun()
        : RegisterRun(QStringLiteral("F:TR:Reestr"), trebDeclaration(), &TREB_PATH, true) {}

protected:
    std::vector<RunEntry> DocumentEntries() override { return RequestEntries(doc_); }
};

}  // namespace

void PrintVeReestr() {
    VeReestrRun run;
    run.Run();
}

void PrintTrReestr() {
    TrReestrRun run;
    run.Run();
}

}  // namespace vesk
