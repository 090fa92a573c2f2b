// Changing and deleting stored records from forms: the organization
// restriction and cascade, the transaction, and changes by another station.

#include "data/integrity.h"

#include <gtest/gtest.h>

#include <functional>

#include "data/file_making.h"
#include "data/globals.h"
#include "data/table_use.h"
#include "data/tables.h"
#include "data_test_support.h"
#include "platform/storage/errors.h"
#include "platform/storage/transaction.h"
#include "platform/ui/dialogs.h"
#include "support/answers.h"

namespace vesk {
namespace {

using test::Answers;
using test::DataFiles;

// Clearing first keeps fields of the record handled before out of the new one. The added record
// stays in the buffer, as the other add helpers leave theirs.
void addOrganization(quint32 id, const QString& name) {
    ORGANIZ.clear();
    ORGANIZ->ID_ORG = id;
    ORGANIZ->NAME = name;
    ASSERT_EQ(ORGANIZ.add(), 0);
}

void addOrder(quint32 nom, quint32 organization) {
    VESK_PORUCH.clear();
    VESK_PORUCH->NOM = nom;
    VESK_PORUCH->ID_ORG = organization;
    VESK_PORUCH->ID_VAL = 1;
    ASSERT_EQ(VESK_PORUCH.add(), 0);
}

void addRequest(quint32 nom, quint32 organization) {
    VESK_TREB.clear();
    VESK_TREB->NOM = nom;
    VESK_TREB->ID_ORG = organization;
    ASSERT_EQ(VESK_TREB.add(), 0);
}

// Besides telling whether the organization exists, this loads it into the table's buffer, and that
// is the record IntegrityUpdate() and IntegrityDelete() then work on.
bool readOrganization(quint32 id) {
    ORGANIZ.clear();
    ORGANIZ->ID_ORG = id;
    return ORGANIZ.get(ORGANIZ.key("ORG:BY_ID")) == 0;
}

// The organization identifiers the documents carry, in number order.
template <class R>
QList<quint32> organizationsOf(storage::Table<R>& documents) {
    // Reading through the table replaces what its buffer holds, so a test that checks the buffer
    // has to do so before calling this.
    QList<quint32> ids;
    documents.setKey(documents.key(0));
    while (documents.next() == 0) ids << documents->ID_ORG;
    return ids;
}

class Integrity : public ::testing::Test {
protected:
    // Each of the four tables is in use once for the whole test. TearDown() accepts a count of 1
    // at most, so an integrity function that takes a table and does not give it back is noticed on
    // whichever path it left.
    void SetUp() override {
        UseTable(ORGANIZ);
        UseTable(VESK_PORUCH);
        UseTable(VESK_TREB);
        UseTable(VALUTA);
    }
    void TearDown() override {
        for (storage::TableBase* t : test::programTables())
            EXPECT_LE(TableUseCount(*t), 1) << t->label().toStdString();
    }
    DataFiles data;
    Answers answers;
};

// One row of the table below: how many orders and requests refer to organization 5, and what
// IntegrityDelete() should return for it.
struct RestrictionCase {
    int orders;
    int requests;
    qint32 result;
    QString namedTable;  // in message 13; empty when nothing is shown
};

class OrganizationRestriction : public Integrity,
                                public ::testing::WithParamInterface<RestrictionCase> {};

TEST_P(OrganizationRestriction, RefusesToDeleteAnOrganizationInUse) {
    const RestrictionCase& c = GetParam();
    addOrganization(4, "Соседняя");
    addOrganization(5, "ООО Ромашка");
    addOrganization(6, "Следующая");
    // The neighbours 4 and 6 have orders of their own. A search that does not stop exactly at 5
    // would find them and refuse the deletion in the case without references.
    addOrder(1, 4);
    addOrder(2, 6);
    for (int i = 0; i < c.orders; ++i) addOrder(10 + i, 5);
    for (int i = 0; i < c.requests; ++i) addRequest(10 + i, 5);
    if (!c.namedTable.isEmpty()) answers.push(Button::OK);

    ASSERT_TRUE(readOrganization(5));
    EXPECT_EQ(IntegrityDelete(ORGANIZ), c.result);
    // Result 0 means deleted, so the record must be gone; any other result means that it must
    // still be there.
    EXPECT_EQ(readOrganization(5), c.result != 0);
    if (!c.namedTable.isEmpty()) {
        EXPECT_EQ(answers.lastShown().number, 13);
        EXPECT_EQ(answers.lastShown().text,
                  "На эту запись ссылаются записи файла " + c.namedTable +
                      ". Невозможно удалить запись пока существуют эти ссылки.");
    } else {
        EXPECT_TRUE(answers.shown().isEmpty());
    }
    // The check of the documents must leave their use counts where SetUp() put them.
    EXPECT_EQ(TableUseCount(VESK_PORUCH), 1);
    EXPECT_EQ(TableUseCount(VESK_TREB), 1);
}

// The last row has both kinds of documents: with 2 orders and 3 requests, the message names the
// orders' table.
INSTANTIATE_TEST_SUITE_P(Documents, OrganizationRestriction,
                         ::testing::Values(RestrictionCase{0, 0, 0, {}},
                                           RestrictionCase{1, 0, 1, "VESK_PORUCH"},
                                           RestrictionCase{0, 1, 1, "VESK_TREB"},
                                           RestrictionCase{2, 3, 1, "VESK_PORUCH"}));

TEST_F(Integrity, ANewIdentifierIsCarriedIntoEveryDocument) {
    addOrganization(5, "ООО Ромашка");
    addOrganization(7, "Другая");
    for (quint32 n : {1, 2, 3}) addOrder(n, 5);
    addOrder(4, 7);
    for (quint32 n : {1, 2}) addRequest(n, 5);
    addRequest(3, 7);

    // A document form on this thread holds an order of its own.
    VESK_PORUCH.clear();
    VESK_PORUCH->NOM = 4;
    ASSERT_EQ(VESK_PORUCH.get(VESK_PORUCH.key("VES:BY_NOM")), 0);
    VESK_TREB.clear();
    VESK_TREB->PRIM = "набирается";

    ASSERT_TRUE(readOrganization(5));
    // Has to come between reading the record and changing its identifier: it keeps the 5 by which
    // the cascade finds the documents once the buffer says 9.
    SaveOrgIdBeforeEdit();
    ORGANIZ->ID_ORG = 9;
    EXPECT_EQ(IntegrityUpdate(ORGANIZ, true), 0);
    EXPECT_TRUE(answers.shown().isEmpty());

    // The buffers are checked first, because organizationsOf() below overwrites them.
    EXPECT_EQ(VESK_PORUCH->NOM, 4u) << "the caller's order stays in its buffer";
    EXPECT_EQ(VESK_TREB->PRIM, "набирается");
    // Orders 1 to 3 go from 5 to 9, while order 4 belongs to organization 7 and keeps it.
    EXPECT_EQ(organizationsOf(VESK_PORUCH), (QList<quint32>{9, 9, 9, 7}));
    EXPECT_EQ(organizationsOf(VESK_TREB), (QList<quint32>{9, 9, 7}));
    EXPECT_TRUE(readOrganization(9));
    EXPECT_FALSE(readOrganization(5));
}

TEST_F(Integrity, ACascadeThatFailsChangesNothing) {
    addOrganization(5, "ООО Ромашка");
    for (quint32 n : {1, 2, 3}) addOrder(n, 5);
    for (quint32 n : {1, 2}) addRequest(n, 5);
    // The second request cannot be rewritten.
    const QString file = data.file("TREB.TPS");
    // The trigger lets request 1 through and refuses request 2, so the cascade breaks off part of
    // the way and there is earlier work to take back.
    ASSERT_TRUE(test::execSql(
        file, "CREATE TRIGGER refuse BEFORE UPDATE ON \"" + test::recordTableOf(file) +
                  "\" WHEN NEW.\"NOM\" = 2 BEGIN SELECT RAISE(ABORT, 'refused'); END"));

    ASSERT_TRUE(readOrganization(5));
    SaveOrgIdBeforeEdit();
    ORGANIZ->ID_ORG = 9;
    answers.push(Button::OK);
    EXPECT_EQ(IntegrityUpdate(ORGANIZ, true), 1);
    EXPECT_EQ(answers.lastShown().number, 15);
    // The message names the table that refused the write, not the one the update was called for.
    EXPECT_TRUE(answers.lastShown().text.endsWith("Возможная причина - VESK_TREB."))
        << answers.lastShown().text.toStdString();

    EXPECT_EQ(organizationsOf(VESK_PORUCH), (QList<quint32>{5, 5, 5}));
    EXPECT_EQ(organizationsOf(VESK_TREB), (QList<quint32>{5, 5}));
    EXPECT_TRUE(readOrganization(5));
    EXPECT_FALSE(readOrganization(9));
}

// Every way out of a transaction that does not commit leaves every file
// of it as it was, however far the work had gone.
TEST_F(Integrity, AnAbandonedTransactionLeavesEveryFileAsItWas) {
    // Plants a trigger that makes SQLite refuse one kind of write to a file. Without a condition
    // in when it refuses that write for each record.
    const auto refuse = [&](const char* file, const char* event, const char* when = "") {
        const QString path = data.file(file);
        ASSERT_TRUE(test::execSql(path, QStringLiteral("CREATE TRIGGER refuse BEFORE ") + event +
                                            " ON \"" + test::recordTableOf(path) + "\" " + when +
                                            " BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    };
    // Each case plants its fault with inject, reads and edits a record in run, and names the
    // message expected: 15 for a failed update, 17 for a failed deletion.
    const struct {
        const char* what;
        std::function<void()> inject;
        std::function<qint32()> run;
        int message;
    } cases[] = {
        {"a currency that cannot be written", [&] { refuse("VALUTA.TPS", "UPDATE"); },
         [] {
             VALUTA.clear();
             VALUTA->ID_VAL = 2;
             VALUTA.get(VALUTA.key("VAL:BY_ID"));
             VALUTA->NAME_VAL = "Доллар";
             return IntegrityUpdate(VALUTA, true);
         },
         15},
        {"a cascade that fails at the last request",
         [&] { refuse("TREB.TPS", "UPDATE", "WHEN NEW.\"NOM\" = 2"); },
         [] {
             readOrganization(5);
             SaveOrgIdBeforeEdit();
             ORGANIZ->ID_ORG = 9;
             return IntegrityUpdate(ORGANIZ, true);
         },
         15},
        {"an order that cannot be deleted", [&] { refuse("VESK.TPS", "DELETE"); },
         [] {
             VESK_PORUCH.clear();
             VESK_PORUCH->NOM = 2;
             VESK_PORUCH.get(VESK_PORUCH.key("VES:BY_NOM"));
             return IntegrityDelete(VESK_PORUCH);
         },
         17},
        {"an organization that cannot be deleted", [&] { refuse("ORGAN.TPS", "DELETE"); },
         [] {
             // Organization 6 has no documents, so the restriction lets it pass and the failure
             // comes from the deletion itself.
             readOrganization(6);
             return IntegrityDelete(ORGANIZ);
         },
         17},
    };
    const QStringList files{"ORGAN.TPS", "VESK.TPS", "TREB.TPS", "VALUTA.TPS"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        addOrganization(5, "ООО Ромашка");
        addOrganization(6, "ЗАО Лютик");
        for (quint32 n : {1, 2, 3}) addOrder(n, 5);
        for (quint32 n : {1, 2}) addRequest(n, 5);
        VALUTA.clear();
        VALUTA->ID_VAL = 2;
        VALUTA->NAME_VAL = "Доллар США";
        ASSERT_EQ(VALUTA.add(), 0);
        c.inject();
        // The bytes are taken after the trigger is planted, so the trigger is part of the expected
        // content and any difference comes from the transaction.
        QList<QByteArray> before;
        for (const QString& f : files) before << test::fileBytes(data.file(f));

        answers.push(Button::OK);
        EXPECT_EQ(c.run(), 1);
        EXPECT_EQ(answers.lastShown().number, c.message);
        // A transaction left open here would carry over into the next case.
        EXPECT_FALSE(storage::transactionActive());
        for (int i = 0; i < files.size(); ++i)
            EXPECT_EQ(test::fileBytes(data.file(files[i])), before[i]) << files[i].toStdString();

        // The next case starts from empty files.
        for (const QString& f : files) test::execSql(data.file(f), "DROP TRIGGER IF EXISTS refuse");
        // The triggers are dropped before this, since one that refuses deletions could also stand
        // in the way of emptying its table. The casts give the braced list a single element type,
        // which the loop needs.
        for (storage::TableBase* t : {static_cast<storage::TableBase*>(&ORGANIZ),
                                      static_cast<storage::TableBase*>(&VESK_PORUCH),
                                      static_cast<storage::TableBase*>(&VESK_TREB),
                                      static_cast<storage::TableBase*>(&VALUTA)})
            ASSERT_EQ(t->empty(), 0);
    }
}

TEST_F(Integrity, AnUnchangedIdentifierTouchesNoDocument) {
    addOrganization(5, "ООО Ромашка");
    addOrder(1, 5);
    // Any rewrite of an order would now fail.
    const QString file = data.file("VESK.TPS");
    ASSERT_TRUE(test::execSql(file, "CREATE TRIGGER refuse BEFORE UPDATE ON \"" +
                                        test::recordTableOf(file) +
                                        "\" BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    ASSERT_TRUE(readOrganization(5));
    SaveOrgIdBeforeEdit();
    ORGANIZ->NAME = "ООО Ромашка и К";
    // Just the name differs, and the identifier equals the saved one. Success shows that no order
    // was written, since the trigger would have refused it.
    EXPECT_EQ(IntegrityUpdate(ORGANIZ, true), 0);
    ASSERT_TRUE(readOrganization(5));
    EXPECT_EQ(ORGANIZ->NAME, "ООО Ромашка и К");
}

TEST_F(Integrity, ACurrencyIsDeletedAlthoughDocumentsReferToIt) {
    VALUTA.clear();
    VALUTA->ID_VAL = 3;
    VALUTA->NAME_VAL = "Евро";
    ASSERT_EQ(VALUTA.add(), 0);
    addOrder(1, 0);
    // addOrder() gives the order currency 1 and leaves it in the buffer, so it can be pointed at
    // currency 3 and written back without another read.
    VESK_PORUCH->ID_VAL = 3;
    ASSERT_EQ(VESK_PORUCH.put(), 0);

    VALUTA.clear();
    VALUTA->ID_VAL = 3;
    ASSERT_EQ(VALUTA.get(VALUTA.key("VAL:BY_ID")), 0);
    // Unlike an organization, a currency is not held back by the documents that carry it.
    EXPECT_EQ(IntegrityDelete(VALUTA), 0);
    EXPECT_EQ(VALUTA.records(), 0);
}

TEST_F(Integrity, ADuplicateNameIsNotWritten) {
    addOrganization(1, "ООО Ромашка");
    addOrganization(2, "ЗАО Лютик");
    ASSERT_TRUE(readOrganization(2));
    SaveOrgIdBeforeEdit();
    // The name differs from organization 1's in letter case alone, and the key still counts it as
    // a duplicate.
    ORGANIZ->NAME = "ооо ромашка";
    answers.push(Button::OK);
    EXPECT_EQ(IntegrityUpdate(ORGANIZ, true), 1);
    EXPECT_EQ(answers.lastShown().text,
              "Ошибка - [Creates Duplicate Key (40)] при попытке обновить запись файла. Возможная "
              "причина - "
              "ORGANIZ.");
    // The refused name is still in the buffer, so the record is read again to see what is stored.
    ASSERT_TRUE(readOrganization(2));
    EXPECT_EQ(ORGANIZ->NAME, "ЗАО Лютик");
}

TEST_F(Integrity, DeletesTheRecordThatWasRead) {
    for (quint32 n : {1, 2, 3}) addOrder(n, 0);
    VESK_PORUCH.clear();
    VESK_PORUCH->NOM = 2;
    ASSERT_EQ(VESK_PORUCH.get(VESK_PORUCH.key("VES:BY_NOM")), 0);
    EXPECT_EQ(IntegrityDelete(VESK_PORUCH), 0);
    QList<quint32> left;
    VESK_PORUCH.setKey(VESK_PORUCH.key("VES:BY_NOM"));
    while (VESK_PORUCH.next() == 0) left << VESK_PORUCH->NOM;
    EXPECT_EQ(left, (QList<quint32>{1, 3}));
}

// --- Another station ---------------------------------------------------------------

TEST_F(Integrity, AChangeByAnotherStationIsShownNotOverwritten) {
    addOrganization(5, "ООО Ромашка");
    addOrder(1, 5);
    ASSERT_TRUE(readOrganization(5));
    // The station's change has to fall between this read and the update below; otherwise the
    // update would find the record just as it was read.
    SaveOrgIdBeforeEdit();

    ASSERT_EQ(
        test::runStation(data.path(), "rename-organization", {"5", "ООО Ромашка (филиал)"}).result,
        0);

    ORGANIZ->ID_ORG = 9;
    ORGANIZ->INN = "7701000001";
    answers.push(Button::OK);
    // Result 2 stands for a record changed elsewhere, as against 1 for a failure. The edits are
    // dropped with it: the buffer is loaded again, so the identifier is back at 5 and the order
    // still carries 5.
    EXPECT_EQ(IntegrityUpdate(ORGANIZ, true), 2);
    EXPECT_EQ(answers.lastShown().number, 38);
    EXPECT_EQ(ORGANIZ->NAME, "ООО Ромашка (филиал)")
        << "the buffer holds the other station's version";
    EXPECT_EQ(ORGANIZ->ID_ORG, 5u);
    EXPECT_EQ(organizationsOf(VESK_PORUCH), (QList<quint32>{5}));

    // Saved again on top of the version now shown, the change goes through.
    ORGANIZ->ID_ORG = 9;
    // SaveOrgIdBeforeEdit() is not needed again, because the identifier kept from before is 5, the
    // same as in the version loaded again. The cascade therefore still goes from 5 to 9.
    EXPECT_EQ(IntegrityUpdate(ORGANIZ, true), 0);
    ASSERT_TRUE(readOrganization(9));
    EXPECT_EQ(ORGANIZ->NAME, "ООО Ромашка (филиал)");
    EXPECT_EQ(organizationsOf(VESK_PORUCH), (QList<quint32>{9}));
}

TEST_F(Integrity, NotFromAFormTheChangeIsReportedAsAnUpdateError) {
    VALUTA.clear();
    VALUTA->ID_VAL = 2;
    VALUTA->NAME_VAL = "Доллар США";
    ASSERT_EQ(VALUTA.add(), 0);
    // The buffer still holds the currency as it was added here, so the station's new name makes it
    // out of date without a read in between.
    ASSERT_EQ(test::runStation(data.path(), "change-currency", {"2", "Доллар"}).result, 0);

    VALUTA->NAME_VAL = "Доллар США (USD)";
    answers.push(Button::OK);
    // With false as the second argument the result is 2 and the buffer is loaded again, as for a
    // form, but the message is 15 instead of 38.
    EXPECT_EQ(IntegrityUpdate(VALUTA, false), 2);
    EXPECT_EQ(answers.lastShown().number, 15);
    EXPECT_EQ(answers.lastShown().text, "Запись была изменена на другой станции.");
    EXPECT_EQ(VALUTA->NAME_VAL, "Доллар");
}

TEST_F(Integrity, GivesUpWhenAnotherStationHoldsTheFileTooLong) {
    VALUTA.clear();
    VALUTA->ID_VAL = 2;
    VALUTA->NAME_VAL = "Доллар США";
    ASSERT_EQ(VALUTA.add(), 0);
    test::Station station(data.path());
    ASSERT_EQ(station.run("hold-currencies"), 0);
    setLockWaitSeconds(0);  // the other station keeps the lock until told: no wait here

    VALUTA->NAME_VAL = "Доллар";
    answers.push(Button::Retry);  // the function does not retry, whatever is pressed
    EXPECT_EQ(IntegrityUpdate(VALUTA, true), 1);
    // Set back before the checks, so that a failing one does not leave later tests without a wait.
    setLockWaitSeconds(5);
    const Question& q = answers.lastShown();
    EXPECT_EQ(q.number, 34);
    EXPECT_EQ(q.caption, "VALUTA");
    EXPECT_EQ(q.text,
              "Ошибка - [File Is Already Locked (32)] при попытке начать транзакцию для выполнения "
              "операции [Update]. Транзакция отменена.");
    // The station lets go of its lock before the table is read again.
    EXPECT_EQ(station.run("release-currencies"), 0);
    VALUTA.clear();
    VALUTA->ID_VAL = 2;
    ASSERT_EQ(VALUTA.get(VALUTA.key("VAL:BY_ID")), 0);
    EXPECT_EQ(VALUTA->NAME_VAL, "Доллар США");
    VALUTA->ID_VAL = 9;
    EXPECT_EQ(VALUTA.get(VALUTA.key("VAL:BY_ID")), storage::RecordNotFound)
        << "what the other station held is rolled back";
}

TEST_F(Integrity, ARecordChangedElsewhereIsNotDeleted) {
    for (quint32 n : {1, 2}) addOrder(n, 0);
    VESK_PORUCH.clear();
    VESK_PORUCH->NOM = 1;
    ASSERT_EQ(VESK_PORUCH.get(VESK_PORUCH.key("VES:BY_NOM")), 0);
    // Meanwhile the other station gives order 1 the number 7: the record read
    // here has changed, so it is not deleted unseen.
    ASSERT_EQ(test::runStation(data.path(), "renumber-order", {"1", "7"}).result, 0);

    answers.push(Button::OK);
    // A deletion reports the change as an ordinary failure, with result 1 and the error code in
    // message 17, where an update returns 2.
    EXPECT_EQ(IntegrityDelete(VESK_PORUCH), 1);
    EXPECT_EQ(answers.lastShown().number, 17);
    EXPECT_TRUE(answers.lastShown().text.contains("(89)"))
        << answers.lastShown().text.toStdString();
    // Both orders are still there, the renumbered one included.
    EXPECT_EQ(VESK_PORUCH.records(), 2);
}

}  // namespace
}  // namespace vesk
