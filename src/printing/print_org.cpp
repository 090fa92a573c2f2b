/*
 * Prints lists of organizations by giving the PrintRun frame a single table, the names a template
 * may use and the values behind them. The run takes its own copy of the shared period when it is
 * constructed, and the bound entries read that copy. The printer job is asked for either before
 * printing or, when PRINTPREVIEWFLAG is set, from the preview through PrintPreviewed. Whenever the
 * engine switches between the current and the previous record, the period is switched too and
 * written back to the shared values.
 */
#include "printing/print_org.h"

#include "data/globals.h"
#include "data/tables.h"
#include "printing/print_registers.h"
#include "printing/print_treb.h"
#include "printing/print_vesk.h"
#include "printing/rus_many.h"
#include "reports/engine/print_report.h"

namespace vesk {

namespace {

const QString kDashes(30, u'-');

class OrgRun : public PrintRun {
public:
    OrgRun()
        : PrintRun(QStringLiteral("F:Print:Org")),
          org_(organizDeclaration(), QStringLiteral("PRINT_ORG")) {
        period_ = CopyRegisterPeriod();
    }

protected:
    std::vector<RunEntry> Entries() override {
        std::vector<RunEntry> e{{QStringLiteral("@ProcessedFiles"), 1, 0, kind_, QString(), {}}};
        // The organization block, as the main file.
        for (RunEntry& x : OrganizationEntries(QStringLiteral("ОРГАНИЗАЦИЯ РЕСПОНДЕНТА"),
                                               QStringLiteral("ORG"), org_)) {
            // Entries without a name are headings of the block and go to level -1; the named
            // fields are all set to level 2.
            if (x.name.isEmpty()) {
                x.icon = 2;
                x.level = -1;
            } else {
                x.level = 2;
            }
            e.push_back(std::move(x));
        }
        e.push_back({QStringLiteral("self"), 5, 2, QStringLiteral("ORG:self"),
                     QStringLiteral("@n-14"), org_.field(QStringLiteral("SELF"))});
        e.push_back({QStringLiteral("@Others"), 1, 0, kDashes, QString(), {}});
        e.push_back({QStringLiteral("@Data"), 2, -1, kDashes, QString(), {}});
        // The getters keep a pointer to period_, which lives as long as the run. False leaves out
        // the register's date and number, which these lists do not offer.
        for (auto&& x : PeriodEntries(&period_, false)) e.push_back(std::move(x));
        e.push_back({QStringLiteral("@Functions"), 2, -1, kDashes, QString(), {}});
        e.push_back({QStringLiteral("Перевод числа в строку"),
                     5,
                     2,
                     QStringLiteral("RusMany(String)"),
                     QStringLiteral("@s255"),
                     {}});
        return e;
    }
    std::vector<std::pair<RunTableBase*, QString*>> Tables() override {
        // The only table is also the first one opened, and the frame reads its records from the
        // first.
        return {{&org_, &ORGANIZ_PATH}};
    }
    void BindExtra() override { bindRusMany(); }
    void Join() override {}
    QString MainKey() override { return QStringLiteral("BY_ID"); }

    void PrintLoaded() override {
        if (!PRINTPREVIEWFLAG) {
            PrintJob job = PrintJobOf(*this);
            // Answer 0 gives up the print before PrintReport is reached.
            if (AskPrintJob(job) == 0) return;
            SetPrintJob(*this, job);
        }
        PrintReport(*this);
    }
    void PrintPreviewed() override {
        PrintJob job = PrintJobOf(*this);
        // The frame takes RESPONSE as its outcome: 1 ends as Completed, 2 as Cancelled. The pages
        // already made for the preview go along with the job.
        RESPONSE = AskPrintJob(job, madePages_) == 1 ? 1 : 2;
    }

    void TakeOwn() override { snapshots_.take(period_); }
    void UseCurrentOwn() override {
        snapshots_.useCurrent(period_);
        // Code that reads ChosenPeriod or baseval then sees the same values as the bound names;
        // false keeps the shared register date and number untouched.
        SetSharedPeriod(period_, false);
    }
    void UsePreviousOwn() override {
        snapshots_.usePrevious(period_);
        SetSharedPeriod(period_, false);
    }

private:
    RunTable<OrganizRecord> org_;
    RegisterPeriod period_;
    RecordSnapshots<RegisterPeriod> snapshots_;
};

}  // namespace

void PrintOrg() {
    OrgRun run;
    run.Run();
}

}  // namespace vesk
