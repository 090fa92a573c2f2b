/*
 * Fills the program's tables for the printing tests through three tables of file scope that the
 * row writers share. Constructing the fixture object closes them, points the program at a fresh
 * folder and names a layout file there; the add functions then each write one row. Destruction
 * closes the tables again and resets the program state.
 */
#include "printing_fixture.h"

#include <gtest/gtest.h>

#include "data/globals.h"
#include "support/program_state.h"
#include "support/table_ready.h"

namespace vesk::test {

namespace {

storage::Table<OrganizRecord> organizations{organizDeclaration()};
storage::Table<TrebRecord> requests{trebDeclaration()};
storage::Table<ValutaRecord> currencies{valutaDeclaration()};

}  // namespace

void closeFixtureTables() {
    for (storage::TableBase* t : {static_cast<storage::TableBase*>(&organizations),
                                  static_cast<storage::TableBase*>(&requests),
                                  static_cast<storage::TableBase*>(&currencies)})
        t->close();
}

PrintingData::PrintingData() {
    closeFixtureTables();
    resetProgramState(folder_.path());
    LayoutIniPath = folder_.file(QStringLiteral("layout.ini"));
}

PrintingData::~PrintingData() {
    // The tables outlive this object, so they are closed here, while the folder still exists:
    // folder_ is destroyed only after this body has run.
    closeFixtureTables();
    resetProgramState();
    LayoutIniPath.clear();
}

void addOrganization(quint32 id, const QString& name, qint32 self) {
    ready(organizations);
    organizations.clear();
    organizations->ID_ORG = id;
    organizations->NAME = name;
    organizations->SELF = self;
    // A fatal assertion leaves only this helper. The test is marked failed, but the calling code
    // goes on.
    ASSERT_EQ(organizations.add(), 0) << name.toStdString();
}

void addCurrency(quint8 id, const QString& name) {
    ready(currencies);
    currencies.clear();
    currencies->ID_VAL = id;
    currencies->NAME_VAL = name;
    ASSERT_EQ(currencies.add(), 0) << name.toStdString();
}

void addRequest(quint32 nom, quint32 date, const char* sum, quint8 currency, quint32 counterparty,
                quint32 own) {
    ready(requests);
    requests.clear();
    requests->NOM = nom;
    requests->DATA = date;
    requests->SUMMA1 = *Decimal::parse(QString::fromLatin1(sum));
    requests->ID_VAL = currency;
    requests->ID_ORG = counterparty;
    requests->ID_SELF = own;
    ASSERT_EQ(requests.add(), 0) << nom;
}

}  // namespace vesk::test
