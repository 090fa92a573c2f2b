// What a record keeps: exact decimals in numeric order, strings cut to their
// width, arrays, values by label, and texts that look like SQL.

#include "platform/storage/table_core.h"
#include "storage_fixture.h"

namespace vesk::test {
namespace {

// Runs each case on an open DOC table, with two helpers that store and look up a record by NOM.
class Values : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        createAndOpen(doc);
    }
    // Clears the buffer first so that nothing from an earlier record is stored along. The parse
    // result is dereferenced unchecked, so sum must be a valid number. Returns the code of add(),
    // 0 on success.
    int addDoc(quint32 nom, const char* sum) {
        doc.clear();
        doc->NOM = nom;
        doc->SUMMA = *Decimal::parse(QString::fromLatin1(sum));
        return doc.add();
    }
    // ASSERT_EQ leaves only this helper, not the calling test. After a failed lookup the test goes
    // on with a buffer that holds nom and blanks.
    void getDoc(quint32 nom) {
        doc.clear();
        doc->NOM = nom;
        ASSERT_EQ(doc.get(doc.key("DOC:BY_NOM")), 0);
    }
};

TEST_F(Values, DecimalsComeBackExactlyAndSortAsNumbers) {
    // The two longest values have 21 digits, more than a double or a 64-bit count of hundredths
    // can hold. The mix of signs and lengths would come out wrong if the key were sorted as plain
    // text.
    const char* sums[] = {"0.10",
                          "-0.01",
                          "1234567890123456789.99",
                          "-1234567890123456789.99",
                          "100",
                          "0",
                          "99.5",
                          "-100",
                          "0.3",
                          "9.99"};
    quint32 nom = 1;
    for (const char* s : sums) ASSERT_EQ(addDoc(nom++, s), 0) << s;

    // Starts again at 1 so that each number is paired with the sum it was stored under.
    nom = 1;
    for (const char* s : sums) {
        getDoc(nom++);
        EXPECT_EQ(doc->SUMMA, *Decimal::parse(QString::fromLatin1(s))) << s;
        // The text is compared as well, at two places: "0.3" must print as "0.30".
        EXPECT_EQ(doc->SUMMA.toString(2), Decimal::parse(QString::fromLatin1(s))->toString(2));
    }

    // next() returns non-zero at the end of the file. An error ends the loop too, and then shows
    // as a list that is too short.
    doc.setKey(doc.key("DOC:BY_SUM"));
    QStringList order;
    while (doc.next() == 0) order << doc->SUMMA.toString(2);
    EXPECT_EQ(order, (QStringList{"-1234567890123456789.99", "-100.00", "-0.01", "0.00", "0.10",
                                  "0.30", "9.99", "99.50", "100.00", "1234567890123456789.99"}));
}

TEST_F(Values, DecimalsRoundToTheFieldsPlacesAndSearchExactly) {
    // Rounding half to even would give 2.34 here, so the value tells the two rules apart.
    ASSERT_EQ(addDoc(1, "2.345"), 0);  // two places: half away from zero
    getDoc(1);
    EXPECT_EQ(doc->SUMMA.toString(2), "2.35");
    doc.clear();
    // The search value is the rounded one. It finds the record only if exactly 2.35 was stored,
    // not something close to it.
    doc->SUMMA = *Decimal::parse(u"2.35");
    ASSERT_EQ(doc.get(doc.key("DOC:BY_SUM")), 0);
    EXPECT_EQ(doc->NOM, 1u);
    // A value no field can hold is refused, not stored wrong.
    doc.clear();
    doc->NOM = 2;
    doc->SUMMA = Decimal::overflow();
    EXPECT_EQ(doc.add(), storage::FileSystemError);
    EXPECT_FALSE(storage::fileErrorText().isEmpty());
    EXPECT_EQ(doc.records(), 1);
}

TEST_F(Values, StringsAreCutToTheirWidthWhenStored) {
    doc.clear();
    doc->NOM = 1;
    doc->CEL[0] = "рубль";
    doc->CEL[1] = "рубля   ";
    // Thirty letters against a width of 20, counted in characters and not in bytes.
    doc->CEL[2] = QString(30, QChar(u'я'));
    ASSERT_EQ(doc.add(), 0);
    EXPECT_EQ(doc->CEL[2].size(), 20);  // the buffer is cut too
    getDoc(1);
    EXPECT_EQ(doc->CEL[0], "рубль");
    EXPECT_EQ(doc->CEL[1], "рубля");  // trailing blanks are not kept
    EXPECT_EQ(doc->CEL[2], QString(20, QChar(u'я')));
}

TEST_F(Values, TextsThatLookLikeSqlAreJustTexts) {
    const QString nasty = QStringLiteral("O'Brien\"; DROP TABLE records; --");
    createAndOpen(org);
    // The first 20 characters end right after the word TABLE, so the stored name keeps both kinds
    // of quote and the semicolon.
    ASSERT_EQ(addOrg(org, 1, nasty.left(20)), 0);
    // Pasted into a quoted SQL condition, this name would make it true for each row. The lookup
    // below must find record 2 alone.
    ASSERT_EQ(addOrg(org, 2, "x' OR '1'='1"), 0);
    org.clear();
    org->NAME = nasty;  // searched with the same cut
    ASSERT_EQ(org.get(org.key("ORG:BY_NAME")), 0);
    EXPECT_EQ(org->ID, 1u);
    EXPECT_EQ(org->NAME, nasty.left(20));
    org.clear();
    org->NAME = "x' OR '1'='1";
    ASSERT_EQ(org.get(org.key("ORG:BY_NAME")), 0);
    EXPECT_EQ(org->ID, 2u);
    EXPECT_EQ(org.records(), 2);

    doc.clear();
    doc->NOM = 5;
    // The blank after \x1f also ends the hex escape.
    doc->PRIM = QStringLiteral("За что: 100%; \"кавычки\" и 'апострофы'\x1f конец");
    ASSERT_EQ(doc.add(), 0);
    // Copied after add(), which may cut the buffer, so that reget() is compared with what was
    // stored.
    const QString prim = doc->PRIM;
    const QString pos = doc.position(doc.key("DOC:BY_NOM"));
    ASSERT_EQ(doc.reget(pos), 0);
    EXPECT_EQ(doc->PRIM, prim);
}

// A label works with or without its prefix and in either case. Array elements count from 1, as _2
// or as [3], so DOC:CEL_2 is CEL[1] in the record.
TEST_F(Values, FieldsByLabelAndIndex) {
    doc.clear();
    doc.setValue("DOC:NOM", Value(qint64(42)));
    doc.setValue("SUMMA", Value(*Decimal::parse(u"10.50")));
    doc.setValue("DOC:CEL_2", Value("рубля"));
    doc.setValue("DOC:CEL[3]", Value("рублей"));
    // 300 - 256 = 44.
    doc.setValue("DOC:KIND", Value(qint64(300)));  // a BYTE keeps its low byte
    doc.setValue("DOC:RATE", Value(1.25));
    EXPECT_EQ(doc->NOM, 42u);
    EXPECT_EQ(doc->SUMMA.toString(2), "10.50");
    EXPECT_EQ(doc->CEL[1], "рубля");
    EXPECT_EQ(doc->CEL[2], "рублей");
    EXPECT_EQ(doc->KIND, 44);
    EXPECT_EQ(doc.value("doc:rate"), Value(1.25));
    // CEL has three elements, so a fourth is as unknown as a made-up label. Reading an unknown
    // label gives an empty Value.
    EXPECT_FALSE(doc.findField("DOC:CEL_4").isValid());
    EXPECT_FALSE(doc.findField("DOC:NOPE").isValid());
    EXPECT_EQ(doc.value("DOC:NOPE"), Value());

    const QStringList names = doc.boundNames();
    EXPECT_EQ(names.mid(0, 7), (QStringList{"DOC:NOM", "DOC:DATA", "DOC:SUMMA", "DOC:PRIM",
                                            "DOC:CEL_1", "DOC:CEL_2", "DOC:CEL_3"}));
    // Same order as boundNames(), so index 5 is DOC:CEL_2. Each entry works on the live buffer:
    // set() on the first one changes doc->NOM at once.
    const std::vector<BoundField> fields = doc.boundFields();
    ASSERT_EQ(fields.size(), size_t(names.size()));
    fields[0].set(Value(qint64(7)));
    EXPECT_EQ(doc->NOM, 7u);
    EXPECT_EQ(fields[5].get(), Value("рубля"));
}

TEST_F(Values, ARecordMovesBetweenATableAndItsAlias) {
    createAndOpen(org);
    ASSERT_EQ(alias.open(), 0);
    org.clear();
    org->ID = 3;
    org->NAME = "Альфа";
    org->SELF = 1;
    alias.copyRecordFrom(org);
    EXPECT_EQ(alias->ID, 3u);
    EXPECT_EQ(alias->NAME, "Альфа");
    EXPECT_EQ(alias.value("ALI:SELF"), Value(qint64(1)));
    alias.rec() = org.rec();  // same record type: plain assignment works too

    // Two independent views: a write through one shows in the other only
    // after the other reads again.
    ASSERT_EQ(org.add(), 0);
    // The ID is set once; it stays in the buffer and serves the second get() below as well.
    alias.clear();
    alias->ID = 3;
    ASSERT_EQ(alias.get(alias.key("ALI:BY_ID")), 0);
    org->NAME = "Бета";
    // add() has made the new record current, so put() needs no get() before it.
    ASSERT_EQ(org.put(), 0);
    EXPECT_EQ(alias->NAME, "Альфа");
    ASSERT_EQ(alias.get(alias.key("ALI:BY_ID")), 0);
    EXPECT_EQ(alias->NAME, "Бета");
}

// After add() the record is current and put() would work; clear() is what takes that away. The
// count at the end shows that the refused erase() removed nothing.
TEST_F(Values, ClearBlanksEveryFieldAndForgetsTheRecord) {
    ASSERT_EQ(addDoc(1, "5"), 0);
    doc.clear();
    EXPECT_EQ(doc->NOM, 0u);
    EXPECT_TRUE(doc->SUMMA.isZero());
    EXPECT_TRUE(doc->CEL[0].isEmpty());
    EXPECT_EQ(doc.put(), storage::RecordNotAvailable);  // no record to write over
    EXPECT_EQ(doc.erase(), storage::RecordNotAvailable);
    EXPECT_EQ(doc.records(), 1);
}

// The stored form of a decimal reads back as the same number at every length
// up to the 31 digits, both signs, whatever its scale.
TEST(StoredDecimals, ReadBackAsTheSameNumberAtEveryLength) {
    // The scale is the number of decimal places stored. 13 whole digits at scale 18 fill all 31
    // digits, and 999999999999999999 and its successor stand on either side of the step from 18 to
    // 19 digits.
    const struct {
        const char* number;
        int scale;
    } cases[] = {
        {"0", 0},
        {"1", 0},
        {"-1", 2},
        {"999999999999999999", 0},
        {"1000000000000000000", 0},
        {"-1000000000000000000", 0},
        {"1234567890123.456789012345678", 18},
        {"-1234567890123.456789012345678", 18},
        {"9999999999999999999999999999999", 0},
        {"-9999999999999999999999999999999", 0},
        {"-0.0000000000000000000000000000001", 31},
    };
    for (const auto& c : cases) {
        const Decimal d = *Decimal::parse(QString::fromLatin1(c.number));
        QString stored;
        ASSERT_TRUE(storage::detail::encodeDecimal(d, c.scale, stored)) << c.number;
        // Decoding gets the same scale as encoding. Both sides are then printed at that scale, so
        // -1 at scale 2 is compared as "-1.00".
        const std::optional<Decimal> back = storage::detail::decodeDecimal(stored, c.scale);
        ASSERT_TRUE(back.has_value()) << c.number;
        EXPECT_EQ(back->toString(c.scale), d.toString(c.scale)) << c.number;
    }
}

}  // namespace
}  // namespace vesk::test
