#pragma once
// The data of the printing tests: the program's tables in a fresh folder,
// with organizations, currencies and requests written through tables of
// their own, so that no thread's buffers are touched.

#include <QString>

#include "data/tables.h"
#include "platform/values/decimal.h"
#include "support/data_folder.h"

namespace vesk::test {

class PrintingData {
public:
    PrintingData();
    ~PrintingData();
    QString path() const { return folder_.path(); }

private:
    DataFolder folder_;
};

void addOrganization(quint32 id, const QString& name, qint32 self = 0);
void addCurrency(quint8 id, const QString& name);
void addRequest(quint32 nom, quint32 date, const char* sum, quint8 currency, quint32 counterparty,
                quint32 own);
// Closes the test's own tables (before another station takes a file).
void closeFixtureTables();

}  // namespace vesk::test
