// A scratch table: records kept in a private temporary file and read back
// in the order of their sort values.
#include "platform/storage/scratch_table.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>
#include <vector>

#include "support/scratch_files.h"

namespace vesk::test {
namespace {

using storage::ScratchTable;
using storage::SortValue;

// A sort value as a case writes it: a key (none: std::nullopt) and a text.
struct Given {
    std::optional<QByteArray> key;
    QString text;
};

Given text(const char* t) {
    return {std::nullopt, QString::fromUtf8(t)};
}

Given keyed(const char* key, const char* t = "") {
    return {QByteArray(key), QString::fromUtf8(t)};
}

// The key a text gives: its first character, as one byte.
QByteArray firstLetter(QStringView t) {
    return t.isEmpty() ? QByteArray() : QByteArray(1, char(t[0].unicode()));
}

// Each case adds records "r1", "r2", ... with their sort values and expects
// them in this order after the sort.
TEST(ScratchTable, GivesTheRecordsInTheOrderOfTheirValuesKeepingTheOrderAddedAmongEquals) {
    const struct {
        const char* name;
        std::vector<std::vector<Given>> records;
        QStringList sorted;
        ScratchTable::KeyOfText keyOfText = firstLetter;
    } cases[] = {
        {"texts with the program's collation, case aside",
         {{text("Яблоко")}, {text("арбуз")}, {text("Ёлка")}, {text("Банан")}, {text("ель")}},
         {"r2", "r4", "r5", "r3", "r1"}},
        {"equal values keep the order added",
         {{text("Б")}, {text("А")}, {text("Б")}, {text("А")}},
         {"r2", "r4", "r1", "r3"}},
        {"keys byte by byte before the texts",
         {{keyed("\x02", "а")}, {keyed("\x01\x05", "б")}, {keyed("\x01", "в")}, {keyed("\x02")}},
         {"r3", "r2", "r4", "r1"}},
        {"equal keys by their texts",
         {{keyed("k", "Б")}, {keyed("k", "а")}, {keyed("k", "Б")}},
         {"r2", "r1", "r3"}},
        {"records without a key get the one their text gives",
         {{keyed("c")}, {text("b-text")}, {keyed("a")}, {text("d")}},
         {"r3", "r2", "r1", "r4"}},
        {"without a way to give them one they keep none and come first",
         {{keyed("c")}, {text("b")}, {keyed("a")}, {text("d")}},
         {"r2", "r4", "r3", "r1"},
         nullptr},
        {"the second value orders those the first finds equal",
         {{text("Б"), keyed("\x02")},
          {text("А"), keyed("\x09")},
          {text("Б"), keyed("\x01")},
          {text("А"), keyed("\x03")}},
         {"r4", "r2", "r3", "r1"}},
        {"no sort values: the order added", {{}, {}, {}}, {"r1", "r2", "r3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int values = c.records.empty() ? 0 : int(c.records.front().size());
        ScratchTable table(values);
        ASSERT_TRUE(table.isOpen());
        EXPECT_EQ(table.sortValues(), values);
        for (size_t i = 0; i < c.records.size(); ++i) {
            std::vector<SortValue> v;
            for (const Given& g : c.records[i])
                v.push_back({g.key ? QByteArrayView(*g.key) : QByteArrayView(), g.text});
            ASSERT_TRUE(table.add(QStringLiteral("r%1").arg(i + 1).toUtf8(), v.data()));
        }
        ASSERT_TRUE(table.sort(c.keyOfText));
        EXPECT_EQ(table.size(), qint64(c.records.size()));
        const QStringList got = recordsOf(table);
        EXPECT_FALSE(table.failed());
        EXPECT_EQ(got, c.sorted);
    }
}

// The records come back byte for byte; the file is in the system's
// temporary folder while the table lives, and goes with it. A sorted table
// takes no more records and its records do not start again.
TEST(ScratchTable, KeepsItsRecordsWholeInAFileThatGoesWithIt) {
    QTemporaryDir temp;
    const TemporaryFolderAt tmp(temp.path());
    const QByteArray zeros("a\0b\0\0c", 6);
    const QByteArray large(200000, 'x');
    QString file;
    {
        ScratchTable table(1);
        ASSERT_TRUE(table.isOpen());
        file = table.fileName();
        EXPECT_EQ(QFileInfo(file).absolutePath(), QFileInfo(temp.path()).absoluteFilePath());
        EXPECT_TRUE(QFileInfo::exists(file));
        const SortValue b{{}, u"b"}, a{{}, u"a"}, c{{}, u"c"};
        ASSERT_TRUE(table.add(large, &b));
        ASSERT_TRUE(table.add(zeros, &a));
        ASSERT_TRUE(table.add(QByteArray(), &c));
        ASSERT_TRUE(table.sort(nullptr));
        EXPECT_FALSE(table.add(zeros, &a));
        QByteArray record;
        ASSERT_TRUE(table.next(record));
        EXPECT_EQ(record, zeros);
        ASSERT_TRUE(table.next(record));
        EXPECT_EQ(record, large);
        ASSERT_TRUE(table.next(record));
        EXPECT_TRUE(record.isEmpty());
        EXPECT_FALSE(table.next(record));
        EXPECT_FALSE(table.next(record));
        EXPECT_FALSE(table.failed());
        EXPECT_EQ(table.size(), 3);
    }
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(QDir(temp.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

}  // namespace
}  // namespace vesk::test
