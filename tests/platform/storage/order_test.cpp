// Reading in key order both ways: start and end, set by value, paging by
// positions, and positions that survive other views' changes.

#include "platform/storage/table_ops.h"
#include "storage_fixture.h"

namespace vesk::test {
namespace {

using storage::Key;
using storage::RecordNotAvailable;
using namespace Qt::StringLiterals;

// Reads records in key order and in file order, forward and back, and checks where each read
// lands. A call such as setKey, setAtValue or setAtPosition only chooses the place; next and
// previous then fetch one record each, until RecordNotAvailable marks the end. SetUp stores nine
// names in `org` under falling ids, so that the orders by name, by id and by adding all differ,
// while `doc` serves for equal key values and a key of two fields. Positions are also encoded and
// decoded directly, without a table.
class Order : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        createAndOpen(org);
        // Added out of order; names mix case and alphabets.
        const char* names[] = {"вега",  "Альфа",  "Бета", "alpha", "Гамма",
                               "BRAVO", "Дельта", "ёж",   "Елена"};
        quint32 id = 10;
        // Ids run from 10 for "вега" down to 2 for "ёж". A fatal failure directly in SetUp makes
        // GoogleTest skip the test body, so the tests can rely on all nine records.
        for (const char* n : names) ASSERT_EQ(addOrg(org, id--, QString::fromUtf8(n)), 0);
        byName = org.key("ORG:BY_NAME");
        byId = org.key("ORG:BY_ID");
    }

    // Reads on from the current place, so the caller sets the start first. The call that ends the
    // loop leaves its code in errorCode.
    QStringList readAll(bool forward) {
        QStringList out;
        while ((forward ? org.next() : org.previous()) == 0) out << org->NAME;
        return out;
    }

    Key byName, byId;
};

// Latin names come before Cyrillic ones and case does not count: "BRAVO" follows "alpha", and
// "вега" stands between "Бета" and "Гамма".
const QStringList kAscending{"alpha", "BRAVO",  "Альфа", "Бета", "вега",
                             "Гамма", "Дельта", "Елена", "ёж"};

// The list is taken by value, so the reversal works on a copy and kAscending keeps its order.
QStringList reversed(QStringList l) {
    std::reverse(l.begin(), l.end());
    return l;
}

TEST_F(Order, WholeKeyBothWays) {
    org.setKey(byName);
    EXPECT_EQ(readAll(true), kAscending);
    // Setting the key again forgets the place reached. From such a fresh start next reads the
    // first record and previous the last.
    org.setKey(byName);
    EXPECT_EQ(readAll(false), reversed(kAscending));
    EXPECT_EQ(storage::errorCode(), RecordNotAvailable);
}

TEST_F(Order, TurningAroundReadsBackFromTheLastRecordRead) {
    org.setKey(byName);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(org.next(), 0);
    EXPECT_EQ(org->NAME, "Альфа");
    // Three reads ended on "Альфа"; turning around does not repeat it but gives the record before
    // it.
    ASSERT_EQ(org.previous(), 0);
    EXPECT_EQ(org->NAME, "BRAVO");
    // At the end, the next previous reads the last record.
    org.setKey(byName);
    while (org.next() == 0) {
    }
    // The read that ran off the end fetched nothing, so the last record read is still "ёж", and
    // previous gives the one before it.
    ASSERT_EQ(org.previous(), 0);
    EXPECT_EQ(org->NAME, "Елена");
}

TEST_F(Order, SetAtValueIncludesTheValueBothWays) {
    struct Case {
        const char* value;
        bool forward;
        const char* expected;  // "" for end of data
    };
    // "Бф" is not stored and sorts after "Бета", because "ф" follows "е": next goes up to "вега",
    // previous down to "Бета". The blank value lies below all names and "яяя" above them, so one
    // direction finds nothing there.
    const Case cases[] = {
        {"бета", true, "Бета"}, {"бета", false, "Бета"},  // equal: included either way
        {"Бф", true, "вега"},   {"Бф", false, "Бета"},    // between two
        {"", true, "alpha"},    {"яяя", false, "ёж"},    {"яяя", true, ""}, {"a", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value) + (c.forward ? " next" : " previous"));
        org.clear();
        org->NAME = QString::fromUtf8(c.value);
        ASSERT_EQ(org.setAtValue(byName), 0);
        const int rc = c.forward ? org.next() : org.previous();
        if (*c.expected) {
            ASSERT_EQ(rc, 0);
            EXPECT_EQ(org->NAME, QString::fromUtf8(c.expected));
        } else {
            EXPECT_EQ(rc, RecordNotAvailable);
        }
    }
}

TEST_F(Order, HighestNumberFromAboveTheLargestValue) {
    org.clear();
    // The largest value a 32-bit ID can hold, so no record lies above it and previous lands on the
    // highest id in use.
    org->ID = 0xFFFFFFFFu;
    org.setAtValue(byId);
    ASSERT_EQ(org.previous(), 0);
    EXPECT_EQ(org->ID, 10u);
    org.setKey(byId);  // the same from the end of the key
    ASSERT_EQ(org.previous(), 0);
    EXPECT_EQ(org->ID, 10u);
}

TEST_F(Order, PagesByPositionsInBothDirections) {
    // A page of three, then the next page from the last row's position,
    // skipping that row itself, then back up from the first row.
    org.setKey(byName);
    QStringList page;
    QString lastPos;
    for (int i = 0; i < 3 && org.next() == 0; ++i) {
        page << org->NAME;
        // Overwritten for each row, so after the loop it marks the third one, "Альфа".
        lastPos = org.position(byName);
    }
    EXPECT_EQ(page, kAscending.mid(0, 3));

    org.setAtPosition(byName, lastPos);
    ASSERT_EQ(org.next(), 0);
    EXPECT_EQ(org->NAME, "Альфа");  // the row itself comes first
    page.clear();
    QString firstPos;
    for (int i = 0; i < 3 && org.next() == 0; ++i) {
        // The second page is "Бета", "вега", "Гамма"; the position of its first row is where
        // paging back starts.
        if (i == 0) firstPos = org.position(byName);
        page << org->NAME;
    }
    EXPECT_EQ(page, kAscending.mid(3, 3));

    org.setAtPosition(byName, firstPos);
    // Going back also returns the row of the position first, so the page above begins with the
    // second read.
    ASSERT_EQ(org.previous(), 0);
    EXPECT_EQ(org->NAME, "Бета");
    ASSERT_EQ(org.previous(), 0);
    EXPECT_EQ(org->NAME, "Альфа");
}

// A position's texts may hold what separates its parts and what escapes it.
TEST(Positions, KeyTextsComeBackAsTheyWere) {
    const QChar separator(0x1F);
    storage::detail::Position p;
    p.order = 1;
    p.id = 5;
    p.uid = -7;
    p.revision = 2;
    // "%1F" and "%25%" look like escaped text already and must come back letter for letter, so the
    // percent sign has to be escaped as well as the separator. The empty text, the negative number
    // and the fraction check the other kinds of values.
    p.values = {Value(u"a%b"_s),  Value(u"x"_s + separator + u"y"_s),
                Value(u"%1F"_s),  Value(u"%25%"_s),
                Value(QString()), Value(qint64(-3)),
                Value(2.5)};
    const QString text = storage::detail::encodePosition(p);
    storage::detail::Position back;
    ASSERT_TRUE(storage::detail::decodePosition(text, back)) << text.toStdString();
    EXPECT_EQ(back.order, 1);
    EXPECT_EQ(back.id, 5);
    EXPECT_EQ(back.uid, -7);
    EXPECT_EQ(back.revision, 2);
    EXPECT_EQ(back.values, p.values);
}

TEST_F(Order, PositionSurvivesChangesByAnotherView) {
    org.clear();
    org->NAME = "Бета";
    org.setAtValue(byName);
    ASSERT_EQ(org.next(), 0);
    const QString pos = org.position(byName);

    // Another view deletes that record and adds one just after it.
    ASSERT_EQ(alias.open(), 0);
    alias.clear();
    alias->NAME = "Бета";
    ASSERT_EQ(alias.get(alias.key("ALI:BY_NAME")), 0);
    ASSERT_EQ(alias.erase(), 0);
    alias.clear();
    alias->ID = 50;
    alias->NAME = "Бетон";
    ASSERT_EQ(alias.add(), 0);

    // With its record deleted the position still marks the place where "Бета" stood: next finds
    // "Бетон", which was added just after it, and previous finds "Альфа".
    org.setAtPosition(byName, pos);
    ASSERT_EQ(org.next(), 0);
    EXPECT_EQ(org->NAME, "Бетон");
    org.setAtPosition(byName, pos);
    ASSERT_EQ(org.previous(), 0);
    EXPECT_EQ(org->NAME, "Альфа");
    // Unlike setting a place, reget needs the very record the position was taken from.
    EXPECT_EQ(org.reget(pos), storage::RecordNotFound);
}

TEST_F(Order, EqualValuesKeepTheirPlaceWhenPaging) {
    // Many records with one key value: paging walks them all, each once.
    createAndOpen(doc);
    for (quint32 nom = 1; nom <= 7; ++nom) {
        doc.clear();
        doc->NOM = nom;
        // Gives two groups of equal dates: 1, 3, 5, 7 at 100 and 2, 4, 6 at 200. A page can
        // therefore end in the middle of a group, where the date alone does not tell the rows
        // apart.
        doc->DATA = nom % 2 ? 100 : 200;
        ASSERT_EQ(doc.add(), 0);
    }
    const Key byDate = doc.key("DOC:BY_DATE");
    QList<quint32> seen;
    doc.setKey(byDate);
    QString pos;
    while (true) {
        // On the first turn there is no position yet, and reading starts from the setKey above.
        if (!pos.isEmpty()) {
            doc.setAtPosition(byDate, pos);
            ASSERT_EQ(doc.next(), 0);  // the row the page ended on
        }
        int read = 0;
        for (; read < 2 && doc.next() == 0; ++read) {
            seen << doc->NOM;
            pos = doc.position(byDate);
        }
        // A short page is the last one. The pages are 1 3, 5 7, 2 4 and then 6 alone, which ends
        // the loop.
        if (read < 2) break;
    }
    EXPECT_EQ(seen, (QList<quint32>{1, 3, 5, 7, 2, 4, 6}));
}

TEST_F(Order, KeyOfTwoFields) {
    createAndOpen(doc);
    const struct {
        quint32 nom;
        quint8 kind;
        quint32 date;
    } rows[] = {{1, 2, 10}, {2, 1, 30}, {3, 2, 5}, {4, 1, 20}, {5, 1, 30}};
    for (const auto& r : rows) {
        doc.clear();
        doc->NOM = r.nom;
        doc->KIND = r.kind;
        doc->DATA = r.date;
        ASSERT_EQ(doc.add(), 0);
    }
    const Key k = doc.key("DOC:BY_KIND_DATE");
    doc.setKey(k);
    QList<quint32> order;
    while (doc.next() == 0) order << doc->NOM;
    // Kind decides first, then date: (1, 20) is record 4, (1, 30) is shared by 2 and 5 in the
    // order added, then come (2, 5) and (2, 10).
    EXPECT_EQ(order, (QList<quint32>{4, 2, 5, 3, 1}));

    doc.clear();  // from (1, 25): the rest of kind 1, then kind 2
    doc->KIND = 1;
    doc->DATA = 25;
    doc.setAtValue(k);
    order.clear();
    while (doc.next() == 0) order << doc->NOM;
    EXPECT_EQ(order, (QList<quint32>{2, 5, 3, 1}));
    doc.clear();  // back from (1, 25): only (1, 20) is not above it
    doc->KIND = 1;
    doc->DATA = 25;
    doc.setAtValue(k);
    order.clear();
    while (doc.previous() == 0) order << doc->NOM;
    EXPECT_EQ(order, (QList<quint32>{4}));
}

TEST_F(Order, FileOrderIsTheOrderRecordsWereAdded) {
    org.setFileOrder();
    QList<quint32> ids;
    while (org.next() == 0) ids << org->ID;
    EXPECT_EQ(ids, (QList<quint32>{10, 9, 8, 7, 6, 5, 4, 3, 2}));
    org.setFileOrder();
    ASSERT_EQ(org.previous(), 0);
    EXPECT_EQ(org->ID, 2u);
    const QString pos = org.position();
    // Steps away to the record with ID 3, so that the position has to bring the reading back.
    ASSERT_EQ(org.previous(), 0);
    org.setFileOrderAtPosition(pos);
    // As with keys, the record of the position itself is read first.
    ASSERT_EQ(org.previous(), 0);
    EXPECT_EQ(org->ID, 2u);
}

TEST_F(Order, OperationsOnAClosedTableSay37) {
    org.close();
    EXPECT_EQ(org.setKey(byName), storage::FileNotOpen);
    EXPECT_EQ(org.next(), storage::FileNotOpen);
    EXPECT_EQ(org.add(), storage::FileNotOpen);
    // The result is a count, where 0 would mean an empty table, so a closed one answers -1 and
    // leaves the reason in errorCode.
    EXPECT_EQ(org.records(), -1);
    EXPECT_EQ(storage::errorCode(), storage::FileNotOpen);
}

}  // namespace
}  // namespace vesk::test
