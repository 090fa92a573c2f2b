#pragma once
// What both register runs share over their document table, and the orders
// register run itself: the period dialog first, the description with the
// period and filters, the preview's print policy.

#include "data/globals.h"
#include "printing/print_registers.h"
#include "printing/print_treb.h"
#include "printing/print_vesk.h"
#include "printing/register_totals.h"
#include "printing/rus_many.h"
#include "reports/engine/print_report.h"

namespace vesk {

// What both register runs share over their document table.
template <class R>
class RegisterRun : public FormRun<R> {
public:
    RegisterRun(const QString& kind, const storage::Declaration<R>& declaration, QString* path,
                bool requests)
        : FormRun<R>(kind, declaration, path), requests_(requests) {
        own_.period = CopyRegisterPeriod();
    }

protected:
    struct Own {
        RegisterPeriod period;
        Decimal SUMMA_REESTR;
    };

    std::vector<RunEntry> Entries() override {
        const QString dashes(30, u'-');
        std::vector<RunEntry> e{
            {QStringLiteral("@ProcessedFiles"), 1, 0, this->kind_, QString(), {}}};
        for (auto&& x : this->DocumentEntries()) e.push_back(std::move(x));
        for (auto&& x : OrganizationEntries(QStringLiteral("СВОЯ ОРГАНИЗАЦИЯ"),
                                            QStringLiteral("AORG"), this->aorg_))
            e.push_back(std::move(x));
        for (auto&& x : CurrencyEntries(this->val_)) e.push_back(std::move(x));
        for (auto&& x : OrganizationEntries(QStringLiteral("ОРГАНИЗАЦИЯ РЕСПОНДЕНТА"),
                                            QStringLiteral("ORG"), this->org_))
            e.push_back(std::move(x));
        e.push_back({QStringLiteral("@Others"), 1, 0, dashes, QString(), {}});
        e.push_back({QStringLiteral("@Data"), 2, -1, dashes, QString(), {}});
        for (auto&& x : PeriodEntries(&own_.period, true)) e.push_back(std::move(x));
        // Bound with Calc_Total, over the run's own total.
        if (requests_)
            e.push_back({QStringLiteral("Сумма реестра"),
                         5,
                         2,
                         QStringLiteral("SUMMA_REESTR"),
                         QStringLiteral("@n10.2"),
                         {}});
        e.push_back({QStringLiteral("@Functions"), 2, -1, dashes, QString(), {}});
        e.push_back({QStringLiteral("Перевод числа в строку"),
                     5,
                     2,
                     QStringLiteral("RusMany(String)"),
                     QStringLiteral("@s255"),
                     {}});
        if (requests_)
            e.push_back({QStringLiteral("Подсчет итоговых значений для реестра"),
                         5,
                         2,
                         QStringLiteral("Calc_Total(string)"),
                         QStringLiteral("@S20"),
                         {}});
        return e;
    }

    // The amount in words is in the register's currency, whatever currency
    // record the thread read last. A design run opens no tables: there the
    // words are those of the thread's record, as every run's are.
    void BindExtra() override {
        if (this->val_.isOpen())
            bindRusMany(RegisterCurrencyWords());
        else
            bindRusMany();
        if (requests_) bindCalcTotal(own_.period, own_.SUMMA_REESTR);
    }

    // The word forms of the register's currency (blank when it is not in the directory).
    CurrencyWords RegisterCurrencyWords() {
        RunTable<ValutaRecord>& v = this->val_;
        v.table().clear();
        v.rec().ID_VAL = own_.period.baseval;
        PrintRun::Lookup(v, QStringLiteral("BY_ID"));
        const CurrencyWords words = CurrencyWordsOf(v.rec());
        v.table().clear();
        return words;
    }

    // The period comes first; a cancelled dialog prints nothing.
    bool MayPrint() override {
        SetupPrint();
        if (ActionOutcome.get() != Outcome::Completed) return false;
        own_.period = CopyRegisterPeriod();
        return true;
    }

    // Without the preview the print dialog comes first, and nothing is made when it is cancelled.
    void PrintLoaded() override {
        if (!this->PRINTPREVIEWFLAG && !AskBeforePrinting(*this)) return;
        PrintReport(*this);
    }

    void PrintPreviewed() override { this->RESPONSE = AskAfterPreview(*this, this->madePages_); }

    void Computed() override {}
    void TakeOwn() override { snapshots_.take(own_); }
    void UseCurrentOwn() override {
        snapshots_.useCurrent(own_);
        SetSharedPeriod(own_.period, true);
    }
    void UsePreviousOwn() override {
        snapshots_.usePrevious(own_);
        SetSharedPeriod(own_.period, true);
    }

    bool requests_;
    Own own_;
    RecordSnapshots<Own> snapshots_;
};

// "Print:VE:Reestr": the payment orders of a period on a template of kind "F:VE:Reestr".
class VeReestrRun : public RegisterRun<VeskRecord> {
public:
    VeReestrRun();

protected:
    std::vector<RunEntry> DocumentEntries() override;
};

}  // namespace vesk
