#pragma once
// The form runs: "Print:Vesk" prints payment orders on a template of kind
// "F:Vesk", "Print:Treb" payment requests on one of kind "F:Treb". The list
// sets CurrentRec to the document's number; the template's filter picks it.

#include <QHash>

#include "data/tables.h"
#include "printing/print_run.h"

namespace vesk {

// The text shown when a form is asked for with no current document.
QString NoCurrentDocumentText();

// The description entries of an organization (counterparty "ORG", own "AORG").
std::vector<RunEntry> OrganizationEntries(const QString& caption, const QString& prefix,
                                          RunTableBase& table);
// The description entries of the currency.
std::vector<RunEntry> CurrencyEntries(RunTableBase& table);

// What both form runs share over their document table.
template <class R>
class FormRun : public PrintRun {
public:
    FormRun(const QString& kind, const storage::Declaration<R>& declaration, QString* path);

protected:
    struct Own {
        qint32 CurrentRec = 0;
        QString SUMMA;
        QString SPROP;
    };

    // The document's own part of the description (main file heading and fields).
    virtual std::vector<RunEntry> DocumentEntries() = 0;

    std::vector<RunEntry> Entries() override;
    std::vector<std::pair<RunTableBase*, QString*>> Tables() override;
    bool MayPrint() override;
    void PrintLoaded() override;
    void Join() override;
    void Computed() override;
    QString MainKey() override { return QStringLiteral("BY_NOM"); }
    void TakeOwn() override { ownSnapshots_.take(own_); }
    void UseCurrentOwn() override { ownSnapshots_.useCurrent(own_); }
    void UsePreviousOwn() override { ownSnapshots_.usePrevious(own_); }
    void BindExtra() override;
    // The document to print stays the same for the whole print.
    QStringList StableNames() override { return {QStringLiteral("CurrentRec")}; }
    // The document prints through the engine (its dialog first when the run has one).
    virtual void PrintDocument();

    // The records a join read, by identifier, as they were read: each
    // organization and currency is read once a print (at most so many are
    // kept; then they are read again).
    template <class J, class Id>
    struct LastJoined {
        static constexpr qsizetype kMostKept = 4096;
        QHash<Id, J> read;
    };
    template <class J, class Id>
    static void JoinBy(RunTable<J>& t, LastJoined<J, Id>& last, Id J::*field, Id id);

    RunTable<R> doc_;
    RunTable<OrganizRecord> aorg_;
    RunTable<OrganizRecord> org_;
    RunTable<ValutaRecord> val_;
    LastJoined<OrganizRecord, quint32> aorgJoined_, orgJoined_;
    LastJoined<ValutaRecord, quint8> valJoined_;
    QString* docPath_;
    Own own_;
    RecordSnapshots<Own> ownSnapshots_;
};

// "Print:Vesk": payment orders on a template of kind "F:Vesk".
class VeskRun : public FormRun<VeskRecord> {
public:
    VeskRun();

protected:
    std::vector<RunEntry> DocumentEntries() override;
    // The preview's print dialog chose the pages and copies: they go to the printer as listed.
    void PrintPreviewed() override;
};

// The procedure "Print:Vesk".
void PrintVesk();

}  // namespace vesk
