// Damaged files and what crashed stations leave behind: a damaged key page,
// the whole-file check after a run that did not end normally, leftover
// commit journals, and names of places this system does not have.

#include "support/damage.h"

#include <QDir>
#include <QFile>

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
