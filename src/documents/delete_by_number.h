#pragma once
// "SERVIS:DEL_VE_N" and "SERVIS:DEL_TR_N": deletion of payment orders and
// of payment requests whose numbers lie in a range the user enters.
//
// The deletion runs in one transaction: either every document of the range
// is deleted, or (the transaction could not start, a read or a delete
// failed) nothing is, and the user is told why.

#include <QString>
#include <functional>

#include "platform/storage/table.h"

namespace vesk {

void ServisDelVeN();
void ServisDelTrN();

// The deletion itself, without a window: every record of `table` whose
// number field (the single field of `numberKey`) lies in start..end.
struct RangeDeletion {
    enum Result {
        Deleted,     // every document of the range (maybe none) is deleted
        NotStarted,  // the transaction could not start (the user gave up)
        Failed,      // a read or a delete failed: nothing is deleted
    };
    storage::TableBase* table = nullptr;
    QString numberKey;  // "VES:BY_NOM"
    qint64 start = 0;
    qint64 end = 0;
    // After each delete: the count of documents deleted so far.
    std::function<void(int deleted)> progress;

    // The table must be open on this thread. Failures are shown as standard
    // messages (34 for the transaction, 35 for a read, 17 for a delete, 102
    // for the commit).
    Result run(int* deleted = nullptr) const;
};

}  // namespace vesk
