// Stations that open the same missing data files at the same moment.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <memory>
#include <vector>

#include "data/file_making.h"
#include "data/globals.h"
#include "data/table_use.h"
#include "data/tables.h"
#include "data/upgrade.h"
#include "data_test_support.h"
#include "platform/fiber/scheduler.h"
#include "platform/storage/errors.h"
#include "platform/ui/dialogs.h"
#include "platform/values/value.h"
#include "support/answers.h"

namespace vesk {
namespace {

// One record per station in every table: its key field holds the station's
// number (offset where another station's seeding could use the low ones).
struct StationRecord {
    storage::TableBase* table;
    const char* keyField;
    int keyOffset;
    const char* nameField;  // a unique name key to fill as well, or nullptr
};

const std::vector<StationRecord>& stationRecords() {
    static const std::vector<StationRecord> records{
        {&ORGANIZ, "ORG:ID_ORG", 0, "ORG:NAME"},     {&VESK_PORUCH, "VES:NOM", 0, nullptr},
        {&VESK_TREB, "TRB:NOM", 0, nullptr},         {&KONFIG, "KON:NOM", 10, nullptr},
        {&VALUTA, "VAL:ID_VAL", 10, "VAL:NAME_VAL"},
    };
    return records;
}

// The orders live in a folder that the stations make as well.
const QString kOrdersInNewFolder = QStringLiteral(".\\base\\docs\\VESK.TPS");

QList<int> stationsIn(const StationRecord& r) {
    QList<int> found;
    storage::TableBase& t = *r.table;
    OpenTable(t);
    t.setFileOrder();
    while (t.next() == 0)
        found << int(t.value(QString::fromLatin1(r.keyField)).toInt()) - r.keyOffset;
    t.close();
    std::sort(found.begin(), found.end());
    return found;
}

// Each station either creates a file or opens the one another station has
// just made: none of them fails, none asks anything, and no station's
// record is lost to another station making the file over again.
TEST(FirstOpenRace, StationsOnAnEmptyFolderAllStartAndKeepEveryRecord) {
    constexpr int kStations = 3;
    constexpr int kRounds = 4;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        test::DataFiles data;
        test::Answers answers;
        // The stations start first, then all get their job at once.
        std::vector<std::unique_ptr<test::Station>> stations;
        for (int s = 1; s <= kStations; ++s)
            stations.push_back(std::make_unique<test::Station>(data.path()));
        for (int s = 1; s <= kStations; ++s)
            stations[s - 1]->start("first-open", {QString::number(s), kOrdersInNewFolder});
        VESK_PATH = kOrdersInNewFolder;

        for (int s = 0; s < kStations; ++s) {
            EXPECT_EQ(stations[s]->finish(), 0)
                << "station " << s + 1 << ": " << stations[s]->said().join("\n").toStdString();
            EXPECT_TRUE(stations[s]->asked().isEmpty())
                << stations[s]->asked().join("\n").toStdString();
        }
        for (const StationRecord& r : stationRecords())
            EXPECT_EQ(stationsIn(r), (QList<int>{1, 2, 3})) << r.table->label().toStdString();
    }
}

bool addOrganization(quint32 id, const QString& name) {
    ORGANIZ.clear();
    ORGANIZ->ID_ORG = id;
    ORGANIZ->NAME = name;
    return ORGANIZ.add() == 0;
}

// The last step of making a file finds it made by another station after
// all: that file is opened as it is, never made again over its records.
TEST(FirstOpenRace, AFileMadeMeanwhileIsOpenedNotMadeAgain) {
    test::DataFiles data;
    test::Answers answers;
    OpenTable(ORGANIZ);
    ASSERT_TRUE(addOrganization(1, QStringLiteral("ООО Ромашка")));
    ORGANIZ.close();

    CreateAndOpen(ORGANIZ, storage::SharedReadWrite);
    ASSERT_TRUE(ORGANIZ.isOpen());
    EXPECT_EQ(ORGANIZ.records(), 1);
    ORGANIZ.close();
}

// A new file is made aside and then takes its name: what an interrupted
// start left under the temporary name is not taken up, nor left behind.
TEST(FirstOpenRace, ANewFileIsMadeAsideAndLeavesNothingBehind) {
    test::DataFiles data;
    test::Answers answers;
    const QString host = hostFileOf(ORGANIZ);
    const QString aside = host + QStringLiteral(".$$$");
    QFile left(aside);
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.write("not a data file");
    left.close();

    CreateAndOpen(ORGANIZ, storage::SharedReadWrite);
    ASSERT_TRUE(ORGANIZ.isOpen());
    EXPECT_EQ(ORGANIZ.records(), 0);
    ORGANIZ.close();
    EXPECT_TRUE(QFileInfo::exists(host));
    EXPECT_FALSE(QFileInfo::exists(aside));
}

}  // namespace
}  // namespace vesk
