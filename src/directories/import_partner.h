#pragma once
// "Import:Partner": the partners of the outside accounting package's
// partner file (dBase IV) become new counterparties in ORGANIZ.
//
// One run is one transaction: either every partner that could be added is
// committed, or (the file cannot be read to its end, the commit fails)
// nothing is, and the user is told why. A partner that cannot be added
// (above all one whose name is already stored) is logged and the others go
// on; its identifier stays free.

#include <QString>
#include <QStringList>
#include <functional>

namespace vesk {

struct OrganizRecord;
struct PartnerRecord;

// The window, on a thread of its own; registered as "Import:Partner".
void ImportPartner();

// The partner's account field holds the settlement account and the
// correspondent account, with blanks between them.
struct PartnerAccounts {
    QString settlement;     // ORG:R_C
    QString correspondent;  // ORG:K_C
};
PartnerAccounts splitPartnerAccounts(const QString& accounts);

// The organization a partner becomes (the record is cleared first).
void partnerToOrganization(const PartnerRecord& partner, quint32 id, OrganizRecord& org);

// One import without a window. ORGANIZ must be open on this thread.
class PartnerImport {
public:
    enum class Result {
        Imported,    // every partner read was added or logged; committed
        NotOpened,   // the partner file could not be opened: nothing written
        NotStarted,  // the transaction or the first identifier failed: nothing written
        Failed,      // reading or the commit failed: rolled back, nothing written
    };

    // Called with 0 before the first record and after every record read,
    // with the number of records in the file.
    std::function<void(qint64 read, qint64 total)> progress;
    // Lines of the log, 80 characters at most; a run appends to it.
    QStringList log;

    // Imports the partner file `fileName`; failures are shown as messages.
    Result run(const QString& fileName);
    // Partners added by the last run.
    qint64 added() const { return added_; }

private:
    void logLine(const QString& line);
    void logFailure(const QString& name, const QString& reason);
    qint64 added_ = 0;
};

// Log and message texts of the import.
inline const QString kImportDone = QStringLiteral("Импорт завершен.");
inline const QString kImportCannotStart =
    QStringLiteral("Не могу начать работу со справочником : ");

}  // namespace vesk
