// Converting data files of older layouts.

#include "data/upgrade.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <functional>

#include "data/globals.h"
#include "data/old_layouts.h"
#include "data/table_use.h"
#include "data/tables.h"
#include "data_test_support.h"
#include "platform/storage/declaration.h"
#include "platform/storage/errors.h"
#include "platform/storage/transaction.h"
#include "platform/ui/dialogs.h"
#include "support/answers.h"
#include "support/data_folder.h"

namespace vesk {
namespace {

using storage::Declaration;
using storage::NoCase;
using storage::Opt;
using storage::Primary;
using storage::Table;
using storage::Unique;
using test::Answers;
using test::DataFiles;

// The layouts earlier versions wrote, as those versions declared them.
QString oldFile;

struct OrgV2 {
    quint32 ID_ORG = 0;
    QString NAME, ADRESS, INN, R_C, BANK, K_C, BIK;
};
// The declaration keeps the address of oldFile, not its value, so the name set last before a
// create or open decides which file is used. The old tables all share this variable. Names are 100
// wide here and the name key allows duplicates.
Table<OrgV2> orgV2{Declaration<OrgV2>("ORGANIZ", "ORG")
                       .file(&oldFile)
                       .field("ID_ORG", &OrgV2::ID_ORG)
                       .field("NAME", &OrgV2::NAME, 100)
                       .field("ADRESS", &OrgV2::ADRESS, 100)
                       .field("INN", &OrgV2::INN, 20)
                       .field("R_C", &OrgV2::R_C, 20)
                       .field("BANK", &OrgV2::BANK, 100)
                       .field("K_C", &OrgV2::K_C, 20)
                       .field("BIK", &OrgV2::BIK, 20)
                       .key("ORG:BY_ID", {"ID_ORG"}, Primary | NoCase | Opt)
                       .key("ORG:BY_NAME", {"NAME"}, NoCase | Opt)};

struct OrgV4 {
    quint32 ID_ORG = 0;
    QString NAME, ADRESS, INN, R_C, BANK, K_C, BIK, BIK1, OKPO, OKONX, DOP_SVED;
    qint32 SELF = 0;
};
// Against layout 2 the name is 200 wide instead of 100, BIK1, OKPO, OKONX, DOP_SVED and SELF are
// added, the name key is unique and there is a key on INN.
Table<OrgV4> orgV4{Declaration<OrgV4>("ORGANIZ", "ORG")
                       .file(&oldFile)
                       .field("ID_ORG", &OrgV4::ID_ORG)
                       .field("NAME", &OrgV4::NAME, 200)
                       .field("ADRESS", &OrgV4::ADRESS, 100)
                       .field("INN", &OrgV4::INN, 20)
                       .field("R_C", &OrgV4::R_C, 20)
                       .field("BANK", &OrgV4::BANK, 100)
                       .field("K_C", &OrgV4::K_C, 20)
                       .field("BIK", &OrgV4::BIK, 20)
                       .field("BIK1", &OrgV4::BIK1, 20)
                       .field("OKPO", &OrgV4::OKPO, 10)
                       .field("OKONX", &OrgV4::OKONX, 10)
                       .field("DOP_SVED", &OrgV4::DOP_SVED, 200)
                       .field("SELF", &OrgV4::SELF)
                       .key("ORG:BY_ID", {"ID_ORG"}, Primary | NoCase | Opt)
                       .key("ORG:BY_NAME", {"NAME"}, Unique | NoCase | Opt)
                       .key("ORG:BY_INN", {"INN"}, NoCase | Opt)};

// The fields both old order layouts have in common, in their stored order. Keys are left to
// withOrderKeys, so that a caller can still append a field of its own before them.
template <class R>
Declaration<R> orders(bool printBik) {
    Declaration<R> d("VESK_PORUCH", "VES");
    d.file(&oldFile)
        .field("NOM", &R::NOM)
        .date("DATA", &R::DATA)
        .field("VID_VESKEG", &R::VID_VESKEG, 20)
        .field("SUMMA1", &R::SUMMA1, 21, 2)
        .field("ID_ORG", &R::ID_ORG)
        .field("ID_VAL", &R::ID_VAL)
        .field("PRIM", &R::PRIM, 255)
        .date("DATE_POL", &R::DATE_POL)
        .field("ID_SELF", &R::ID_SELF)
        .field("VID_OPL", &R::VID_OPL, 10)
        .field("NAZ_VE", &R::NAZ_VE, 10)
        .field("KOD", &R::KOD, 10)
        .field("OCHER_VESK", &R::OCHER_VESK, 20)
        .field("REZ_POLE", &R::REZ_POLE, 10);
    // Without the flag the struct still has PRINT_BIK1, but the file does not: a value put in the
    // buffer is never stored.
    if (printBik) d.field("PRINT_BIK1", &R::PRINT_BIK1, 20);
    return d;
}
template <class R>
Declaration<R> withOrderKeys(Declaration<R> d) {
    return d.key("VES:BY_NOM", {"NOM"}, Unique | NoCase | Opt)
        .key("VES:BY_ORGAN", {"ID_ORG"}, NoCase | Opt)
        .key("VES:BY_DATE", {"DATA"}, NoCase | Opt);
}

struct OrderV1 {
    quint32 NOM = 0, DATA = 0;
    QString VID_VESKEG;
    Decimal SUMMA1;
    quint32 ID_ORG = 0;
    quint8 ID_VAL = 0;
    QString PRIM;
    quint32 DATE_POL = 0, ID_SELF = 0;
    QString VID_OPL, NAZ_VE, KOD, OCHER_VESK, REZ_POLE, PRINT_BIK1;
};
// Deriving from OrderV1 lets one filled OrderV3 be assigned to the buffer of either table; for
// layout 1 the NDS part is simply cut off.
struct OrderV3 : OrderV1 {
    quint8 NDS = 0;
};
Table<OrderV1> orderV1{withOrderKeys(orders<OrderV1>(false))};
Table<OrderV3> orderV3{withOrderKeys(orders<OrderV3>(true).field("NDS", &OrderV3::NDS))};

struct SettingV1 {
    quint8 NOM = 0;
    quint32 ID = 0;
    QString NAME;
};
// KON:BY_NOM is not unique here, so a file of this layout may hold several rows with one number.
// The current layout refuses that.
Table<SettingV1> settingV1{Declaration<SettingV1>("KONFIG", "KON")
                               .file(&oldFile)
                               .field("NOM", &SettingV1::NOM)
                               .field("ID", &SettingV1::ID)
                               .field("NAME", &SettingV1::NAME, 50)
                               .key("KON:BY_ID", {"ID"}, NoCase | Opt)
                               .key("KON:BY_NOM", {"NOM"}, NoCase | Opt)};

struct VersionEntry {
    QString FILELABEL, FILENAME;
    qint32 FILEVERSION = 0;
};
QString versionFile;
// The test's own declaration of the version table, so that entries can be written and read without
// the code under test. Its key covers both label and file name.
Table<VersionEntry> versions{
    Declaration<VersionEntry>("VERSION", "L_UPG")
        .file(&versionFile)
        .cstring("FILELABEL", &VersionEntry::FILELABEL, 255)
        .cstring("FILENAME", &VersionEntry::FILENAME, 255)
        .field("FILEVERSION", &VersionEntry::FILEVERSION)
        .key("L_UPG:KEYFILELABELNAME", {"FILELABEL", "FILENAME"}, Primary | NoCase | Opt)};

// Writes the entry for a label, making the version table if its file is missing. A failed ASSERT
// in here leaves only this function, not the calling test.
void setVersion(const DataFiles& data, const QString& label, int version) {
    versionFile = data.file("File.upg") + "\\!Version";
    if (versions.open() == storage::FileNotFound) {
        ASSERT_EQ(versions.create(), 0);
        ASSERT_EQ(versions.open(), 0);
    }
    // Clearing first leaves FILENAME blank, and the key takes in both fields, so the entry looked
    // for is the one with this label and a blank file name. An entry found is changed in place;
    // otherwise a new one is added, since the primary key allows no second.
    versions.clear();
    versions->FILELABEL = label;
    if (versions.get(versions.key(0)) == 0) {
        versions->FILEVERSION = version;
        ASSERT_EQ(versions.put(), 0);
    } else {
        versions->FILEVERSION = version;
        ASSERT_EQ(versions.add(), 0);
    }
    // Closed after each use, so that the code under test does not meet an open left by the test
    // itself.
    versions.close();
}

// -1 when there is no entry.
int versionOf(const DataFiles& data, const QString& label) {
    versionFile = data.file("File.upg") + "\\!Version";
    // A version table that cannot be opened, for instance because its file does not exist yet,
    // also counts as no entry.
    if (versions.open() != 0) return -1;
    versions.clear();
    versions->FILELABEL = label;
    const int v = versions.get(versions.key(0)) == 0 ? versions->FILEVERSION : -1;
    versions.close();
    return v;
}

// Makes an empty file in an old layout and leaves the table open for adding. The name has to be
// set before the create, which reads it through the declaration. The caller closes the table
// before upgrading.
template <class R>
void createOld(Table<R>& t, const QString& file) {
    oldFile = file;
    ASSERT_EQ(t.create(), 0);
    ASSERT_EQ(t.open(), 0);
}

template <class R>
qint64 countOf(Table<R>& t) {
    // Goes through the standard open, so a file in need of repair or conversion is put right
    // before its records are counted.
    OpenTable(t);
    const qint64 n = t.records();
    t.close();
    return n;
}

TEST(Upgrade, OrganizationsOfVersion2KeepTheirDataAndGainBlankFields) {
    DataFiles data;
    Answers answers;
    createOld(orgV2, data.file("ORGAN.TPS"));
    // Quotes, a semicolon and a piece of SQL in the names show that values are carried over as
    // data and never become part of a statement.
    const QStringList names = {"ООО Ромашка", "ЗАО \"Лютик\"", "ИП Сидоров; DROP TABLE x"};
    for (int i = 0; i < names.size(); ++i) {
        orgV2.clear();
        orgV2->ID_ORG = i + 1;
        orgV2->NAME = names[i];
        orgV2->ADRESS = "Москва, ул. Ленина, " + QString::number(i + 1);
        orgV2->INN = "77010000" + QString::number(i);
        orgV2->BIK = "0445252" + QString::number(i);
        ASSERT_EQ(orgV2.add(), 0);
    }
    orgV2.close();
    // The organizations have their entry under the label ALIAS_ORG, not ORGANIZ.
    setVersion(data, "ALIAS_ORG", 2);

    UpgradeFile(ORGANIZ, ORGANIZ_PATH, false);

    // The plain open neither repairs nor converts, so a result of 0 shows that UpgradeFile alone
    // did the work.
    ASSERT_EQ(ORGANIZ.open(), 0) << "the file has the current layout";
    ORGANIZ.setKey(ORGANIZ.key("ORG:BY_ID"));
    int i = 0;
    while (ORGANIZ.next() == 0) {
        // Guards the index into names: a record too many stops the test here, and one too few is
        // caught by the count after the loop.
        ASSERT_LT(i, names.size());
        EXPECT_EQ(ORGANIZ->ID_ORG, quint32(i + 1));
        EXPECT_EQ(ORGANIZ->NAME, names[i]);
        EXPECT_EQ(ORGANIZ->ADRESS, "Москва, ул. Ленина, " + QString::number(i + 1));
        EXPECT_EQ(ORGANIZ->INN, "77010000" + QString::number(i));
        EXPECT_EQ(ORGANIZ->BIK, "0445252" + QString::number(i));
        EXPECT_EQ(ORGANIZ->BIK1, "");
        EXPECT_EQ(ORGANIZ->OKPO, "");
        EXPECT_EQ(ORGANIZ->DOP_SVED, "");
        EXPECT_EQ(ORGANIZ->SELF, 0);
        ++i;
    }
    EXPECT_EQ(i, names.size());
    ORGANIZ.close();
    EXPECT_EQ(versionOf(data, "ALIAS_ORG"), 5);
    EXPECT_FALSE(QFileInfo::exists(data.file("FileUpg.$$$")));
    EXPECT_TRUE(answers.shown().isEmpty());
}

TEST(Upgrade, OrdersLoseTheVatByteOrGainThePrintFlag) {
    // The current layout of the orders is 2, so from 3 the conversion goes down in number: NDS is
    // dropped and PRINT_BIK1 kept. From 1 it goes up and PRINT_BIK1 is new.
    for (int from : {1, 3}) {
        SCOPED_TRACE(from);
        DataFiles data;
        Answers answers;
        const QString file = data.file("VESK.TPS");
        for (quint32 n = 1; n <= 20; ++n) {
            OrderV3 r;
            r.NOM = n;
            r.DATA = 80000 + n;
            // For n = 13 this is 13000000000000000.29, 19 significant digits. A double cannot hold
            // the fraction at that size, so a conversion that passed the sum through one would
            // lose the .29.
            r.SUMMA1 = *Decimal::parse(QString::number(n) + "000000000000000.29");
            r.ID_ORG = 7;
            r.PRIM = "Оплата по счету " + QString::number(n);
            r.PRINT_BIK1 = "1";
            r.NDS = 20;
            if (from == 1) {
                // The file is made on the first pass only and stays open for the other 19 records.
                if (n == 1) createOld(orderV1, file);
                orderV1.rec() = r;
                ASSERT_EQ(orderV1.add(), 0);
            } else {
                if (n == 1) createOld(orderV3, file);
                orderV3.rec() = r;
                ASSERT_EQ(orderV3.add(), 0);
            }
        }
        orderV1.close();
        orderV3.close();
        setVersion(data, "VESK_PORUCH", from);

        UpgradeFile(VESK_PORUCH, VESK_PATH, false);

        ASSERT_EQ(VESK_PORUCH.open(), 0);
        EXPECT_EQ(VESK_PORUCH.records(), 20);
        VESK_PORUCH.clear();
        VESK_PORUCH->NOM = 13;
        ASSERT_EQ(VESK_PORUCH.get(VESK_PORUCH.key("VES:BY_NOM")), 0);
        EXPECT_EQ(VESK_PORUCH->SUMMA1, *Decimal::parse(u"13000000000000000.29"));
        EXPECT_EQ(VESK_PORUCH->DATA, 80013u);
        EXPECT_EQ(VESK_PORUCH->PRIM, "Оплата по счету 13");
        // Layout 1 never stored the "1" set above, so the field comes out blank; layout 3 did, and
        // it must survive.
        EXPECT_EQ(VESK_PORUCH->PRINT_BIK1, from == 1 ? "" : "1");
        VESK_PORUCH.close();
        EXPECT_EQ(versionOf(data, "VESK_PORUCH"), 2);
    }
}

// A new installation: the files that have older layouts are made empty in
// the current one at once, and their entries carry the current version.
TEST(Upgrade, AMissingFileIsMadeEmptyInTheCurrentLayout) {
    const struct {
        storage::TableBase* table;
        // A pointer, so the path is read when UpgradeFile is called, after the DataFiles of that
        // pass has been set up.
        const QString* name;
        const char* file;
        const char* label;
    } cases[] = {{&VESK_PORUCH, &VESK_PATH, "VESK.TPS", "VESK_PORUCH"},
                 {&VESK_TREB, &TREB_PATH, "TREB.TPS", "VESK_TREB"},
                 {&KONFIG, &KONFIG_PATH, "KONFIG.TPS", "KONFIG"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        DataFiles data;
        Answers answers;
        UpgradeFile(*c.table, *c.name, false);

        EXPECT_TRUE(QFileInfo::exists(data.file(c.file)));
        EXPECT_FALSE(QFileInfo::exists(data.file(kUpgradeTempName)));
        EXPECT_EQ(versionOf(data, c.label), 2);
        // Opened directly, not through the standard open, which could hide a file left in an old
        // layout by converting it now.
        ASSERT_EQ(c.table->open(storage::SharedReadWrite), 0);
        EXPECT_EQ(c.table->records(), 0);
        c.table->close();
        EXPECT_TRUE(answers.shown().isEmpty());
    }
}

// A missing file is made at once in the current layout, not in the old one
// and then converted: it must be stored just as a converted one is.
TEST(Upgrade, AFileMadeNewIsStoredAsOneConvertedFromTheOldLayout) {
    const struct {
        storage::TableBase* table;
        const char* file;
        const char* label;
        int oldVersion;
        // Makes an empty file of the old layout under the given name and closes it again.
        std::function<void(const QString&)> makeOld;
    } cases[] = {
        {&VESK_PORUCH, "VESK.TPS", "VESK_PORUCH", 1,
         [](const QString& f) {
             createOld(orderV1, f);
             orderV1.close();
         }},
        {&KONFIG, "KONFIG.TPS", "KONFIG", 1,
         [](const QString& f) {
             createOld(settingV1, f);
             settingV1.close();
         }},
        {&ORGANIZ, "ORGAN.TPS", "ALIAS_ORG", 2,
         [](const QString& f) {
             createOld(orgV2, f);
             orgV2.close();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QStringList made, converted;
        {
            // Each half has a DataFiles of its own, so the second starts without the file and the
            // version entry the first one made.
            DataFiles data;
            Answers answers;
            UseTable(*c.table);  // the missing file is made as at a first start
            ReleaseTable(*c.table);
            made = test::storedLayoutOf(data.file(c.file));
        }
        {
            DataFiles data;
            Answers answers;
            c.makeOld(data.file(c.file));
            setVersion(data, c.label, c.oldVersion);
            UseTable(*c.table);
            ReleaseTable(*c.table);
            // Shows that a conversion took place; otherwise the comparison below could be between
            // two files made the same way. The current version is 5 for the organizations and 2
            // for the other two.
            ASSERT_EQ(versionOf(data, c.label), c.table == &ORGANIZ ? 5 : 2);
            converted = test::storedLayoutOf(data.file(c.file));
        }
        // Keeps the comparison from passing on two empty or nearly empty lists. Joined with line
        // breaks, a mismatch is printed by gtest as a difference of lines.
        EXPECT_GT(made.size(), 4);
        EXPECT_EQ(made.join('\n').toStdString(), converted.join('\n').toStdString());
    }
}

// The versions recorded while a recording lives are written when it ends,
// all with one commit.
TEST(Upgrade, VersionsRecordedTogetherGoInWithOneCommit) {
    DataFiles data;
    Answers answers;
    // The version table has to exist beforehand, or its making would add commits of its own and
    // there would be nothing to count from.
    setVersion(data, "VALUTA", 1);  // the version table, with an entry already
    const quint32 before = test::commitsOf(data.file("File.upg"));
    {
        // Hides the table of the same name inside this block; versionOf still uses the table. The
        // end of the block destroys the recording, and that is when the entries are written.
        const VersionRecording versions;
        UpgradeFile(VESK_PORUCH, VESK_PATH, false);
        UpgradeFile(KONFIG, KONFIG_PATH, false);
        UpgradeFile(ORGANIZ, ORGANIZ_PATH, false);
        UpgradeFile(VALUTA, VALUTA_PATH, false);
        // versionOf reads the file through an open of its own, so it cannot see what the recording
        // still keeps in memory.
        EXPECT_EQ(versionOf(data, "VESK_PORUCH"), -1) << "written only at the end";
        EXPECT_EQ(test::commitsOf(data.file("File.upg")), before);
    }
    // Three entries are new, for the orders, the settings and the organizations, yet the count of
    // commits goes up by one. A commit for each file would give before + 3.
    EXPECT_EQ(test::commitsOf(data.file("File.upg")), before + 1);
    EXPECT_EQ(versionOf(data, "VESK_PORUCH"), 2);
    EXPECT_EQ(versionOf(data, "KONFIG"), 2);
    EXPECT_EQ(versionOf(data, "ALIAS_ORG"), 5);
    // The entry set at the start is left at 1.
    EXPECT_EQ(versionOf(data, "VALUTA"), 1);
    EXPECT_TRUE(QFileInfo::exists(data.file("VESK.TPS")));
    EXPECT_TRUE(answers.shown().isEmpty());
}

// The version table read for every file of a recording is closed when it
// ends, whether it had versions to write or not.
TEST(Upgrade, TheVersionTableIsClosedWhenTheRecordingEnds) {
    const struct {
        const char* what;
        int konfigVersion;  // KONFIG's entry before
    } cases[] = {{"a version written", 1}, {"nothing to write", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DataFiles data;
        Answers answers;
        // KONFIG.TPS does not exist in either case and is made in layout 2. With the entry at 1 a
        // version has to be written; with 2 the entry is right already.
        setVersion(data, "KONFIG", c.konfigVersion);
        {
            const VersionRecording versions;
            UpgradeFile(KONFIG, KONFIG_PATH, false);
        }
        EXPECT_FALSE(versionTable().isOpen());
        EXPECT_EQ(versionOf(data, "KONFIG"), 2);
        // Nobody holds it: it can be had alone.
        EXPECT_EQ(versionTable().open(storage::Exclusive), 0);
        versionTable().close();
    }
}

// The version table's file is made aside like any data file: what an
// interrupted start left under the temporary name is not taken up.
TEST(Upgrade, TheVersionTableIsMadeAsideAndLeavesNothingBehind) {
    DataFiles data;
    Answers answers;
    const QString aside = data.file("File.upg") + QStringLiteral(".$$$");
    QFile left(aside);
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    // Content that cannot be opened as a table: taking the leftover up would fail, so the upgrade
    // has to replace it.
    left.write("not a data file");
    left.close();

    UpgradeFile(VESK_PORUCH, VESK_PATH, false);

    EXPECT_EQ(versionOf(data, "VESK_PORUCH"), 2);
    EXPECT_FALSE(QFileInfo::exists(aside));
    EXPECT_TRUE(answers.shown().isEmpty());
}

TEST(Upgrade, AFileOfTheCurrentLayoutIsLeftAloneWhateverTheEntrySays) {
    DataFiles data;
    Answers answers;
    // The first use makes the file in the current layout; the entry is then set to 4 on purpose,
    // against what the file is.
    UseTable(ORGANIZ);
    ReleaseTable(ORGANIZ);
    setVersion(data, "ALIAS_ORG", 4);
    const QByteArray before = test::fileBytes(data.file("ORGAN.TPS"));

    UpgradeFile(ORGANIZ, ORGANIZ_PATH, false);

    // Equal bytes rule out a rewrite that would give the same records. The wrong entry is not
    // corrected either, because nothing was converted.
    EXPECT_EQ(test::fileBytes(data.file("ORGAN.TPS")), before);
    EXPECT_EQ(versionOf(data, "ALIAS_ORG"), 4);
}

// Without an entry in the version table, or with a wrong one, the file
// itself tells which old layout it has.
TEST(Upgrade, AnOldFileIsConvertedFromTheLayoutItHasWhateverTheEntrySays) {
    // The file has layout 2 in all three cases, and the entry is missing, names layout 4, or
    // claims the file is current. Trusting the entry would read the file with the wrong fields or
    // skip the conversion.
    const struct {
        const char* what;
        int entry;  // -1: none
    } cases[] = {{"no entry", -1}, {"an entry naming another layout", 4}, {"entry 5", 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DataFiles data;
        Answers answers;
        createOld(orgV2, data.file("ORGAN.TPS"));
        orgV2.clear();
        orgV2->ID_ORG = 7;
        orgV2->NAME = "ООО Ромашка";
        orgV2->BIK = "044525225";
        ASSERT_EQ(orgV2.add(), 0);
        orgV2.close();
        if (c.entry >= 0) setVersion(data, "ALIAS_ORG", c.entry);

        UseTable(ORGANIZ);  // as every window does: this would end the program with message 1
        ORGANIZ.clear();
        ORGANIZ->ID_ORG = 7;
        ASSERT_EQ(ORGANIZ.get(ORGANIZ.key("ORG:BY_ID")), 0);
        EXPECT_EQ(ORGANIZ->NAME, "ООО Ромашка");
        EXPECT_EQ(ORGANIZ->BIK, "044525225");
        ReleaseTable(ORGANIZ);
        EXPECT_EQ(versionOf(data, "ALIAS_ORG"), 5);
        EXPECT_TRUE(answers.shown().isEmpty());
    }
}

TEST(Upgrade, OrdersWithoutAnEntryAreConvertedFromTheNewestLayoutThatFits) {
    DataFiles data;
    Answers answers;
    // No entry is set, so the choice rests on the file alone. Its fields include all those of
    // layout 1, plus PRINT_BIK1 and NDS; trying the oldest layout first could lose the print flag.
    createOld(orderV3, data.file("VESK.TPS"));
    orderV3.clear();
    orderV3->NOM = 12;
    orderV3->PRINT_BIK1 = "1";
    orderV3->NDS = 20;
    ASSERT_EQ(orderV3.add(), 0);
    orderV3.close();

    UpgradeFile(VESK_PORUCH, VESK_PATH, false);

    ASSERT_EQ(VESK_PORUCH.open(), 0);
    VESK_PORUCH.clear();
    VESK_PORUCH->NOM = 12;
    ASSERT_EQ(VESK_PORUCH.get(VESK_PORUCH.key("VES:BY_NOM")), 0);
    EXPECT_EQ(VESK_PORUCH->PRINT_BIK1, "1");  // not taken for layout 1, which has none
    VESK_PORUCH.close();
    EXPECT_EQ(versionOf(data, "VESK_PORUCH"), 2);
}

// A file of the current layout that does not open for another reason is
// the standard open's to repair: it is neither converted nor recorded.
TEST(Upgrade, ACurrentFileThatFailsToOpenOtherwiseIsNotConverted) {
    const struct {
        const char* what;
        storage::TableBase* table;
        const char* file;
        const char* label;
        std::function<void(const QString& file)> damage;
    } cases[] = {
        {"orders with lost keys", &VESK_PORUCH, "VESK.TPS", "VESK_PORUCH",
         [](const QString& f) { ASSERT_TRUE(test::execSql(f, "DROP INDEX \"RECORDS:BY_NOM\"")); }},
        {"organizations with lost keys", &ORGANIZ, "ORGAN.TPS", "ALIAS_ORG",
         [](const QString& f) { ASSERT_TRUE(test::execSql(f, "DROP INDEX \"RECORDS:BY_NAME\"")); }},
        {"a locked settings file", &KONFIG, "KONFIG.TPS", "KONFIG", [](const QString&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DataFiles data;
        Answers answers;
        // The standard open makes the missing file in the current layout, so whatever fails later
        // is not a matter of an old layout.
        OpenTable(*c.table);
        c.table->close();
        // A file with no entry in the version table (copied from elsewhere).
        ASSERT_TRUE(QFile::remove(data.file("File.upg")));
        const QString file = data.file(c.file);
        c.damage(file);
        // The settings are held alone by another open meanwhile.
        Table<KonfigRecord> holder{konfigDeclaration()};
        // Only the settings case needs the lock. The holder lives to the end of the pass, so the
        // file is still held while UpgradeFile runs and during the checks.
        if (c.table == &KONFIG) {
            ASSERT_EQ(holder.open(storage::Exclusive), 0);
        }
        // Taken after the damage, so the comparison shows that the upgrade neither converted the
        // file nor repaired it.
        const QByteArray before = test::fileBytes(file);
        const int entry = versionOf(data, c.label);

        UpgradeFile(*c.table, *nameVariableOf(*c.table), false);

        EXPECT_EQ(test::fileBytes(file), before);
        EXPECT_EQ(versionOf(data, c.label), entry);
        EXPECT_EQ(entry, -1);
        // A failed open must not leave the table open, or the standard open that follows would
        // start from a wrong state.
        EXPECT_FALSE(c.table->isOpen());
        EXPECT_TRUE(answers.shown().isEmpty());
    }
}

TEST(Upgrade, RecordsThatCannotBeConvertedAreReportedAndKept) {
    DataFiles data;
    Answers answers;
    // Settings of version 1 allowed two rows with one number; now the
    // number is unique.
    createOld(settingV1, data.file("KONFIG.TPS"));
    // Two of the four rows have the number 3. The unique key of the current layout takes one of
    // them and refuses the other with error 40, so one record is reported and three are converted.
    const struct {
        int nom;
        int id;
        const char* name;
    } rows[] = {
        {1, 10, "СВОЯ ОРГАНИЗАЦИЯ РУБЛЕВАЯ"}, {3, 0, ",. 1"}, {3, 0, "-=0"}, {4, 0, "Очередность"}};
    for (const auto& r : rows) {
        settingV1.clear();
        settingV1->NOM = r.nom;
        settingV1->ID = r.id;
        settingV1->NAME = QString::fromUtf8(r.name);
        ASSERT_EQ(settingV1.add(), 0);
    }
    settingV1.close();
    setVersion(data, "KONFIG", 1);

    // The answer is queued before the call, because the report is shown from inside UpgradeFile
    // and a question without an answer fails the test.
    answers.push(Button::OK);
    UpgradeFile(KONFIG, KONFIG_PATH, false);

    const Question& q = answers.lastShown();
    EXPECT_EQ(q.caption, "Обновление файла базы данных");
    EXPECT_TRUE(q.text.contains("1 записей")) << q.text.toStdString();
    EXPECT_TRUE(q.text.contains("Creates Duplicate Key (40)")) << q.text.toStdString();
    EXPECT_EQ(countOf(KONFIG), 3);

    // The file as it was, with every record, stays beside the new one.
    const QString backup = data.file("KONFIG.TPS.v1");
    // The suffix is the version converted from, here 1.
    ASSERT_TRUE(QFileInfo::exists(backup));
    EXPECT_TRUE(q.text.contains(QDir::toNativeSeparators(backup)));
    // Points the old declaration at the backup. That it opens with 0 and has four records shows
    // that the copy is complete and still in the old layout.
    oldFile = backup;
    ASSERT_EQ(settingV1.open(), 0);
    EXPECT_EQ(settingV1.records(), 4);
    settingV1.close();
}

TEST(Upgrade, OrganizationsOfVersion4KeepTheirLongNamesAndOwnMarks) {
    DataFiles data;
    Answers answers;
    createOld(orgV4, data.file("ORGAN.TPS"));
    orgV4.clear();
    orgV4->ID_ORG = 4;
    // 190 characters fit the 200 of layout 4 but not the 100 of layout 2, so a name cut to the
    // older width would be noticed. In UTF-8 they take 380 bytes, so the width cannot be a count
    // of bytes.
    orgV4->NAME = QString(190, QChar(u'Я'));
    orgV4->INN = "7701000001";
    orgV4->DOP_SVED = "Главный бухгалтер Иванова";
    orgV4->SELF = 1;
    ASSERT_EQ(orgV4.add(), 0);
    orgV4.close();
    setVersion(data, "ALIAS_ORG", 4);

    UseTable(ORGANIZ);  // the open finds the old layout and upgrades it
    ORGANIZ.clear();
    ORGANIZ->ID_ORG = 4;
    ASSERT_EQ(ORGANIZ.get(ORGANIZ.key("ORG:BY_ID")), 0);
    EXPECT_EQ(ORGANIZ->NAME, QString(190, QChar(u'Я')));
    EXPECT_EQ(ORGANIZ->DOP_SVED, "Главный бухгалтер Иванова");
    EXPECT_EQ(ORGANIZ->SELF, 1);
    ReleaseTable(ORGANIZ);
    EXPECT_EQ(versionOf(data, "ALIAS_ORG"), 5);
    EXPECT_TRUE(answers.shown().isEmpty());
}

// A disk that fills up while the new file is written: the conversion stops,
// the user is told, and the old file is exactly as it was.
// A disk that fills up while the new file is written (the station helper
// converts with files limited in size): the conversion stops, the user is
// told, and the old file is exactly as it was.
TEST(Upgrade, AFailureInTheMiddleLeavesTheOriginalFileUsable) {
    DataFiles data;
    const int count = 3000;
    createOld(orgV2, data.file("ORGAN.TPS"));
    // One transaction around all 3000 adds spares a commit for each record.
    ASSERT_EQ(storage::beginTransaction(5, {&orgV2}), 0);
    for (int i = 1; i <= count; ++i) {
        orgV2.clear();
        orgV2->ID_ORG = i;
        // The filler makes the file big enough: 60 + 90 + 90 = 240 Cyrillic letters a record, 480
        // bytes in UTF-8, give about 1.44 million bytes for 3000 records.
        orgV2->NAME = QStringLiteral("Организация %1 ").arg(i) + QString(60, QChar(u'ж'));
        orgV2->ADRESS = QString(90, QChar(u'а'));
        orgV2->BANK = QString(90, QChar(u'б'));
        ASSERT_EQ(orgV2.add(), 0);
    }
    ASSERT_EQ(storage::commitTransaction(), 0);
    orgV2.close();
    setVersion(data, "ALIAS_ORG", 2);
    const QByteArray before = test::fileBytes(data.file("ORGAN.TPS"));
    // The limit given to the station below, 262144, is a quarter of this size, so the new file
    // runs into it while records are still being copied.
    ASSERT_GT(before.size(), 1024 * 1024);

    // The limit holds for a whole process, so the conversion runs in a station and the test's own
    // files are not affected.
    const test::StationRun run =
        test::runStation(data.path(), "upgrade-on-full-disk", {"262144"}, {Button::OK});
    // Unlike a failed standard open, a failed conversion does not end the program: the one box is
    // answered and the run ends normally.
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.asked.size(), 1);
    EXPECT_TRUE(run.asked[0].startsWith("0|Обновление файла базы данных|Ошибка - ["));
    EXPECT_TRUE(
        run.asked[0].endsWith("при обновлении файла .\\ORGAN.TPS. Файл оставлен без изменений."))
        << run.asked[0].toStdString();

    EXPECT_EQ(test::fileBytes(data.file("ORGAN.TPS")), before);
    EXPECT_FALSE(QFileInfo::exists(data.file("FileUpg.$$$")));
    // The entry must stay at 2 together with the file; moving it on would describe a conversion
    // that did not happen.
    EXPECT_EQ(versionOf(data, "ALIAS_ORG"), 2);
    oldFile = data.file("ORGAN.TPS");
    // Equal bytes could still be blocked by a lock or a leftover journal, so the file is also
    // opened with its old declaration and counted.
    ASSERT_EQ(orgV2.open(), 0);
    EXPECT_EQ(orgV2.records(), count);
    orgV2.close();

    // With room on the disk the next start converts it.
    Answers answers;
    // The same call in this process, which has no limit, succeeds on the same file: the failed
    // attempt left nothing that stands in the way.
    UpgradeFile(ORGANIZ, ORGANIZ_PATH, false);
    EXPECT_EQ(countOf(ORGANIZ), count);
}

}  // namespace
}  // namespace vesk
