// Reading dBase files: a small file is written here with shapelib, in the
// DOS code page, and read back through a declaration.

#include <gtest/gtest.h>
#include <shapefil.h>

#include <QFile>

#include "platform/dbase/dbase_table.h"
#include "platform/storage/paths.h"
#include "platform/text/text.h"
#include "support/data_folder.h"

namespace vesk::test {
namespace {

using namespace storage;

// The members receive the columns bound to them in PartnerDecl; the file itself may hold wider
// ones.
struct Partner {
    QString CODE;
    QString ORGNAME;
    double TYPE_A = 0;
    double CRC = 0;
};

// The declaration asks for this name through a function, so a test can point the same table at
// another file between two calls of open().
QString partnerFile;

// ORGNAME is declared 12 characters wide while writeDbf makes the column 20, so that reading a
// longer text has to cut it.
const auto PartnerDecl = Declaration<Partner>("PARTNER", "PAR")
                             .file([] { return partnerFile; })
                             .dosCodePage()
                             .field("CODE", &Partner::CODE, 6)
                             .field("ORGNAME", &Partner::ORGNAME, 12)
                             .field("TYPE_A", &Partner::TYPE_A)
                             .field("CRC", &Partner::CRC);

struct Row {
    const char* code;
    const char* name;
    double typeA;  // < 0: left blank
    bool deleted;
};

// The ASSERT macros return from the function they stand in, which is why this one returns void.
// DBFAddField gives back the new column's index, and checking it fixes the numbers 0 to 3 used by
// the writes below.
void writeDbf(const QString& path, const std::vector<Row>& rows) {
    DBFHandle h = DBFCreate(path.toLocal8Bit().constData());
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(DBFAddField(h, "CODE", FTString, 6, 0), 0);
    ASSERT_EQ(DBFAddField(h, "ORGNAME", FTString, 20, 0), 1);
    ASSERT_EQ(DBFAddField(h, "TYPE_A", FTDouble, 7, 0), 2);
    ASSERT_EQ(DBFAddField(h, "CRC", FTDouble, 10, 0), 3);
    int i = 0;
    for (const Row& r : rows) {
        // The source text is UTF-8 and the declaration reads the DOS code page, so the text is
        // converted before shapelib stores its bytes.
        DBFWriteStringAttribute(h, i, 0, toCp866(QString::fromUtf8(r.code)).constData());
        DBFWriteStringAttribute(h, i, 1, toCp866(QString::fromUtf8(r.name)).constData());
        if (r.typeA >= 0)
            DBFWriteDoubleAttribute(h, i, 2, r.typeA);
        else
            DBFWriteNULLAttribute(h, i, 2);
        DBFWriteDoubleAttribute(h, i, 3, 1234567890);
        // Deleting sets a mark only: the record keeps its place and its number, and records()
        // still counts it.
        if (r.deleted) DBFMarkRecordDeleted(h, i, 1);
        ++i;
    }
    // Closing writes out what shapelib still holds in memory, so it has to come before the table
    // opens the file.
    DBFClose(h);
}

class Dbase : public ::testing::Test {
protected:
    // The path is set again for each test because the one on open errors changes it. It is written
    // in the DOS manner, relative to the data folder, where folder.file() puts the same file.
    void SetUp() override {
        setDataFolder(folder.path());
        partnerFile = QStringLiteral(".\\PARTNER.DBF");
    }
    void TearDown() override { setDataFolder(QString()); }
    DataFolder folder;
    dbase::DbfTable<Partner> partner{PartnerDecl};
};

// The four records cover a plain row, a name with leading blanks that is too long, a deleted row,
// and a row with an empty name and a blank number.
TEST_F(Dbase, ReadsEveryRecordInFileOrderFromTheDosCodePage) {
    writeDbf(folder.file("PARTNER.DBF"), {{"001", "ООО Ромашка", 3, false},
                                          {"002", "  Ёлки и палки лимитед", 12, false},
                                          {"003", "Удалённый", 1, true},
                                          {"004", "", -1, false}});
    ASSERT_EQ(partner.open(SharedReadOnly), 0) << errorText().toStdString();
    EXPECT_EQ(partner.records(), 4);
    partner.setFileOrder();
    struct Seen {
        QString code, name;
        double typeA;
    };
    std::vector<Seen> seen;
    while (partner.next() == 0) seen.push_back({partner->CODE, partner->ORGNAME, partner->TYPE_A});
    EXPECT_EQ(errorCode(), RecordNotAvailable);
    // Three rows come out of four records, so an index in seen is not a record number: seen[2] is
    // record 4.
    ASSERT_EQ(seen.size(), 3u);  // the deleted record is skipped
    EXPECT_EQ(seen[0].name, "ООО Ромашка");
    EXPECT_EQ(seen[0].typeA, 3);
    // The two blanks count toward the twelve characters: 2 + 4 for the first word, 3 for the "и"
    // with its blanks, and 3 letters left of the next word.
    EXPECT_EQ(seen[1].name, "  Ёлки и пал");  // leading blanks kept, cut to the field's width
    EXPECT_EQ(seen[2].code, "004");
    EXPECT_EQ(seen[2].name, "");
    EXPECT_EQ(seen[2].typeA, 0);  // a blank number reads as 0
    // The failed next() that ended the loop leaves the last record in the buffer, and
    // recordNumber() still gives 4.
    EXPECT_EQ(partner->CRC, 1234567890);
    EXPECT_EQ(partner.value(partner.findField("PAR:CODE")), Value("004"));
    EXPECT_EQ(partner.recordNumber(), 4);

    // get() takes the number in the file, where deleted records keep theirs. It refuses 3 for its
    // mark and 9 for lying past the four records.
    EXPECT_EQ(partner.get(3), RecordNotFound);  // deleted
    ASSERT_EQ(partner.get(2), 0);
    EXPECT_EQ(partner->CODE, "002");
    EXPECT_EQ(partner.get(9), RecordNotFound);
    EXPECT_EQ(partner.open(), FileAlreadyOpen);
    partner.close();
    EXPECT_EQ(partner.next(), FileNotOpen);
}

TEST_F(Dbase, OpenErrorsAreTheDriversErrors) {
    EXPECT_EQ(partner.open(), FileNotFound);
    EXPECT_EQ(errorText(), "File Not Found");
    // Here the folder is missing too, which gives a different error from a missing file in a
    // folder that exists.
    partnerFile = QStringLiteral(".\\NO\\PARTNER.DBF");
    EXPECT_EQ(partner.open(), PathNotFound);

    partnerFile = QStringLiteral(".\\TEXT.DBF");
    QFile f(folder.file("TEXT.DBF"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // These 16 bytes are fewer than the 32 of a dBase header, so the file cannot be taken for an
    // empty table.
    f.write("not a dBase file");
    f.close();
    EXPECT_EQ(partner.open(), InvalidDataFile);
    EXPECT_FALSE(partner.isOpen());
}

// The file is a valid one but has only CODE of the four declared columns. The refusal comes at
// open(), before any record is read, and the table stays closed.
TEST_F(Dbase, AFileWithoutADeclaredColumnIsRefused) {
    DBFHandle h = DBFCreate(folder.file("PARTNER.DBF").toLocal8Bit().constData());
    ASSERT_NE(h, nullptr);
    DBFAddField(h, "CODE", FTString, 6, 0);
    DBFClose(h);
    EXPECT_EQ(partner.open(), InvalidRecordDeclaration);
    EXPECT_FALSE(partner.isOpen());
}

}  // namespace
}  // namespace vesk::test

// --- Numbers that do not fit their field ------------------------------------------

namespace vesk::test {
namespace {

// One member for each numeric type under test; a table binds just one of them to the column "N",
// and the others keep their zeros.
struct Numbers {
    QString CODE;
    quint8 byteN = 0;
    qint16 shortN = 0;
    quint16 ushortN = 0;
    qint32 longN = 0;
    quint32 ulongN = 0;
    Decimal decimalN;
};

QString numbersFile;

// The type of the member pointer selects how "N" is converted, so the same declaration serves all
// the integer types.
template <class M>
storage::Declaration<Numbers> numbersDecl(M Numbers::*member) {
    return storage::Declaration<Numbers>("NUMBERS", "NUM")
        .file([] { return numbersFile; })
        .field("CODE", &Numbers::CODE, 6)
        .field("N", member);
}

// Every field type reads the same column "N".
struct NumberTables {
    dbase::DbfTable<Numbers> byteT{numbersDecl(&Numbers::byteN)};
    dbase::DbfTable<Numbers> shortT{numbersDecl(&Numbers::shortN)};
    dbase::DbfTable<Numbers> ushortT{numbersDecl(&Numbers::ushortN)};
    dbase::DbfTable<Numbers> longT{numbersDecl(&Numbers::longN)};
    dbase::DbfTable<Numbers> ulongT{numbersDecl(&Numbers::ulongN)};
    dbase::DbfTable<Numbers> decimalT{storage::Declaration<Numbers>("NUMBERS", "NUM")
                                          .file([] { return numbersFile; })
                                          .field("CODE", &Numbers::CODE, 6)
                                          .field("N", &Numbers::decimalN, 5, 2)};
};

enum class Kind { Byte, Short, UShort, Long, ULong, Decimal52 };

struct RangeCase {
    Kind kind;
    double stored;
    const char* read;  // the field's value as text; nullptr: the record is refused
};

// GoogleTest finds this function through the namespace of RangeCase and uses it to print the case.
// Fixed notation keeps 9999999999 from being shown as 1e+10.
void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << int(c.kind) << ": " << std::fixed << c.stored;
}

class DbaseRange : public ::testing::TestWithParam<RangeCase> {
protected:
    void SetUp() override {
        setDataFolder(folder.path());
        numbersFile = QStringLiteral(".\\NUMBERS.DBF");
    }
    void TearDown() override { setDataFolder(QString()); }
    // The test works through the base class, so one body serves all the field types. The return
    // after the switch covers a value outside the enumerators, which C++ allows an enum to hold.
    dbase::DbfTableBase& table(Kind k) {
        switch (k) {
            case Kind::Byte:
                return tables.byteT;
            case Kind::Short:
                return tables.shortT;
            case Kind::UShort:
                return tables.ushortT;
            case Kind::Long:
                return tables.longT;
            case Kind::ULong:
                return tables.ulongT;
            case Kind::Decimal52:
                return tables.decimalT;
        }
        return tables.longT;
    }
    DataFolder folder;
    // All six tables name the same file, but a test opens just the one for its kind.
    NumberTables tables;
};

// The record with the value, then one that always fits.
void writeNumbers(const QString& path, double value) {
    DBFHandle h = DBFCreate(path.toLocal8Bit().constData());
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(DBFAddField(h, "CODE", FTString, 6, 0), 0);
    // Fourteen characters with two decimals are just enough for the longest value in the cases,
    // -2147483649.00. A narrower column would spoil the number before the table reads it.
    ASSERT_EQ(DBFAddField(h, "N", FTDouble, 14, 2), 1);
    DBFWriteStringAttribute(h, 0, 0, "FIRST");
    DBFWriteDoubleAttribute(h, 0, 1, value);
    DBFWriteStringAttribute(h, 1, 0, "NEXT");
    DBFWriteDoubleAttribute(h, 1, 1, 7);
    DBFClose(h);
}

TEST_P(DbaseRange, AValueOutOfTheFieldsRangeFailsItsRecordAlone) {
    const RangeCase& c = GetParam();
    writeNumbers(folder.file("NUMBERS.DBF"), c.stored);
    dbase::DbfTableBase& t = table(c.kind);
    ASSERT_EQ(t.open(), 0);
    ASSERT_EQ(t.setFileOrder(), 0);
    const storage::FieldRef n = t.findField(QStringLiteral("N"));
    // Even when the value does not fit, the table moves onto the record and fills its other
    // fields, so the number and CODE are checked before the result.
    const int rc = t.next();
    EXPECT_EQ(t.recordNumber(), 1);
    EXPECT_EQ(t.value(t.findField(QStringLiteral("CODE"))).toString(), QStringLiteral("FIRST"));
    if (c.read) {
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(t.value(n).toString().toStdString(), c.read);
    } else {
        EXPECT_EQ(rc, storage::FileSystemError);
        EXPECT_EQ(storage::errorCode(), storage::FileSystemError);
        // The text has to name both the record and the field, so that the user can find the bad
        // value in the file.
        const QString why = storage::fileErrorText();
        EXPECT_TRUE(why.contains(QStringLiteral("Record 1")) && why.contains(QStringLiteral("N")))
            << why.toStdString();
        // A refused value leaves zero in the field, not the low bits of the number: 256 in a byte
        // would look like 0, but 9999999999 in a long would look like a real amount.
        EXPECT_EQ(t.value(n).toDecimal(), Decimal()) << "never a wrong number";
    }
    // The import goes on with the next record.
    EXPECT_EQ(t.next(), 0);
    EXPECT_EQ(t.recordNumber(), 2);
    // Seven fits every type here, including the decimal with five digits, two of them after the
    // point, so a failure at this record can only come from the one before it.
    EXPECT_EQ(t.value(n).toInt(), 7);
    EXPECT_EQ(t.next(), storage::RecordNotAvailable);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Fields, DbaseRange, ::testing::Values(
    RangeCase{Kind::Long, 9999999999.0, nullptr},
    RangeCase{Kind::Long, 2147483647.0, "2147483647"},
    RangeCase{Kind::Long, 2147483648.0, nullptr},
    RangeCase{Kind::Long, -2147483648.0, "-2147483648"},
    RangeCase{Kind::Long, -2147483649.0, nullptr},
    RangeCase{Kind::Long, 12.75, "12"},
    RangeCase{Kind::ULong, 4294967295.0, "4294967295"},
    RangeCase{Kind::ULong, 4294967296.0, nullptr},
    RangeCase{Kind::ULong, -1.0, nullptr},
    RangeCase{Kind::Byte, 255.0, "255"},
    RangeCase{Kind::Byte, 256.0, nullptr},
    RangeCase{Kind::Byte, -1.0, nullptr},
    RangeCase{Kind::Short, -32768.0, "-32768"},
    RangeCase{Kind::Short, 32768.0, nullptr},
    RangeCase{Kind::UShort, 65535.0, "65535"},
    RangeCase{Kind::UShort, 65536.0, nullptr},
    RangeCase{Kind::Decimal52, 999.99, "999.99"},
    RangeCase{Kind::Decimal52, 1000.0, nullptr},
    RangeCase{Kind::Decimal52, -999.99, "-999.99"}));
// clang-format on

}  // namespace
}  // namespace vesk::test
