// The partner import on dBase files written here, and its window.
#include "directories/import_partner.h"

#include <gtest/gtest.h>
#include <shapefil.h>
#include <sys/stat.h>

#include <QFile>
#include <QProgressBar>
#include <QTreeWidget>
#include <vector>

#include "browse/procedure_support.h"
#include "data/globals.h"
#include "data/partner.h"
#include "directories/directories.h"
#include "directories/import_partner_file.h"
#include "directories_support.h"
#include "platform/fiber/procedures.h"
#include "platform/fiber/scheduler.h"
#include "platform/storage/errors.h"
#include "platform/text/text.h"
#include "platform/ui/window.h"
#include "support/answers.h"
#include "support/driver.h"
#include "support/partner_columns.h"

namespace vesk::test {
namespace {

// The texts that tests vary; the bank and classification codes are the same in every file written
// here. accounts goes into the single field RSCHET, with the settlement account, a blank and the
// correspondent account.
struct Partner {
    QString name;
    QString accounts;
    QString inn;
    QString address;
    QString bank;
};

// Writes a partner file whose language driver byte is `driver`; its texts
// in cp866 unless `windowsText`.
void writePartners(const QString& path, const std::vector<Partner>& partners, int driver = 0x26,
                   bool windowsText = false) {
    // The library stores the number after "LDID/" as the language driver byte of the header. It is
    // written in decimal, so 0x26 becomes "LDID/38".
    const QByteArray codePage = "LDID/" + QByteArray::number(driver);
    DBFHandle h = DBFCreateEx(path.toLocal8Bit().constData(), codePage.constData());
    ASSERT_NE(h, nullptr);
    // The fields are added in the order of kPartnerColumns, and the column numbers from
    // partnerColumn() below depend on that order.
    for (const PartnerColumn& c : kPartnerColumns)
        ASSERT_GE(DBFAddField(h, c.name, c.type, c.width, 0), 0);
    // The library writes the bytes as they come and does not convert them by the driver byte, so a
    // test can pair any byte with either encoding.
    auto text = [&](const QString& s) { return windowsText ? toCp1251(s) : toCp866(s); };
    int row = 0;
    for (const Partner& p : partners) {
        DBFWriteStringAttribute(h, row, partnerColumn("CODE"),
                                QByteArray::number(row + 1).constData());
        DBFWriteStringAttribute(h, row, partnerColumn("ORGNAME"), text(p.name).constData());
        DBFWriteStringAttribute(h, row, partnerColumn("RSCHET"), text(p.accounts).constData());
        DBFWriteStringAttribute(h, row, partnerColumn("CODE_PR"), text(p.inn).constData());
        DBFWriteStringAttribute(h, row, partnerColumn("ADRESS"), text(p.address).constData());
        DBFWriteStringAttribute(h, row, partnerColumn("BANK"), text(p.bank).constData());
        DBFWriteStringAttribute(h, row, partnerColumn("BNKKOD"), "044525225");
        DBFWriteStringAttribute(h, row, partnerColumn("BNKKOD1"), "044525999");
        DBFWriteStringAttribute(h, row, partnerColumn("CODE_OKPO"), "12345678");
        DBFWriteStringAttribute(h, row, partnerColumn("CODE_OKOHX"), "71100");
        DBFWriteDoubleAttribute(h, row, partnerColumn("NNOPER"), row + 1);
        ++row;
    }
    // The header and the last record are sure to be in the file only after this call, so it must
    // come before an import reads it.
    DBFClose(h);
}

// The length of one record as the file's header gives it.
int recordLength(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray top = f.read(12);
    // Bytes 10 and 11 hold the length, low byte first: 0x2c and 0x01 give 0x012c = 300. quint8
    // keeps a byte above 127 from becoming negative when it is widened. The 12 bytes read are just
    // enough for index 11.
    return quint8(top[10]) | quint8(top[11]) << 8;
}

std::vector<Partner> named(std::initializer_list<const char*> names) {
    std::vector<Partner> out;
    for (const char* n : names) out.push_back({QString::fromUtf8(n), {}, {}, {}, {}});
    return out;
}

// Imports on a program thread of its own, ORGANIZ taken as the window takes it.
struct ImportRun {
    // Starts as Failed, so a run that does not reach its end cannot pass for an import.
    PartnerImport::Result result = PartnerImport::Result::Failed;
    QStringList log;
    qint64 added = 0;
    std::vector<std::pair<qint64, qint64>> progress;
};

// onProgress is called from inside the import, after the step has been noted, which lets a test
// change the file halfway. The lambda writes into r by reference, so the import must end before
// this function returns; a test that expects a message therefore queues its answer first.
ImportRun importFile(const QString& path, std::function<void(qint64)> onProgress = {}) {
    ImportRun r;
    runOnNewThread([&] {
        // Declared before import, so ORGANIZ is released only after import has been destroyed.
        TakenTables tables{&ORGANIZ};
        PartnerImport import;
        import.progress = [&](qint64 read, qint64 total) { r.progress.emplace_back(read, total);
        if (onProgress) onProgress(read);
        };
        r.result = import.run(path);
        // Copied out, because import ends with the lambda.
        r.log = import.log;
        r.added = import.added();
});
return r;
}

QString storedName(quint32 id) {
    OrganizRecord o;
    // The marker tells a missing organization from one stored with an empty name.
    return storedOrganization(id, &o) ? o.NAME : QStringLiteral("<none>");
}

class ImportPartnerTest : public ::testing::Test {
protected:
    DirectoryData data_;
    // A second folder, so that the files to import do not lie among the program's tables.
    DataFolder files_;
    QString path(const char* name) const { return files_.file(QString::fromLatin1(name)); }
};

TEST(PartnerAccounts, SplitAtTheBlanksBetweenThemBothTrimmed) {
    const QString rc = QStringLiteral("40702810900000000001");
    const QString kc = QStringLiteral("30101810400000000225");
    // The blank decides where the first account ends. Without one, 65 sevens give both accounts
    // the same first 20 characters, not characters 1 to 20 and 21 to 40. Parts longer than 20 are
    // cut, so 25 ones become 20, and blanks alone after the first account leave the second empty.
    struct Case {
        const char* what;
        QString accounts;
        QString settlement;
        QString correspondent;
    } cases[] = {
        {"one blank", rc + ' ' + kc, rc, kc},
        {"two blanks", rc + "  " + kc, rc, kc},
        {"leading blank", ' ' + rc + ' ' + kc, rc, kc},
        {"account and blanks only", rc + QString(45, ' '), rc, {}},
        {"no blank in all 65 characters", QString(65, '7'), QString(20, '7'), QString(20, '7')},
        {"blank", QString(65, ' '), {}, {}},
        {"longer parts are cut", QString(25, '1') + ' ' + QString(25, '2'), QString(20, '1'),
         QString(20, '2')},
    };
    for (const Case& c : cases) {
        const PartnerAccounts a = splitPartnerAccounts(c.accounts);
        EXPECT_EQ(a.settlement, c.settlement) << c.what;
        EXPECT_EQ(a.correspondent, c.correspondent) << c.what;
    }
}

TEST_F(ImportPartnerTest, EveryFieldLandsInItsOrganizationField) {
    // Both texts are longer than their fields: the address has 150 characters and the bank 13 +
    // 150 = 163. The stored fields must hold exactly the first 100.
    const QString address = QString(150, QChar(u'а'));
    const QString bank = QStringLiteral("ПАО Сбербанк ") + QString(150, QChar(u'б'));
    writePartners(path("p.dbf"), {{QStringLiteral("ООО Ромашка"),
                                   QStringLiteral("40702810900000000001 30101810400000000225"),
                                   QStringLiteral("7701234567"), address, bank}});
    const ImportRun r = importFile(path("p.dbf"));
    ASSERT_EQ(r.result, PartnerImport::Result::Imported);
    OrganizRecord o;
    // The table was empty, so the first partner gets identifier 1.
    ASSERT_TRUE(storedOrganization(1, &o));
    EXPECT_EQ(o.NAME, QStringLiteral("ООО Ромашка"));
    EXPECT_EQ(o.ADRESS, address.left(100));
    EXPECT_EQ(o.INN, QStringLiteral("7701234567"));
    EXPECT_EQ(o.R_C, QStringLiteral("40702810900000000001"));
    EXPECT_EQ(o.K_C, QStringLiteral("30101810400000000225"));
    EXPECT_EQ(o.BANK, bank.left(100));
    EXPECT_EQ(o.BIK, QStringLiteral("044525225"));
    EXPECT_EQ(o.BIK1, QStringLiteral("044525999"));
    EXPECT_EQ(o.OKPO, QStringLiteral("12345678"));
    EXPECT_EQ(o.OKONX, QStringLiteral("71100"));
    // The file gives these two fields nothing, so they must come out empty and 0.
    EXPECT_EQ(o.DOP_SVED, QString());
    EXPECT_EQ(o.SELF, 0);
    EXPECT_EQ(r.log, QStringList{kImportDone});
    // The bar runs over the records of the file.
    ASSERT_FALSE(r.progress.empty());
    // With one record the steps run from 0 of 1, reported before it is read, to 1 of 1.
    EXPECT_EQ(r.progress.front(), std::make_pair(qint64(0), qint64(1)));
    EXPECT_EQ(r.progress.back(), std::make_pair(qint64(1), qint64(1)));
}

TEST_F(ImportPartnerTest, AFailedAddKeepsItsIdentifierFree) {
    // Takes identifiers 1 to 5, so the import begins at 6.
    for (quint32 id = 1; id <= 5; ++id)
        addOrganization(id, QStringLiteral("Организация %1").arg(id));
    // The second name differs from a stored one only in its first letter's case, which is enough
    // for the table to refuse it as a duplicate.
    writePartners(path("p.dbf"), named({"Аврора", "организация 3", "Гамма"}));
    const ImportRun r = importFile(path("p.dbf"));
    ASSERT_EQ(r.result, PartnerImport::Result::Imported);
    // The refused partner had been given 7. The number is not handed to the next one, so the list
    // goes from 6 to 8.
    EXPECT_EQ(storedOrganizationIds(), (QList<quint32>{1, 2, 3, 4, 5, 6, 8}));
    EXPECT_EQ(storedName(6), QStringLiteral("Аврора"));
    EXPECT_EQ(storedName(8), QStringLiteral("Гамма"));
    EXPECT_EQ(r.added, 2);
    // A refused partner takes three lines: the name, the reason and an empty one. The closing line
    // makes 3 + 1 = 4.
    ASSERT_EQ(r.log.size(), 4);
    EXPECT_EQ(r.log[0], QStringLiteral("*** Не удалось импортировать партнера организация 3"));
    EXPECT_TRUE(r.log[1].startsWith(QStringLiteral("Причина : Creates Duplicate Key")))
        << r.log[1].toStdString();
    EXPECT_EQ(r.log[2], QString());
    EXPECT_EQ(r.log[3], kImportDone);
}

TEST_F(ImportPartnerTest, ASecondRunAddsNothingAndLogsEveryPartner) {
    const QString longName =
        QStringLiteral("Общество с ограниченной ответственностью \"Северное сияние\"");
    writePartners(path("p.dbf"),
                  {{QStringLiteral("Аврора"), {}, {}, {}, {}}, {longName, {}, {}, {}, {}}});
    // The second run collides with the names stored here, so both partners must have gone in
    // first.
    ASSERT_EQ(importFile(path("p.dbf")).added, 2);
    const ImportRun again = importFile(path("p.dbf"));
    // Partners that are refused one by one do not make the run itself fail.
    EXPECT_EQ(again.result, PartnerImport::Result::Imported);
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(storedOrganizationIds(), (QList<quint32>{1, 2}));
    // The stored name is whole; its log line stops at 80 characters.
    EXPECT_EQ(storedName(2), longName);
    // Two refused partners with three lines each and the closing line: 2 * 3 + 1 = 7.
    ASSERT_EQ(again.log.size(), 7);
    EXPECT_EQ(again.log[0], QStringLiteral("*** Не удалось импортировать партнера Аврора"));
    // The fixed text takes 38 of the 80 characters, so 42 of the 58 in the name remain.
    const QString cutLine = QStringLiteral("*** Не удалось импортировать партнера ") + longName;
    EXPECT_EQ(again.log[3], cutLine.left(80));
    EXPECT_EQ(again.log[6], kImportDone);
}

TEST_F(ImportPartnerTest, AnEmptyFileAddsNothingAndFinishes) {
    writePartners(path("p.dbf"), {});
    const ImportRun r = importFile(path("p.dbf"));
    EXPECT_EQ(r.result, PartnerImport::Result::Imported);
    // A file without records is a success like any other, with the closing line and no message.
    EXPECT_EQ(r.log, QStringList{kImportDone});
    EXPECT_TRUE(storedOrganizationIds().isEmpty());
}

TEST_F(ImportPartnerTest, APartnerWithoutANameIsLoggedAndSkipped) {
    writePartners(path("p.dbf"), named({"Аврора", "", "Гамма"}));
    const ImportRun r = importFile(path("p.dbf"));
    // The nameless partner uses up identifier 2 just as a failed add does, so the third one gets
    // 3.
    EXPECT_EQ(storedOrganizationIds(), (QList<quint32>{1, 3}));
    ASSERT_EQ(r.log.size(), 4);
    // With no name to follow, the line ends without the blank that otherwise parts the two.
    EXPECT_EQ(r.log[0], QStringLiteral("*** Не удалось импортировать партнера"));
    EXPECT_EQ(r.log[1], QStringLiteral("Причина : не указано наименование партнера"));
}

TEST_F(ImportPartnerTest, TheCodePageComesFromTheLanguageDriverByte) {
    // windowsText says how the texts are written and so which code page the byte has to select.
    // 0x26, 0x65 and 0 stand for the DOS page, so a file that names no page is read as DOS; the
    // other four stand for the Windows one.
    struct Case {
        int driver;
        bool windowsText;
    } cases[] = {{0x26, false}, {0x65, false}, {0, false},  {0xc9, true},
                 {0x57, true},  {0x03, true},  {0x58, true}};
    quint32 id = 0;
    for (const Case& c : cases) {
        // The number makes each name different, as a repeated one would be refused as a duplicate.
        // The letter Ё lies apart from the other capitals in both code pages, so it is a good
        // witness of a wrong choice.
        const QString name = QStringLiteral("ООО Ёлка-%1").arg(c.driver);
        const QString file = path("p.dbf");
        QFile::remove(file);
        writePartners(file, {{name, {}, QStringLiteral("ИНН"), {}, {}}}, c.driver, c.windowsText);
        PartnerFileHeader header;
        // 0 means that the file was accepted; the header is filled for the check on the next line.
        ASSERT_EQ(checkPartnerFile(file, header), 0);
        EXPECT_EQ(header.dosCodePage, !c.windowsText) << c.driver;
        ASSERT_EQ(importFile(file).added, 1) << c.driver;
        // Each case adds one organization to the same table, so the identifiers run from 1 to 7
        // along with the cases.
        EXPECT_EQ(storedName(++id), name) << c.driver;
    }
}

// A file that cannot be trusted: a message, and nothing written.
TEST_F(ImportPartnerTest, ABrokenFileIsRefusedBeforeAnythingIsWritten) {
    // Stored beforehand, so the test also notices a refusal that disturbs what was already there.
    addOrganization(1, QStringLiteral("Своя"));
    writePartners(path("good.dbf"), named({"Аврора", "Бета", "Гамма"}));
    QFile good(path("good.dbf"));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray bytes = good.readAll();
    good.close();
    // Bytes 8 and 9 give the length of the header, low byte first; the records start right after
    // it.
    const int headerLength = quint8(bytes[8]) | quint8(bytes[9]) << 8;
    // Returns a changed copy, so the cases do not add up. Byte 9 is the high byte of the header
    // length: 0x7f makes it at least 0x7f00 = 32512. Byte 11 is that of the record length: 0x05
    // makes it at least 1280.
    auto patched = [&](int at, quint8 value) {
        QByteArray b = bytes;
        b[at] = char(value);
        return b;
    };
    // The cut file still holds its header, one whole record and 300 bytes of the next. The first
    // partner could be read, yet it must not be stored. The two-byte file begins as a dBase file
    // does but ends long before a header would.
    struct Case {
        const char* what;
        QByteArray content;
        const char* problem;
    } cases[] = {
        {"cut in the second record",
         bytes.left(headerLength + recordLength(path("good.dbf")) + 300), "обрезан"},
        {"header longer than the file", patched(9, 0x7f), "длина заголовка"},
        {"record longer than its fields", patched(11, 0x05), "длина записи"},
        {"not a dBase file", QByteArray("Партнеры;ИНН\nАврора;7701\n").repeated(20),
         "не файл dBase"},
        {"shorter than a header", QByteArray("\x03\x01", 2), "не файл dBase"},
    };
    for (const Case& c : cases) {
        const QString file = path("broken.dbf");
        QFile out(file);
        // Truncate matters because the path is reused: a short case would otherwise keep the tail
        // of a longer one.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.content);
        out.close();
        // Made anew for each case, so that lastShown() speaks of this file and not of the one
        // before.
        Answers answers;
        answers.push(Button::OK);
        const ImportRun r = importFile(file);
        // NotOpened means refused before the start; an error after that gives Failed.
        EXPECT_EQ(r.result, PartnerImport::Result::NotOpened) << c.what;
        const QString shown = answers.lastShown().text;
        EXPECT_TRUE(shown.startsWith(kImportCannotStart + QStringLiteral("Invalid Data File (36)")))
            << c.what << ": " << shown.toStdString();
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.problem)))
            << c.what << ": " << shown.toStdString();
        // The refusal goes to the message box alone, and the log stays empty.
        EXPECT_TRUE(r.log.isEmpty()) << c.what;
        EXPECT_EQ(storedOrganizationIds(), QList<quint32>{1}) << c.what;
    }
    {
        Answers answers;
        answers.push(Button::OK);
        EXPECT_EQ(importFile(path("missing.dbf")).result, PartnerImport::Result::NotOpened);
        EXPECT_TRUE(answers.lastShown().text.startsWith(kImportCannotStart +
                                                        QStringLiteral("File Not Found (2)")));
    }
}

// Only a regular file is opened: a pipe would wait for a writer for ever.
TEST_F(ImportPartnerTest, APipeOrAFolderIsRefusedWithoutWaiting) {
    const QString pipe = path("pipe.dbf");
    // The owner may read and write the pipe, so the refusal must come from its kind and not from
    // its permissions.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // An empty file name yields the path of the folder itself.
    for (const QString& file : {pipe, files_.file(QString())}) {
        Answers answers;
        answers.push(Button::OK);
        EXPECT_EQ(importFile(file).result, PartnerImport::Result::NotOpened);
        EXPECT_TRUE(answers.lastShown().text.startsWith(kImportCannotStart +
                                                        QStringLiteral("Access Denied (5)")))
            << answers.lastShown().text.toStdString();
        EXPECT_TRUE(storedOrganizationIds().isEmpty());
    }
}

TEST_F(ImportPartnerTest, AnAccountFieldWithoutABlankGivesBothAccountsItsStart) {
    // Two accounts of 20 digits without a blank between them, filled up with nines to 65
    // characters. The second account is there, but without a blank it is not recognized, so both
    // fields get the first 20 digits.
    const QString digits =
        QStringLiteral("4070281090000000000130101810400000000225") + QString(25, QChar(u'9'));
    writePartners(path("p.dbf"), {{QStringLiteral("Аврора"), digits, {}, {}, {}},
                                  {QStringLiteral("Бета"), digits.left(20), {}, {}, {}}});
    ASSERT_EQ(importFile(path("p.dbf")).added, 2);
    OrganizRecord o;
    ASSERT_TRUE(storedOrganization(1, &o));
    EXPECT_EQ(o.R_C, digits.left(20));
    EXPECT_EQ(o.K_C, digits.left(20));
    // An account followed by blanks only: no correspondent account.
    ASSERT_TRUE(storedOrganization(2, &o));
    EXPECT_EQ(o.R_C, digits.left(20));
    EXPECT_EQ(o.K_C, QString());
}

TEST_F(ImportPartnerTest, AReadErrorRollsEverythingBack) {
    std::vector<Partner> partners;
    for (int i = 1; i <= 20; ++i)
        partners.push_back({QStringLiteral("Партнер %1").arg(i), {}, {}, {}, {}});
    writePartners(path("p.dbf"), partners);
    // Measured now, as the callback needs it to cut the file at whole records.
    const int length = recordLength(path("p.dbf"));
    Answers answers;
    answers.push(Button::OK);
    // The file loses its later records while the first ones are imported.
    const ImportRun r = importFile(path("p.dbf"), [&](qint64 read) {
        // The callback also runs for 0 and for later records. Cutting at 1 means that the file has
        // passed its opening checks and one record has been read.
        if (read != 1) return;
        QFile f(path("p.dbf"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Of the 20 records 20 - 17 = 3 are left, so reading fails at the fourth.
        ASSERT_TRUE(f.resize(f.size() - 17 * length));
    });
    EXPECT_EQ(r.result, PartnerImport::Result::Failed);
    EXPECT_TRUE(answers.lastShown().text.startsWith(
        QStringLiteral("Ошибка чтения справочника : Invalid Data File (36)")))
        << answers.lastShown().text.toStdString();
    EXPECT_FALSE(r.log.contains(kImportDone));
    // value() gives an empty string for an index outside the list, so an empty log fails the
    // comparison and does not stop the program.
    EXPECT_EQ(r.log.value(r.log.size() - 1), QStringLiteral("Импорт отменен."));
    // Partners read before the cut must be gone as well: the import is kept or undone as a whole.
    EXPECT_TRUE(storedOrganizationIds().isEmpty());
}

TEST_F(ImportPartnerTest, TheWindowImportsTheChosenFile) {
    // callProcedure finds the windows by name, so the names must be registered before the first
    // call.
    registerDirectoriesProcedures();
    writePartners(path("p.dbf"), {{QStringLiteral("Аврора"),
                                   QStringLiteral("40702810900000000001 30101810400000000225"),
                                   QStringLiteral("7701234567"), QStringLiteral("г. Москва"),
                                   QStringLiteral("ПАО Сбербанк")},
                                  {QStringLiteral("Бета"), {}, {}, {}, {}}});
    Answers answers;
    const int thread = runOnNewThread([] { callProcedure(QStringLiteral("Import:Partner")); });
    Window* w = findWindow(QStringLiteral("Import:Partner"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->caption(), QStringLiteral("Импорт данных справочника партнеров БЭСТ"));
    EXPECT_EQ(w->focusedControl(), QStringLiteral("file"));
    // The file dialog opens while the button is handled, so its answer has to be waiting.
    answers.pushPath(path("p.dbf"));
    press(QStringLiteral("browse"));
    EXPECT_EQ(answers.lastShown().caption, QStringLiteral("Справочник партнеров БЭСТ"));
    EXPECT_EQ(w->text(QStringLiteral("file")), path("p.dbf"));
    press(QStringLiteral("start"));
    EXPECT_EQ(storedOrganizationIds(), (QList<quint32>{1, 2}));
    auto* log = w->control<QTreeWidget>(QStringLiteral("log"));
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->headerItem()->text(0), QStringLiteral("Ошибки:"));
    ASSERT_EQ(log->topLevelItemCount(), 1);
    EXPECT_EQ(log->topLevelItem(0)->text(0), kImportDone);
    auto* bar = w->control<QProgressBar>(QStringLiteral("progress"));
    EXPECT_EQ(bar->value(), bar->maximum());
    // Together with the line above this means 2 of 2: the bar counts records and has reached the
    // last one. Equality alone would also hold for a bar whose range is empty.
    EXPECT_EQ(bar->maximum(), 2);
    // Again: the log keeps the first run's lines.
    press(QStringLiteral("start"));
    // The second run finds both names stored and adds 2 * 3 + 1 = 7 lines to the one already
    // there.
    EXPECT_EQ(log->topLevelItemCount(), 1 + 7);
    // Saves a picture of the window for viewing when the variable is set; no check depends on it.
    if (qEnvironmentVariableIsSet("VESK_LOOK_DIR"))
        w->frameWidget()->grab().save(qEnvironmentVariable("VESK_LOOK_DIR") +
                                      QStringLiteral("/import_partner.png"));
    closeWindow(w);
    // The procedure ends with its window, and with it the thread that called it.
    EXPECT_FALSE(threadAlive(thread));

    // The partners are in the organization selector.
    const int selector = runOnNewThread([] { callProcedure(QStringLiteral("SELECT:ORG")); });
    Window* list = findWindow(QStringLiteral("SELECT:ORG"));
    ASSERT_NE(list, nullptr);
    // Read through the program's own selector, on another thread, so the imported records must be
    // visible outside the import window too.
    EXPECT_EQ(listColumn(QStringLiteral("list")),
              (QStringList{QStringLiteral("Аврора"), QStringLiteral("Бета")}));
    if (qEnvironmentVariableIsSet("VESK_LOOK_DIR"))
        list->frameWidget()->grab().save(qEnvironmentVariable("VESK_LOOK_DIR") +
                                         QStringLiteral("/select_org.png"));
    closeWindow(list);
    EXPECT_FALSE(threadAlive(selector));
}

}  // namespace
}  // namespace vesk::test
