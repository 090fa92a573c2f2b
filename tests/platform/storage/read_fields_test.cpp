// Reads that load only some fields: the others are cleared, never left from
// the record read before, and a buffer holding a part of its record is
// never written back over the whole record.

#include "platform/fiber/scheduler.h"
#include "platform/storage/read_scope.h"
#include "storage_fixture.h"

namespace vesk::test {
namespace {

using storage::RecordNotAvailable;

class ReadFields : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        createAndOpen(doc);
        for (quint32 n = 1; n <= 3; ++n) {
            doc.clear();
            doc->NOM = n;
            doc->DATA = 80000 + n;
            doc->SUMMA = Decimal(int(n) * 100);
            doc->PRIM = QStringLiteral("Примечание %1").arg(n);
            doc->CEL = {QStringLiteral("a%1").arg(n), QStringLiteral("b%1").arg(n), QString()};
            doc->RATE = n * 1.5;
            doc->KIND = quint8(n);
            ASSERT_EQ(doc.add(), 0);
        }
        prim = doc.findField("PRIM").field;
        rate = doc.findField("RATE").field;
    }
    int prim = -1, rate = -1;
};

TEST_F(ReadFields, OnlyTheChosenAndTheKeyFieldsAreLoaded) {
    // Stale values in the buffer must not survive a partial read.
    doc->CEL[0] = QStringLiteral("stale");
    doc->RATE = 99;
    doc.setReadFields({prim});
    storage::ReadScope reads;  // the scan path as well as the plain one
    doc.setKey(doc.key("DOC:BY_NOM"));
    for (quint32 n = 1; n <= 3; ++n) {
        ASSERT_EQ(doc.next(), 0);
        EXPECT_TRUE(doc.holdsPart());
        EXPECT_EQ(doc->NOM, n);  // key fields
        EXPECT_EQ(doc->DATA, 80000 + n);
        EXPECT_EQ(doc->SUMMA, Decimal(int(n) * 100));
        EXPECT_EQ(doc->KIND, n);
        EXPECT_EQ(doc->PRIM, QStringLiteral("Примечание %1").arg(n));  // chosen
        EXPECT_TRUE(doc->CEL[0].isEmpty());                            // cleared
        EXPECT_EQ(doc->RATE, 0);
    }
    // Positions and reading on work as with whole records.
    const QString at = doc.position();
    doc.setKey(doc.key("DOC:BY_NOM"));
    ASSERT_EQ(doc.setAtPosition(doc.key("DOC:BY_NOM"), at), 0);
    ASSERT_EQ(doc.previous(), 0);
    EXPECT_EQ(doc->NOM, 3u);
}

TEST_F(ReadFields, APartWrittenBackIsRefusedAndTheStoredRecordKept) {
    doc.setReadFields({prim});
    doc.clear();
    doc->NOM = 2;
    ASSERT_EQ(doc.get(doc.key("DOC:BY_NOM")), 0);
    ASSERT_TRUE(doc.holdsPart());
    doc->PRIM = QStringLiteral("другое");
    EXPECT_EQ(doc.put(), RecordNotAvailable);

    // reget reads the whole record, which may then be written.
    const QString at = doc.position();
    ASSERT_EQ(doc.reget(at), 0);
    EXPECT_FALSE(doc.holdsPart());
    EXPECT_EQ(doc->RATE, 3.0);
    EXPECT_EQ(doc->CEL[1], "b2");
    doc->PRIM = QStringLiteral("другое");
    EXPECT_EQ(doc.put(), 0);

    doc.setReadFields({});
    doc.clear();
    doc->NOM = 2;
    ASSERT_EQ(doc.get(doc.key("DOC:BY_NOM")), 0);
    EXPECT_FALSE(doc.holdsPart());
    EXPECT_EQ(doc->PRIM, "другое");
    EXPECT_EQ(doc->RATE, 3.0);
}

TEST_F(ReadFields, TheChoiceIsThisThreadsAndThisTablesOwn) {
    doc.setReadFields({rate});
    storage::Table<DocRecord> other{DocDecl.alias("OTHER_DOC", "ODOC")};
    ASSERT_EQ(other.open(), 0);
    other.clear();
    other->NOM = 1;
    ASSERT_EQ(other.get(other.key(0)), 0);
    EXPECT_FALSE(other.holdsPart());
    EXPECT_EQ(other->PRIM, "Примечание 1");

    bool whole = false;
    start(
        [&] {
            doc->NOM = 1;
            if (doc.open() == 0 && doc.get(doc.key("DOC:BY_NOM")) == 0)
                whole = !doc.holdsPart() && doc->PRIM == "Примечание 1";
            doc.close();
        },
        25000);
    EXPECT_TRUE(whole);
}

}  // namespace
}  // namespace vesk::test
