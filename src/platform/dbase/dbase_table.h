#pragma once
// Reading dBase IV files, declared like the driver's tables.
//
//   struct PartnerRecord { QString CODE; QString ORGNAME; double TYPE_A = 0; };
//   const auto PARTNER_DECL = storage::Declaration<PartnerRecord>("PARTNER", "PAR")
//       .file([] { return *PartnerFileName; })
//       .dosCodePage()                        // strings in cp866
//       .field("CODE", &PartnerRecord::CODE, 6)
//       .field("ORGNAME", &PartnerRecord::ORGNAME, 180)
//       .field("TYPE_A", &PartnerRecord::TYPE_A);
//   dbase::DbfTable<PartnerRecord> PARTNER{PARTNER_DECL};
//
//   if (PARTNER.open(storage::SharedReadOnly) != 0) show(storage::errorText());
//   PARTNER.setFileOrder();
//   while (PARTNER.next() == 0) import(PARTNER.rec());   // 33 after the last
//   PARTNER.close();
//
// A field's dBase column is its label without prefix. STRING fields (and
// their columns of any type) read as text, cut to the field's width and
// without trailing blanks; REAL and the integer fields read numeric columns
// (blank or missing values read as 0). Strings are converted from cp866 with
// dosCodePage(), else from cp1251. A declared field missing from the file
// makes the open fail with 47. Deleted records are skipped. A number that
// does not fit its field (9999999999 into a LONG, 1000 into DECIMAL(5,2))
// makes the read of that record fail with 90, the file error text naming the
// record, the value and the field; the field is then zero, the other fields
// are read, and the next read goes on with the following record.
// Errors are the driver's (storage/errors.h): 2, 3, 5, 36 (not a dBase
// file), 37, 52, 33, 35, 90.

#include <QString>
#include <memory>

#include "platform/fiber/thread_local.h"
#include "platform/storage/declaration.h"
#include "platform/storage/errors.h"
#include "platform/storage/open_mode.h"
#include "platform/values/value.h"

namespace vesk::dbase {

namespace detail {
class DbfFile;
struct DbfState {
    DbfState();
    ~DbfState();
    DbfState(const DbfState&) = delete;
    DbfState& operator=(const DbfState&) = delete;
    std::unique_ptr<DbfFile> file;
    int nextRecord = 0;     // 0-based record number the next read starts at
    qint64 lastRecord = 0;  // 1-based number of the record last read; 0 before
};
}  // namespace detail

class DbfTableBase {
public:
    explicit DbfTableBase(storage::Layout layout);
    virtual ~DbfTableBase();
    DbfTableBase(const DbfTableBase&) = delete;
    DbfTableBase& operator=(const DbfTableBase&) = delete;

    const storage::Layout& layout() const { return layout_; }
    QString fileName() const;

    // Only reading is offered: modes with write access read all the same.
    int open(int mode = storage::SharedReadOnly);
    int close();
    bool isOpen() const;
    qint64 records();    // records in the file, deleted ones included
    int setFileOrder();  // to the first record
    int stream();        // reading hints only
    int flush();
    int next();              // the next record that is not deleted (33 at the end)
    int get(qint64 number);  // record `number` (1-based), 35 when there is none or it is deleted
    qint64 recordNumber() const;  // 1-based number of the record last read; 0 before

    void clear();
    storage::FieldRef findField(const QString& name) const;
    Value value(storage::FieldRef ref) const;

protected:
    virtual detail::DbfState& state() = 0;
    virtual void* record() = 0;
    virtual void resetRecord() = 0;

private:
    int readRecord(int index);
    storage::Layout layout_;
};

template <class R>
class DbfTable : public DbfTableBase {
public:
    explicit DbfTable(const storage::Declaration<R>& declaration) : DbfTableBase(declaration) {}
    R& rec() { return slot().rec; }
    R* operator->() { return &rec(); }

private:
    struct Slot {
        R rec{};
        detail::DbfState state;
    };
    Slot& slot() { return layout().perThread ? threads_.get() : shared_; }
    detail::DbfState& state() override { return slot().state; }
    void* record() override { return &slot().rec; }
    void resetRecord() override { slot().rec = R{}; }

    ThreadLocal<Slot> threads_;
    Slot shared_;
};

}  // namespace vesk::dbase
