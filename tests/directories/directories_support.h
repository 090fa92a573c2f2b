#pragma once
// Helpers of the directory tests: the program's tables in a temporary data
// folder, stored organizations, currencies and orders, and typing on a list.

#include <QList>
#include <QString>

#include "data/tables.h"
#include "support/data_folder.h"

namespace vesk::test {

// The data files and the settings file of one test in a fresh folder; the
// tables of thread 0 are closed again afterwards.
class DirectoryData {
public:
    DirectoryData();
    ~DirectoryData();

private:
    DataFolder folder_;
};

// Written and read through tables of their own, so that no thread's
// buffers are touched.
void addOrganization(quint32 id, const QString& name, qint32 self = 0, const QString& inn = {},
                     const QString& account = {});
void addOrder(quint32 nom, quint32 organization);
void addRequest(quint32 nom, quint32 organization);
void addCurrency(quint8 id, const QString& name);

// The stored organization; false when there is none with that identifier.
bool storedOrganization(quint32 id, OrganizRecord* out = nullptr);
QList<quint32> storedOrganizationIds();
QList<quint8> storedCurrencyIds();
// The ID_ORG of every order, in number order.
QList<quint32> orderOrganizations();
QList<quint32> requestOrganizations();

// The texts of the first column of a list, top row first.
QStringList listColumn(const QString& list, int column = 0);
// Types one character (any script) into the control, as the keyboard does.
void typeCharacter(const QString& control, QChar c);

}  // namespace vesk::test
