// Damaged files and what crashed stations leave behind: a damaged key page,
// the whole-file check after a run that did not end normally, leftover
// commit journals, and names of places this system does not have.

#include "support/damage.h"

#include <QDir>
#include <QFile>

#include "platform/storage/connection.h"
#include "storage_fixture.h"

namespace vesk::test {
namespace {

using namespace storage;

class Damage : public StorageTest {
protected:
    void TearDown() override {
        checkFilesOnFirstOpen(false);
        StorageTest::TearDown();
    }

    // Four organizations, the file closed again.
    void fourOrganizations() {
        createAndOpen(org);
        for (quint32 id = 1; id <= 4; ++id)
            ASSERT_EQ(addOrg(org, id, QStringLiteral("Фирма %1").arg(id)), 0);
        org.close();
    }

    // Runs statements on the file outside the tables, as another program
    // would (with the program's collations, which the keys name).
    void alter(const QString& file, const char* sql) {
        std::unique_ptr<storage::detail::Connection> c;
        ASSERT_EQ(storage::detail::Connection::open(folder.file(file), false, 0, c), 0);
        EXPECT_EQ(c->exec(sql), 0) << sql << ": " << fileErrorText().toStdString();
    }

    // The error that ends a reading, with a bound: a reading that goes
    // round for ever gives -1.
    template <class R>
    int readingEnds(storage::Table<R>& t) {
        for (int i = 0; i < 20; ++i)
            if (const int rc = t.next()) return rc;
        return -1;
    }

    void damagePageOf(const QString& name) {
        ASSERT_TRUE(test::damagePageOf(folder.file("ORGAN.TPS"), name)) << name.toStdString();
    }

    QStringList namesByName() {
        QStringList names;
        org.setKey(org.key("ORG:BY_NAME"));
        while (org.next() == 0) names << org->NAME;
        return names;
    }
};

TEST_F(Damage, AReadThatMeetsADamagedKeyPageGives46AndTheRebuildMendsIt) {
    fourOrganizations();
    damagePageOf("RECORDS:BY_NAME");
    ASSERT_EQ(org.open(), 0);  // nothing tells at the open
    EXPECT_TRUE(namesByName().isEmpty());
    EXPECT_EQ(errorCode(), KeyFileMustBeRebuilt);
    org.close();
    // From now on the open tells, for the standard open to rebuild the keys.
    EXPECT_EQ(org.open(), KeyFileMustBeRebuilt);
    org.close();

    ASSERT_EQ(org.buildKeys(), 0) << errorText().toStdString();
    ASSERT_EQ(org.open(), 0);
    EXPECT_EQ(namesByName().size(), 4);
    EXPECT_EQ(errorCode(), RecordNotAvailable);
    EXPECT_EQ(addOrg(org, 5, "ФИРМА 1"), DuplicateKey);
}

TEST_F(Damage, AfterARunThatDidNotEndTheFirstOpenChecksTheWholeFile) {
    fourOrganizations();
    damagePageOf("RECORDS:BY_NAME");
    checkFilesOnFirstOpen(true);
    EXPECT_EQ(org.open(), KeyFileMustBeRebuilt);
    EXPECT_TRUE(org.isOpen());  // open all the same, for the rebuild
    ASSERT_EQ(org.buildKeys(), 0) << errorText().toStdString();
    org.close();
    ASSERT_EQ(org.open(), 0);
    EXPECT_EQ(namesByName().size(), 4);
    org.close();
    // Checked once: a later open reads nothing more.
    EXPECT_EQ(org.open(), 0);
}

TEST_F(Damage, DamageTheKeysDoNotMendIsNoKeyDamage) {
    fourOrganizations();
    damagePageOf("records");
    checkFilesOnFirstOpen(true);
    EXPECT_EQ(org.open(), KeyFileMustBeRebuilt);
    EXPECT_NE(org.buildKeys(), 0);
    org.close();
    EXPECT_EQ(org.open(), InvalidDataFile);
    EXPECT_FALSE(org.isOpen());
}

TEST_F(Damage, ASoundFileOpensAsEverWithTheCheckOn) {
    fourOrganizations();
    checkFilesOnFirstOpen(true);
    ASSERT_EQ(org.open(), 0);
    EXPECT_EQ(namesByName().size(), 4);
}

// A renamed column would read as a text or as nothing at all: the table
// does not open, and no rebuild of its keys pretends to mend it.
TEST_F(Damage, ARenamedColumnIsADamagedFile) {
    for (const char* column : {"ID", "_id", "NAME", "SELF"}) {
        SCOPED_TRACE(column);
        fourOrganizations();
        ASSERT_TRUE(test::renameColumnOf(folder.file("ORGAN.TPS"), "records", column, "X_Y"));
        EXPECT_EQ(org.open(), KeyFileMustBeRebuilt);
        EXPECT_FALSE(org.isOpen());
        EXPECT_EQ(org.buildKeys(), KeyFileMustBeRebuilt);
        EXPECT_EQ(org.open(), KeyFileMustBeRebuilt);
        org.close();
        ASSERT_EQ(org.remove(), 0);
    }
}

TEST_F(Damage, AColumnGoneOrAddedIsADamagedFile) {
    for (const char* sql :
         {"ALTER TABLE records DROP COLUMN SELF", "ALTER TABLE records ADD COLUMN EXTRA INTEGER"}) {
        SCOPED_TRACE(sql);
        fourOrganizations();
        alter("ORGAN.TPS", sql);
        EXPECT_EQ(org.open(), KeyFileMustBeRebuilt);
        EXPECT_FALSE(org.isOpen());
        ASSERT_EQ(org.remove(), 0);
    }
}

// A table gone from its file is missing, as a missing file is.
TEST_F(Damage, ATableGoneFromItsFileIsNotFound) {
    fourOrganizations();
    alter("ORGAN.TPS", "DROP TABLE records");
    EXPECT_EQ(org.open(), FileNotFound);
    EXPECT_FALSE(org.isOpen());
}

// Every name is quoted: one that names no column is an error, never a text.
TEST_F(Damage, AQuotedNameOfNoColumnIsAnError) {
    fourOrganizations();
    for (bool readOnly : {false, true}) {
        std::unique_ptr<storage::detail::Connection> c;
        ASSERT_EQ(storage::detail::Connection::open(folder.file("ORGAN.TPS"), readOnly, 0, c), 0);
        EXPECT_EQ(c->prepare("SELECT \"_id\" FROM \"records\" WHERE \"NO_SUCH\" > 0"), nullptr);
        EXPECT_NE(c->exec("CREATE INDEX \"X\" ON \"records\" (\"NO_SUCH\")"), 0);
    }
}

// A b-tree out of order hands back a row that lies before the last one
// read: reading on from it would go round for ever.
TEST_F(Damage, AReadingThatDoesNotMoveOnEndsWithAnError) {
    createAndOpen(org);
    for (quint32 id = 1; id <= 4; ++id)
        ASSERT_EQ(addOrg(org, id, QStringLiteral("Фирма %1").arg(id), "7700"), 0);
    org.close();
    const QString file = folder.file("ORGAN.TPS");
    // The third of the equal numbers points back at the first record.
    ASSERT_TRUE(test::setRowidOf(file, "RECORDS:BY_INN", 2, 1));
    ASSERT_EQ(org.open(), 0);
    {
        ReadScope reads;  // reading on along the key, entry after entry
        org.setKey(org.key("ORG:BY_INN"));
        EXPECT_EQ(readingEnds(org), KeyFileMustBeRebuilt);
    }
    org.close();
    EXPECT_EQ(org.open(), KeyFileMustBeRebuilt);  // for the standard open to rebuild them
    ASSERT_EQ(org.buildKeys(), 0);
    org.close();

    // The third record's own number says 0, after the second's.
    ASSERT_TRUE(test::setRowidOf(file, "records", 2, 0));
    ASSERT_EQ(org.open(), 0);
    org.setFileOrder();
    EXPECT_EQ(readingEnds(org), InvalidDataFile);
    ReadScope reads;
    org.setFileOrder();
    EXPECT_EQ(readingEnds(org), InvalidDataFile);
}

// A stored value no field of its type holds is damage, never a value read
// as another.
TEST_F(Damage, AValueItsFieldCannotHoldIsADamagedRecord) {
    const struct {
        const char* file;
        const char* sql;
    } cases[] = {
        {"DOC.TPS", "UPDATE records SET KIND = 300"},
        {"DOC.TPS", "UPDATE records SET KIND = -1"},
        {"DOC.TPS", "UPDATE records SET NOM = 4294967296"},
        {"DOC.TPS", "UPDATE records SET NOM = 'двадцать'"},
        {"DOC.TPS", "UPDATE records SET NOM = 1.5"},
        {"DOC.TPS", "UPDATE records SET RATE = 'abc'"},
        {"DOC.TPS", "UPDATE records SET SUMMA = '12.50'"},
        {"DOC.TPS", "UPDATE records SET PRIM = x'41'"},
        {"DOC.TPS", "UPDATE records SET CEL_2 = '123456789012345678901'"},
        {"ORGAN.TPS", "UPDATE records SET SELF = 2147483648"},
        {"ORGAN.TPS", "UPDATE records SET NAME = 'Фирма с именем длиннее поля'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        createAndOpen(org);
        ASSERT_EQ(addOrg(org, 1, "Фирма"), 0);
        org.close();
        createAndOpen(doc);
        doc.clear();
        doc->NOM = 1;
        doc->CEL[1] = QStringLiteral("рубля");
        ASSERT_EQ(doc.add(), 0);
        doc.close();
        alter(c.file, c.sql);
        TableBase& t = QLatin1String(c.file) == "DOC.TPS" ? static_cast<TableBase&>(doc) : org;
        ASSERT_EQ(t.open(), 0);
        t.setFileOrder();
        EXPECT_EQ(t.next(), InvalidDataFile);
        t.close();
        ASSERT_EQ(org.remove(), 0);
        ASSERT_EQ(doc.remove(), 0);
    }
}

TEST_F(Damage, CommitJournalsNoJournalNamesAreRemoved) {
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(folder.file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    const QByteArray liveJournal = QFile::encodeName(folder.file("DOC.TPS-journal"));
    const QByteArray goneJournal = QFile::encodeName(folder.file("VESK.TPS-journal"));
    write("DOC.TPS-journal", "in use");
    const struct {
        const char* name;
        QByteArray content;
        bool kept;
    } cases[] = {
        {"ORGAN.TPS-mj0A1B2C3D", goneJournal + '\0', false},
        {"ORGAN.TPS-mj11111111", goneJournal + '\0' + liveJournal + '\0', true},
        {"VESK.TPS-mj22222222", QByteArray(), true},  // not written out yet, a journal lives
        {"ORGAN.TPS", "not a journal", true},
    };
    for (const auto& c : cases) write(c.name, c.content);
    EXPECT_EQ(removeLeftoverJournals(folder.file("ORGAN.TPS")), 1);
    for (const auto& c : cases) EXPECT_EQ(QFileInfo::exists(folder.file(c.name)), c.kept) << c.name;

    // Once no journal is left, the empty one goes too.
    ASSERT_TRUE(QFile::remove(folder.file("DOC.TPS-journal")));
    EXPECT_EQ(removeLeftoverJournals(folder.file("ORGAN.TPS")), 2);
    EXPECT_TRUE(QFileInfo::exists(folder.file("ORGAN.TPS")));
}

TEST_F(Damage, NamesOfAnotherSystemReachNothingAndMakeNothing) {
    const QStringList before =
        QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const char* name : {"d:\\base\\organ.tps", "D:ORGAN.TPS", "\\\\server\\share\\organ.tps",
                             "//server/share/o.tps"}) {
        SCOPED_TRACE(name);
        OrgFile = QString::fromLatin1(name);
        EXPECT_EQ(org.open(), PathNotFound);
        EXPECT_EQ(org.create(), PathNotFound);
        EXPECT_FALSE(org.isOpen());
    }
    // A relative name inside a data folder of another system.
    setDataFolder(QStringLiteral("d:\\base"));
    OrgFile = QStringLiteral(".\\ORGAN.TPS");
    EXPECT_EQ(org.create(), PathNotFound);
    setDataFolder(folder.path());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    EXPECT_EQ(QDir::current().entryList({"d:*", "D:*", "server*"}, QDir::AllEntries),
              QStringList());
}

}  // namespace
}  // namespace vesk::test
