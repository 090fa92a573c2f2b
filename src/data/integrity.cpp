#include "data/integrity.h"

#include <QString>

#include "data/file_making.h"
#include "data/standard_message.h"
#include "data/table_use.h"
#include "data/tables.h"
#include "platform/storage/errors.h"
#include "platform/storage/transaction.h"

namespace vesk {

using namespace storage;

ThreadLocal<quint32> OrgIdBeforeEdit;

void SaveOrgIdBeforeEdit() {
    OrgIdBeforeEdit.get() = ORGANIZ->ID_ORG;
}

namespace {

// The documents that refer to an organization are read and rewritten through
// views of their own, so a document form open on this thread keeps its record.
Table<VeskRecord> ordersByOrganization{veskDeclaration()};
Table<TrebRecord> requestsByOrganization{trebDeclaration()};

// Holds a use of a table for the length of a block.
class TableUse {
public:
    explicit TableUse(TableBase& table) : table_(table) { UseTable(table_); }
    ~TableUse() { ReleaseTable(table_); }
    TableUse(const TableUse&) = delete;
    TableUse& operator=(const TableUse&) = delete;

private:
    TableBase& table_;
};

// Keeps a private view open for the length of a block.
class ViewOpen {
public:
    explicit ViewOpen(TableBase& view) : view_(view) {
        if (!view_.isOpen()) {
            OpenTable(view_);
            opened_ = true;
        }
    }
    ~ViewOpen() {
        if (opened_) view_.close();
    }
    ViewOpen(const ViewOpen&) = delete;
    ViewOpen& operator=(const ViewOpen&) = delete;

private:
    TableBase& view_;
    bool opened_ = false;
};

bool isOrganizations(const TableBase& t) {
    return &t == &ORGANIZ;
}

// The key a record is found by again: the table's primary key, else its
// first unique one.
Key findingKey(const TableBase& t) {
    for (int i = 0; i < t.keyCount(); ++i)
        if (t.key(i).decl().primary()) return t.key(i);
    for (int i = 0; i < t.keyCount(); ++i)
        if (t.key(i).decl().unique()) return t.key(i);
    return t.key(0);
}

bool startTransaction(Transaction& transaction, const std::vector<TableBase*>& tables,
                      const QString& operation, const QString& label) {
    if (transaction.begin(lockWaitSeconds(), tables) == NoError) return true;
    AbortTransaction(transaction);
    StandardMessage(34, operation, label);
    return false;
}

// The write failed: tell the user; after a change by another station show
// its version of the record and watch it from now on.
qint32 writeFailed(Transaction& transaction, TableBase& table, const QString& position,
                   bool fromForm) {
    const bool changedElsewhere = errorCode() == RecordChanged;
    AbortTransaction(transaction);
    if (!changedElsewhere) {
        StandardMessage(15, table.label());
        return 1;
    }
    if (fromForm)
        StandardMessage(38);
    else
        StandardMessage(15, QStringLiteral("Запись изменена/удалена с другой станции"));
    table.watch();
    table.reget(position);
    return 2;
}

// Rolls back, then shows the message: 1.
qint32 failed(Transaction& transaction, int message, const QString& label) {
    AbortTransaction(transaction);
    StandardMessage(message, label);
    return 1;
}

qint32 commitOrReport(Transaction& transaction, int message, const QString& label) {
    if (transaction.commit() == NoError) return 0;
    return failed(transaction, message, label);
}

// VES:BY_ORGAN or TRB:BY_ORGAN.
Key organizationKey(const TableBase& documents) {
    return documents.key(documents.prefix() + QStringLiteral(":BY_ORGAN"));
}

// Puts the organization's new identifier into every document that carried
// the old one. False when a document could not be read or rewritten (the
// transaction is then rolled back and the user told).
template <class R>
bool carryIdentifier(Transaction& transaction, Table<R>& documents, const QString& label,
                     quint32 from, quint32 to) {
    const Key byOrganization = organizationKey(documents);
    documents.clear();
    documents->ID_ORG = from;
    documents.setAtValue(byOrganization);
    for (;;) {
        const int read = documents.next();
        if (read == RecordNotAvailable) return true;
        if (read != NoError) {
            failed(transaction, 35, label);
            return false;
        }
        if (documents->ID_ORG != from) return true;
        documents->ID_ORG = to;
        if (documents.put() != NoError) {
            failed(transaction, 15, label);
            return false;
        }
    }
}

// Whether a document refers to the organization; -1 when the check failed
// (the transaction is then rolled back and the user told).
template <class R>
int refersTo(Transaction& transaction, Table<R>& documents, const QString& label,
             quint32 organization) {
    documents.clear();
    documents->ID_ORG = organization;
    documents.setAtValue(organizationKey(documents));
    const int read = documents.next();
    if (read == RecordNotAvailable) return 0;
    if (read != NoError) {
        failed(transaction, 35, label);
        return -1;
    }
    if (documents->ID_ORG != organization) return 0;
    failed(transaction, 13, label);
    return 1;
}

qint32 updateOrganization(bool fromForm) {
    TableUse orders(VESK_PORUCH), requests(VESK_TREB);
    ViewOpen orderView(ordersByOrganization), requestView(requestsByOrganization);
    Transaction transaction;
    if (!startTransaction(transaction, {&ORGANIZ, &VESK_PORUCH, &VESK_TREB},
                          QStringLiteral("Update"), ORGANIZ.label()))
        return 1;
    const QString position = ORGANIZ.position(findingKey(ORGANIZ));
    if (ORGANIZ.put() != NoError) return writeFailed(transaction, ORGANIZ, position, fromForm);

    const quint32 before = OrgIdBeforeEdit.get();
    const quint32 now = ORGANIZ->ID_ORG;
    if (now != before) {
        if (!carryIdentifier(transaction, ordersByOrganization, VESK_PORUCH.label(), before, now))
            return 1;
        if (!carryIdentifier(transaction, requestsByOrganization, VESK_TREB.label(), before, now))
            return 1;
    }
    return commitOrReport(transaction, 15, ORGANIZ.label());
}

qint32 deleteOrganization() {
    const QString position = ORGANIZ.position(ORGANIZ.key(QStringLiteral("ORG:BY_ID")));
    TableUse orders(VESK_PORUCH), requests(VESK_TREB);
    ViewOpen orderView(ordersByOrganization), requestView(requestsByOrganization);
    Transaction transaction;
    if (!startTransaction(transaction, {&ORGANIZ, &VESK_PORUCH, &VESK_TREB},
                          QStringLiteral("Delete"), ORGANIZ.label()))
        return 1;
    if (ORGANIZ.reget(position) != NoError) return failed(transaction, 17, ORGANIZ.label());
    const quint32 id = ORGANIZ->ID_ORG;
    if (refersTo(transaction, ordersByOrganization, VESK_PORUCH.label(), id) != 0) return 1;
    if (refersTo(transaction, requestsByOrganization, VESK_TREB.label(), id) != 0) return 1;
    if (ORGANIZ.erase() != NoError) return failed(transaction, 17, ORGANIZ.label());
    return commitOrReport(transaction, 17, ORGANIZ.label());
}

}  // namespace

qint32 IntegrityUpdate(TableBase& table, bool fromForm) {
    if (isOrganizations(table)) return updateOrganization(fromForm);
    Transaction transaction;
    if (!startTransaction(transaction, {&table}, QStringLiteral("Update"), table.label())) return 1;
    const QString position = table.position(findingKey(table));
    if (table.put() != NoError) return writeFailed(transaction, table, position, fromForm);
    return commitOrReport(transaction, 15, table.label());
}

qint32 IntegrityDelete(TableBase& table) {
    if (isOrganizations(table)) return deleteOrganization();
    const QString position = table.position(findingKey(table));
    Transaction transaction;
    if (!startTransaction(transaction, {&table}, QStringLiteral("Delete"), table.label())) return 1;
    if (table.reget(position) != NoError || table.erase() != NoError)
        return failed(transaction, 17, table.label());
    return commitOrReport(transaction, 17, table.label());
}

}  // namespace vesk
