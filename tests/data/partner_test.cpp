// The partner file of the outside accounting system, as its exports are.

#include "data/partner.h"

#include <gtest/gtest.h>
#include <shapefil.h>

#include <QFile>

#include "data/globals.h"
#include "platform/storage/table.h"
#include "platform/text/text.h"
#include "support/data_folder.h"

namespace vesk {
namespace {

// Describes one DBF field and the value stored in it. The array of these drives both the writing
// and the reading back, so a new column needs only one new row.
struct Column {
    const char* name;
    DBFFieldType type;
    // Width in bytes. The text is stored in cp866, one byte per character, so a Cyrillic letter
    // takes one position here although its UTF-8 literal takes two.
    int width;
    const char* value;  // for numbers, the number
};

// The columns of a partner file, in their order, with one partner.
const Column kColumns[] = {
    {"CODE", FTString, 6, "000123"},
    {"SHORTNAME", FTString, 25, "Ромашка"},
    {"RSCHET", FTString, 65, "40702810400000001234"},
    {"ORGNAME", FTString, 180, "Общество с ограниченной ответственностью \"Ромашка\""},
    {"BNKKOD", FTString, 12, "044525225"},
    {"BNKKOD1", FTString, 12, "044525226"},
    {"BANK", FTString, 180, "ПАО Сбербанк, г. Москва"},
    {"CODE_UH", FTString, 9, "UH1"},
    {"CODE_PR", FTString, 20, "PR1"},
    {"ADRESS", FTString, 240, "Москва, ул. Ёлочная, д. 1"},
    {"NNOPER", FTInteger, 7, "4711"},
    {"STATUS", FTString, 1, "Ю"},
    {"CODE_OKOHX", FTString, 5, "71100"},
    {"CODE_OKPO", FTString, 10, "12345678"},
    {"TYPE_A", FTInteger, 7, "2"},
    {"TELEFON1", FTString, 13, "(495)123-4567"},
    {"TELEFON2", FTString, 13, ""},
    {"RECVIZIT", FTString, 180, "ИНН 7701000001 КПП 770101001"},
    {"CRC", FTInteger, 10, "1234567890"},
    {"ID_ST", FTInteger, 4, "12"},
    {"USER_CODE", FTString, 6, "ADM"},
};

// Writes a one-record file with shapelib, independently of the storage layer, then reads it
// through PARTNER and compares every column.
TEST(Partner, ReadsTheDosCodePageFileOfTheAccountingSystem) {
    test::DataFolder folder;
    const QString path = folder.file("PARTNER.DBF");
    DBFHandle h = DBFCreateEx(QFile::encodeName(path).constData(), "LDID/38");  // cp866
    ASSERT_NE(h, nullptr);
    // Fields are added in array order, so a column's index in kColumns is also its DBF field
    // index, which the write loop relies on.
    for (const Column& c : kColumns)
        ASSERT_GE(DBFAddField(h, c.name, c.type, c.width, 0), 0) << c.name;
    // Writing to record 0 of the empty file creates that record; the remaining columns then fill
    // it in.
    for (int i = 0; i < int(std::size(kColumns)); ++i) {
        const Column& c = kColumns[i];
        if (c.type == FTString)
            DBFWriteStringAttribute(h, 0, i, toCp866(QString::fromUtf8(c.value)).constData());
        else
            DBFWriteDoubleAttribute(h, 0, i, QByteArray(c.value).toDouble());
    }
    // Closing flushes the header and the record to disk, so it has to come before PARTNER opens
    // the same path.
    DBFClose(h);

    // The path is a global setting that has to be in place before the open; it is cleared at the
    // end so that later tests do not inherit it.
    PartnerFileName.get() = path;
    ASSERT_EQ(PARTNER.open(storage::SharedReadOnly), 0);
    PARTNER.setFileOrder();
    ASSERT_EQ(PARTNER.next(), 0);
    // Columns are looked up by name here, so this checks the names and the decoding from cp866,
    // including the letter Ё and the empty TELEFON2.
    for (const Column& c : kColumns) {
        const Value v = PARTNER.value(PARTNER.findField(QString::fromLatin1(c.name)));
        if (c.type == FTString)
            EXPECT_EQ(v.toString(), QString::fromUtf8(c.value)) << c.name;
        else
            EXPECT_EQ(v.toDouble(), QByteArray(c.value).toDouble()) << c.name;
    }
    // Index 3 is the ORGNAME row of kColumns. The typed record must hold the same data as the
    // access by field name.
    EXPECT_EQ(PARTNER->ORGNAME, QString::fromUtf8(kColumns[3].value));
    EXPECT_EQ(PARTNER->CRC, 1234567890.0);
    // One record was written, so the second read must report the end of the file.
    EXPECT_EQ(PARTNER.next(), storage::RecordNotAvailable);
    PARTNER.close();
    PartnerFileName.get().clear();
}

}  // namespace
}  // namespace vesk
