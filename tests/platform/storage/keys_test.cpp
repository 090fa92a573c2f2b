// Keys: uniqueness without regard to case, blank values outside OPT keys,
// duplicates where declared, and the key a refusal names.

#include "storage_fixture.h"

namespace vesk::test {
namespace {

using storage::DuplicateKey;

class Keys : public StorageTest {};

struct PairCase {
    const char* first;
    const char* second;
    int expected;
};

TEST_F(Keys, UniqueNamesIgnoreCaseAndTrailingBlanks) {
    const PairCase cases[] = {
        {"ООО Ромашка", "ооо РОМАШКА", DuplicateKey},
        {"ООО Ромашка", "ООО Ромашка   ", DuplicateKey},
        {"Ёлка", "ёЛКА", DuplicateKey},
        {"Acme Ltd", "ACME LTD", DuplicateKey},
        {"Ёлка", "Елка", 0},  // different letters, not a case pair
        {"ООО Ромашка", "ООО Ромашк", 0},
        {"", "", 0},  // blank names stay out of the key
        {"   ", "", 0},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " / " + c.second);
        createAndOpen(org);
        ASSERT_EQ(addOrg(org, 1, QString::fromUtf8(c.first)), 0);
        EXPECT_EQ(addOrg(org, 2, QString::fromUtf8(c.second)), c.expected);
        if (c.expected == DuplicateKey) {
            EXPECT_EQ(storage::errorKey(), "ORG:BY_NAME");
        }
        EXPECT_EQ(org.records(), c.expected ? 1 : 2);
        org.close();
    }
}

TEST_F(Keys, ZeroValuesStayOutOfOptKeys) {
    createAndOpen(org);
    ASSERT_EQ(addOrg(org, 0, "Первая"), 0);
    ASSERT_EQ(addOrg(org, 0, "Вторая"), 0);  // both with identifier 0
    ASSERT_EQ(addOrg(org, 7, "Третья"), 0);
    org.setKey(org.key("ORG:BY_ID"));
    QStringList seen;
    while (org.next() == 0) seen << org->NAME;
    EXPECT_EQ(seen, QStringList{"Третья"});
    EXPECT_EQ(storage::errorCode(), storage::RecordNotAvailable);

    org.clear();  // identifier 0 is not in the key at all
    EXPECT_EQ(org.get(org.key("ORG:BY_ID")), storage::RecordNotFound);
}

TEST_F(Keys, BlankAndZeroValuesAreKeptByKeysWithoutOpt) {
    createAndOpen(doc);
    // DOC:BY_SUM has no OPT: zero sums are in it and read in order.
    for (quint32 nom : {1u, 2u, 3u}) {
        doc.clear();
        doc->NOM = nom;
        doc->SUMMA = nom == 2 ? Decimal(5) : Decimal();
        ASSERT_EQ(doc.add(), 0);
    }
    doc.setKey(doc.key("DOC:BY_SUM"));
    QList<quint32> order;
    while (doc.next() == 0) order << doc->NOM;
    EXPECT_EQ(order, (QList<quint32>{1, 3, 2}));

    doc.clear();  // a zero sum is found by key too
    ASSERT_EQ(doc.get(doc.key("DOC:BY_SUM")), 0);
    EXPECT_EQ(doc->NOM, 1u);
}

TEST_F(Keys, DuplicatesWhereDeclaredReadInTheOrderAdded) {
    createAndOpen(org);
    ASSERT_EQ(addOrg(org, 1, "Альфа", "7701"), 0);
    ASSERT_EQ(addOrg(org, 2, "Бета", "7702"), 0);
    ASSERT_EQ(addOrg(org, 3, "Гамма", "7701"), 0);
    org.clear();
    org->INN = "7701";
    ASSERT_EQ(org.setAtValue(org.key("ORG:BY_INN")), 0);
    QList<quint32> ids;
    while (org.next() == 0 && org->INN == "7701") ids << org->ID;
    EXPECT_EQ(ids, (QList<quint32>{1, 3}));
}

TEST_F(Keys, RefusalNamesTheKeyThatWasViolated) {
    createAndOpen(org);
    ASSERT_EQ(addOrg(org, 1, "Альфа"), 0);
    ASSERT_EQ(addOrg(org, 2, "Бета"), 0);

    EXPECT_EQ(addOrg(org, 1, "Гамма"), DuplicateKey);
    EXPECT_EQ(storage::errorKey(), "ORG:BY_ID");
    EXPECT_EQ(storage::errorText(), "Creates Duplicate Key");

    // A write over a stored record: its own values never collide with itself.
    org.clear();
    org->ID = 2;
    ASSERT_EQ(org.get(org.key("ORG:BY_ID")), 0);
    org->INN = "1";
    EXPECT_EQ(org.put(), 0);
    org->NAME = "альфа";
    EXPECT_EQ(org.put(), DuplicateKey);
    EXPECT_EQ(storage::errorKey(), "ORG:BY_NAME");

    // Through a second view the key carries that view's prefix.
    ASSERT_EQ(alias.open(), 0);
    alias.clear();
    alias->ID = 3;
    alias->NAME = "БЕТА";
    EXPECT_EQ(alias.add(), DuplicateKey);
    EXPECT_EQ(storage::errorKey(), "ALI:BY_NAME");

    // The refused write stored nothing.
    org.clear();
    org->ID = 2;
    ASSERT_EQ(org.get(org.key("ORG:BY_ID")), 0);
    EXPECT_EQ(org->NAME, "Бета");
    EXPECT_EQ(org.records(), 2);
}

}  // namespace
}  // namespace vesk::test
