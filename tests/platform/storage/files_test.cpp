// Files: missing files and folders, files of another layout, files that are
// not data files, damaged keys, open modes, creation, removal, renaming.

#include <sqlite3.h>

#include <QDir>
#include <cstdio>
#include <functional>

#include "platform/text/text.h"
#include "storage_fixture.h"

namespace vesk::test {
namespace {

using namespace storage;

// Puts real files in the fixture's folder into a given state, calls a table on them and checks the
// code that comes back and what is left on the disk. The tables `org` and `doc` take their file
// names from the variables OrgFile and DocFile, so assigning one of these sends the next call to
// another file; `alias` is a second view of the file of `org` and plays the other user in the
// locking tests. States the tables would not produce themselves are made around them, with plain
// file calls or with rawSql.
class Files : public StorageTest {
protected:
    // Works over a connection of its own, as another program would. No busy timeout is set, so a
    // lock held on the file fails the SQL at once instead of delaying it. A fatal assertion in
    // here leaves only this helper, and the calling test goes on.
    void rawSql(const QString& file, const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(folder.file(file).toUtf8().constData(), &db), SQLITE_OK);
        // The program's collation, so that this outside writer can keep the keys.
        sqlite3_create_collation(db, "vesk_nocase", SQLITE_UTF16_ALIGNED, nullptr,
                                 [](void*, int la, const void* a, int lb, const void* b) {
                                     // SQLite gives the lengths in bytes, while QStringView counts
                                     // 16-bit units: "Бета" arrives as 8 bytes and is 4
                                     // characters. The aligned encoding is what makes the cast to
                                     // QChar valid.
                                     return compareNoCase(
                                         QStringView(static_cast<const QChar*>(a), la / 2),
                                         QStringView(static_cast<const QChar*>(b), lb / 2));
                                 });
        char* message = nullptr;
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
        EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "");
        // The text is allocated by sqlite3_exec and is the caller's to free; after a success it is
        // null, which sqlite3_free accepts.
        sqlite3_free(message);
        sqlite3_close(db);
    }
};

TEST_F(Files, MissingFileAndFolder) {
    EXPECT_EQ(org.open(), FileNotFound);
    EXPECT_EQ(errorText(), "File Not Found");
    // The declaration holds a pointer to this variable, so the same table object looks at the new
    // path on its next call.
    OrgFile = ".\\NO\\SUCH\\ORGAN.TPS";
    EXPECT_EQ(org.open(), PathNotFound);
    // Creating a table makes the file but not the folders above it.
    EXPECT_EQ(org.create(), PathNotFound);
    EXPECT_FALSE(org.isOpen());
}

TEST_F(Files, CreateGivesAnEmptyTableThatStaysClosed) {
    ASSERT_EQ(org.create(), 0);
    EXPECT_FALSE(org.isOpen());
    ASSERT_EQ(org.open(), 0);
    EXPECT_EQ(org.records(), 0);
    // A second open of the same object is refused and must leave the first as it was: still open,
    // in the mode that open() takes by default.
    EXPECT_EQ(org.open(), FileAlreadyOpen);
    EXPECT_TRUE(org.isOpen());
    EXPECT_EQ(org.openMode(), SharedReadWrite);
}

TEST_F(Files, CreateReplacesTheTableButNoOtherFile) {
    createAndOpen(org);
    ASSERT_EQ(addOrg(org, 1, "Альфа"), 0);
    org.close();
    // Creating over a closed table that exists starts it again from nothing: one record before,
    // none after.
    ASSERT_EQ(org.create(), 0);
    ASSERT_EQ(org.open(), 0);
    EXPECT_EQ(org.records(), 0);
}

TEST_F(Files, PathsUseBackslashesAndIgnoreCase) {
    ASSERT_TRUE(QDir(folder.path()).mkpath("Data/Sub"));
    OrgFile = ".\\Data\\Sub\\Organ.tps";
    createAndOpen(org);
    ASSERT_EQ(addOrg(org, 1, "Альфа"), 0);
    org.close();
    OrgFile = ".\\DATA\\SUB\\ORGAN.TPS";  // the platform's names ignore case
    ASSERT_EQ(org.open(), 0);
    EXPECT_EQ(org.records(), 1);
    // The answer has the spelling found on the disk, not the capitals OrgFile holds at this point.
    EXPECT_EQ(hostPath(OrgFile), folder.file("Data/Sub/Organ.tps"));
    const struct {
        const char* name;
        const char* host;
    } names[] = {
        {".\\Data\\Sub\\Organ.tps", "Data/Sub/Organ.tps"},  // as on the disk
        {".\\Data\\Sub\\ORGAN.TPS", "Data/Sub/Organ.tps"},  // its folder as on the disk
        {".\\data\\Sub\\New.tps", "Data/Sub/New.tps"},      // a file yet to be made
        {".\\Data\\Sub\\New.tps", "Data/Sub/New.tps"},
        {".\\Data\\..\\DATA\\sub\\organ.tps", "Data/Sub/Organ.tps"},
    };
    // Parts that exist take the spelling of the disk and a last part that does not exist keeps its
    // own, so "data" becomes "Data" while "New.tps" stays. The ".." is resolved on the way.
    for (const auto& n : names) EXPECT_EQ(hostPath(n.name), folder.file(n.host)) << n.name;
    EXPECT_EQ(splitTableName("x.rpt\\!Bands").table, "Bands");
}

// A drive or a share of another system, in the name or in the data folder
// a relative name is taken in, is told from the name alone.
TEST_F(Files, NamesOfForeignPlaces) {
    const struct {
        const char* folder;
        const char* name;
        bool foreign;
    } names[] = {
        {"", "d:\\base\\organ.tps", true},
        {"", "\\\\server\\share\\organ.tps\\!Bands", true},
        {"", "//server/share/organ.tps", true},
        {"", ".\\organ.tps", false},
        {"", "\\!Bands", false},
        {"", "", false},
        {"D:\\BASE", "organ.tps", true},
        {"D:\\BASE", "\\data\\organ.tps", false},
        {"D:\\BASE", "/data/organ.tps", false},
    };
    for (const auto& n : names) {
        // An empty folder column stands for the fixture's own folder. The data folder counts only
        // for relative names: with D:\BASE, "organ.tps" is foreign, but "\data\organ.tps" starts
        // at the root and is not.
        setDataFolder(*n.folder ? QString::fromLatin1(n.folder) : folder.path());
        EXPECT_EQ(namesForeignPlace(n.name), n.foreign) << n.folder << " " << n.name;
        EXPECT_EQ(splitTableName(n.name).foreign, n.foreign) << n.folder << " " << n.name;
    }
}

TEST_F(Files, FileOfAnotherLayoutGives47) {
    createAndOpen(org);
    org.close();
    struct Narrow {
        quint32 ID = 0;
        QString NAME;
    };
    // Declared over OrgFile, so it opens the file that `org` has just made, with fewer fields and
    // keys than that file has.
    const auto narrow = Declaration<Narrow>("NARROW", "N")
                            .file(&OrgFile)
                            .field("ID", &Narrow::ID)
                            .field("NAME", &Narrow::NAME, 100)
                            .key("N:BY_ID", {"ID"}, Primary);
    Table<Narrow> old{narrow};
    EXPECT_EQ(old.open(), InvalidRecordDeclaration);
    EXPECT_FALSE(old.isOpen());

    // The same fields with a key that no longer refuses duplicates.
    auto relaxed = OrgDecl;
    // Changed on a copy of the declaration, so OrgDecl itself stays strict for the tables built
    // from it. The flags of one key are enough for a refusal.
    relaxed.keys[1].flags = Duplicates | NoCase | Opt;
    Table<OrgRecord> other{relaxed};
    EXPECT_EQ(other.open(), InvalidRecordDeclaration);

    // An alias with its own prefix is the same layout.
    EXPECT_EQ(alias.open(), 0);
}

TEST_F(Files, TablesInsideOneFile) {
    // What follows "\!" picks the table inside the file, so both variables name one file on the
    // disk.
    OrgFile = ".\\REPORT.RPT\\!Bands";
    DocFile = ".\\REPORT.RPT\\!Objects";
    createAndOpen(org);
    createAndOpen(doc);
    ASSERT_EQ(addOrg(org, 1, "Альфа"), 0);
    doc.clear();
    doc->NOM = 1;
    ASSERT_EQ(doc.add(), 0);
    org.close();
    doc.close();
    ASSERT_EQ(doc.create(), 0);  // replacing one table leaves the other
    ASSERT_EQ(org.open(), 0);
    EXPECT_EQ(org.records(), 1);
    OrgFile = ".\\REPORT.RPT\\!Variables";
    // A new object, because `org` is still open on its own table. A file that is there but lacks
    // the table gives the same code as a file that is missing.
    Table<OrgRecord> missing{OrgDecl};
    EXPECT_EQ(missing.open(), FileNotFound);
}

TEST_F(Files, NotADataFileIsRefusedAndNeverTouched) {
    QFile f(folder.file("ORGAN.TPS"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const QByteArray content("\x01\x02 This is a text file that is not a database at all.\n", 54);
    f.write(content);
    f.close();
    // Noted before the calls under test: a write that put the same bytes back would pass the
    // comparison of the content, but can still show in the time.
    const QDateTime modified = QFileInfo(f).lastModified();

    EXPECT_EQ(org.open(), InvalidDataFile);
    EXPECT_EQ(org.create(), InvalidDataFile);
    EXPECT_EQ(org.buildKeys(), InvalidDataFile);
    EXPECT_EQ(bytesOf("ORGAN.TPS"), content);
    EXPECT_EQ(QFileInfo(f).lastModified(), modified);
    // SQLite makes this file beside the database when a write begins, so its absence shows that no
    // transaction was left half done.
    EXPECT_FALSE(QFileInfo::exists(folder.file("ORGAN.TPS-journal")));
}

TEST_F(Files, EmptyFileIsAFileWithoutTheTable) {
    QFile f(folder.file("ORGAN.TPS"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // To SQLite a file of zero length is a valid database with nothing in it. That is why the code
    // differs from the one for a text file, and why creating the table in it works.
    EXPECT_EQ(org.open(), FileNotFound);
    createAndOpen(org);
}

TEST_F(Files, LostKeysGive46AndAreRebuilt) {
    createAndOpen(org);
    ASSERT_EQ(addOrg(org, 1, "Альфа"), 0);
    org.close();
    // An index is named after its table and key, joined by a colon. Dropping it loses the key and
    // leaves the record in place.
    rawSql("ORGAN.TPS", "DROP INDEX \"RECORDS:BY_NAME\"");
    EXPECT_EQ(org.open(), KeyFileMustBeRebuilt);
    EXPECT_TRUE(org.isOpen());  // open all the same, for the rebuild
    EXPECT_EQ(org.buildKeys(), 0);
    org.close();
    ASSERT_EQ(org.open(), 0);
    // The refusal proves that the rebuilt key is unique and blind to case again: "АЛЬФА" meets the
    // stored "Альфа".
    EXPECT_EQ(addOrg(org, 2, "АЛЬФА"), DuplicateKey);
}

TEST_F(Files, RebuildNamesAKeyTheRecordsNoLongerFit) {
    createAndOpen(org);
    ASSERT_EQ(addOrg(org, 1, "Альфа"), 0);
    org.close();
    // The index has to go first, or it would refuse the second row with the same name. The copied
    // row gets its own _uid and ID, so the name is what collides.
    rawSql(
        "ORGAN.TPS",
        "DROP INDEX \"RECORDS:BY_NAME\"; "
        "INSERT INTO records (_uid, ID, NAME, INN, SELF) SELECT 77, 2, NAME, '', 0 FROM records");
    EXPECT_EQ(org.buildKeys(), DuplicateKey);  // on a closed table: opens and closes it itself
    EXPECT_EQ(errorKey(), "ORG:BY_NAME");
    EXPECT_FALSE(org.isOpen());
}

TEST_F(Files, OpenModesBetweenTwoOpens) {
    createAndOpen(org);
    org.close();
    struct Case {
        int first;
        int second;
        int expected;
    };
    // Both sides must agree. ReadWriteDenyWrite followed by SharedReadOnly passes, since the
    // second does not write; two ReadWriteDenyWrite opens clash, since each wants to write and
    // forbids it to the other.
    const Case cases[] = {
        {SharedReadWrite, SharedReadWrite, 0},
        {SharedReadWrite, Exclusive, FileLocked},
        {Exclusive, SharedReadWrite, FileLocked},
        {Exclusive, SharedReadOnly, FileLocked},
        {SharedReadOnly, Exclusive, FileLocked},
        {ReadWriteDenyWrite, SharedReadOnly, 0},
        {ReadWriteDenyWrite, SharedReadWrite, FileLocked},
        {SharedReadWrite, ReadWriteDenyWrite, FileLocked},
        {SharedReadOnly, ReadWriteDenyWrite, 0},
        {ReadWriteDenyWrite, ReadWriteDenyWrite, FileLocked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
        ASSERT_EQ(org.open(c.first), 0);
        EXPECT_EQ(alias.open(c.second), c.expected);
        EXPECT_EQ(alias.isOpen(), c.expected == 0);
        // Also reached after a refused open, when `alias` is not open, so that each pair starts
        // with both tables closed.
        alias.close();
        org.close();
    }
    // A closed open leaves nothing behind.
    ASSERT_EQ(org.open(Exclusive), 0);
    org.close();
    EXPECT_EQ(alias.open(Exclusive), 0);
}

TEST_F(Files, RemoveAndRenameNeedTheFileClosedEverywhere) {
    createAndOpen(org);
    ASSERT_EQ(addOrg(org, 1, "Альфа"), 0);
    ASSERT_EQ(alias.open(), 0);
    org.close();
    // Here `org` itself is closed; what counts is whether any table still has the file open.
    EXPECT_EQ(org.remove(), FileLocked);  // the alias still has it open
    EXPECT_EQ(org.rename(".\\NEW.TPS"), FileLocked);
    alias.close();

    ASSERT_EQ(org.rename(".\\NEW.TPS"), 0);
    EXPECT_FALSE(QFileInfo::exists(folder.file("ORGAN.TPS")));
    // Renaming moves the file but leaves the variable alone, so the test has to point it at the
    // new name.
    OrgFile = ".\\NEW.TPS";
    ASSERT_EQ(org.open(), 0);
    EXPECT_EQ(org.records(), 1);
    org.close();

    // Never renamed over another file.
    ASSERT_TRUE(QFile(folder.file("OTHER.TPS")).open(QIODevice::WriteOnly));
    // The temporary QFile above made an empty OTHER.TPS and closed it at the end of its statement.
    // Even an empty file is not overwritten.
    EXPECT_EQ(org.rename(".\\OTHER.TPS"), AccessDenied);

    ASSERT_EQ(org.remove(), 0);
    EXPECT_FALSE(QFileInfo::exists(folder.file("NEW.TPS")));
    EXPECT_EQ(org.remove(), FileNotFound);
}

// A connection the last open let go is taken up again by the next open of
// the file; a file that took the name's place in between, or one changed
// meanwhile by another program, is read as it is now.
TEST_F(Files, TheNextOpenReadsTheFileNowAtTheName) {
    // QFile::rename refuses a target that exists, while the POSIX rename replaces it in one step,
    // so the name ORGAN.TPS then leads to a different file.
    const auto renameOver = [this] {
        ASSERT_EQ(std::rename(QFile::encodeName(folder.file("OTHER.TPS")).constData(),
                              QFile::encodeName(folder.file("ORGAN.TPS")).constData()),
                  0);
    };
    const struct {
        const char* what;
        bool whileOpen;  // done while the file is still open
        std::function<void()> replace;
        std::vector<quint32> ids;  // what the next open reads
    } cases[] = {
        {"renamed over it", false, renameOver, {2}},
        {"renamed over it while open", true, renameOver, {2}},
        {"removed and made again",
         false,
         [this] {
             ASSERT_TRUE(QFile::remove(folder.file("ORGAN.TPS")));
             ASSERT_EQ(org.create(), 0);
         },
         {}},
        {"changed by another program",
         false,
         [this] { rawSql("ORGAN.TPS", "UPDATE \"records\" SET \"ID\" = 3"); },
         {3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with record 2 in OTHER.TPS and record 1 in ORGAN.TPS, so the ids read
        // later tell which file was opened. Reading a 1 would mean that the old file was taken up
        // again.
        QFile::remove(folder.file("ORGAN.TPS"));
        OrgFile = ".\\OTHER.TPS";
        createAndOpen(org);
        ASSERT_EQ(addOrg(org, 2, "Вторая"), 0);
        org.close();
        OrgFile = ".\\ORGAN.TPS";
        createAndOpen(org);
        ASSERT_EQ(addOrg(org, 1, "Первая"), 0);
        if (!c.whileOpen) org.close();
        c.replace();
        // In the case done while open, this is the close that lets the connection go, and by then
        // the name already leads to the other file. In the other cases the table is closed before
        // this line.
        org.close();
        ASSERT_EQ(org.open(), 0);
        std::vector<quint32> ids;
        org.setFileOrder();
        while (org.next() == 0) ids.push_back(org->ID);
        EXPECT_EQ(ids, c.ids);
        org.close();
    }
}

// The reads an open makes of the file end with it: another program writes
// to the file at once, without waiting.
TEST_F(Files, AnOpenHoldsNoLockOnTheFile) {
    ASSERT_EQ(org.create(), 0);
    for (const int mode : {SharedReadWrite, Exclusive, SharedReadOnly}) {
        ASSERT_EQ(org.open(mode), 0);
        // Runs while `org` is still open, even as Exclusive: the open modes settle matters between
        // this program's tables and put no lasting SQLite lock on the file.
        rawSql("ORGAN.TPS", "DELETE FROM \"records\"");
        org.close();
    }
}

TEST_F(Files, ErrorTexts) {
    // The codes are written as numbers, not by their names, so that a changed value of a constant
    // fails here.
    const struct {
        int code;
        const char* text;
    } cases[] = {{2, "File Not Found"},
                 {3, "Path Not Found"},
                 {5, "Access Denied"},
                 {32, "File Is Already Locked"},
                 {33, "Record Not Available"},
                 {35, "Record Not Found"},
                 {36, "Invalid Data File"},
                 {40, "Creates Duplicate Key"},
                 {46, "Key File Must Be Rebuilt"},
                 {47, "Invalid Record Declaration"},
                 {52, "File Already Open"},
                 {89, "Record Changed By Another Station"},
                 {90, "File System Error"},
                 {0, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(errorTextOf(c.code), QString::fromLatin1(c.text)) << c.code;
    setFileError(28, "No space left on device");
    // The system's own code 28 is kept apart: the general code becomes 90, File System Error, and
    // fileErrorCode still gives 28.
    EXPECT_EQ(errorCode(), 90);
    EXPECT_EQ(fileErrorCode(), 28);
    EXPECT_EQ(fileErrorText(), "No space left on device");
    EXPECT_EQ(org.send("Recover=10"), "");
    // The send before this succeeded, and with that the 90 set above is gone.
    EXPECT_EQ(errorCode(), 0);
}

}  // namespace
}  // namespace vesk::test
