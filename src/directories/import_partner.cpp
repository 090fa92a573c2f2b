#include "directories/import_partner.h"

#include "data/globals.h"
#include "data/partner.h"
#include "data/tables.h"
#include "directories/import_partner_file.h"
#include "directories/window_support.h"
#include "platform/storage/errors.h"
#include "platform/storage/paths.h"
#include "platform/storage/transaction.h"
#include "platform/text/text.h"
#include "platform/ui/dialogs.h"

namespace vesk {

using namespace storage;

namespace {

constexpr int kLogWidth = 80;
constexpr int kAccountWidth = 20;
constexpr int kAccountsWidth = 65;  // PAR:RSCHET
constexpr int kLockWaitSeconds = 10;

const QString kCaption = QStringLiteral("Импорт данных справочника партнеров БЭСТ");

// PARTNER reads its strings as cp866; a file whose language driver names
// the Windows code page is read through this second declaration.
dbase::DbfTable<PartnerRecord>& windowsPartnerTable() {
    // Built once from a copy of partnerDeclaration() with only the oem flag changed, so the field
    // layout is kept in one place.
    static const storage::Declaration<PartnerRecord> declaration = [] {
        storage::Declaration<PartnerRecord> d = partnerDeclaration();
        d.oem = false;
        return d;
    }();
    static dbase::DbfTable<PartnerRecord> table{declaration};
    return table;
}

// "Text (code)" of the current error, with what is wrong in words when known.
QString errorPart(const QString& problem = {}) {
    // Reads the current error, so call this before a rollback or another storage operation can
    // replace it.
    const int code = errorCode();
    QString part = code == FileSystemError
                       ? QStringLiteral("%1 (%2)").arg(fileErrorText()).arg(fileErrorCode())
                       : QStringLiteral("%1 (%2)").arg(errorText()).arg(code);
    if (!problem.isEmpty()) part += QStringLiteral(": ") + problem;
    return part;
}

void say(const QString& text) {
    message(text, kCaption, Icon::Exclamation, Button::OK);
}

QString cut(const QString& text, int width) {
    // Trailing blanks are removed after the cut, because the cut itself may end on one: "ABCD EF"
    // at width 5 becomes "ABCD".
    return clipRight(fitToWidth(text, width));
}

}  // namespace

PartnerAccounts splitPartnerAccounts(const QString& accounts) {
    // The settlement account, the run of blanks between the two, the
    // correspondent account; blanks around either are not part of it.
    const QString text = accounts.trimmed();
    const qsizetype gap = text.indexOf(QLatin1Char(' '));
    if (gap < 0) {
        // A field used to its end without a single blank does not say where
        // one account stops: both take its start. Blanks after an account
        // leave the correspondent account blank.
        const QString settlement = cut(text, kAccountWidth);
        const bool full = accounts.size() >= kAccountsWidth && !accounts.contains(u' ');
        return {settlement, full ? settlement : QString()};
    }
    return {cut(text.left(gap), kAccountWidth), cut(text.mid(gap).trimmed(), kAccountWidth)};
}

void partnerToOrganization(const PartnerRecord& p, quint32 id, OrganizRecord& org) {
    // run passes the same table buffer for each partner, so without this reset a field not set
    // below would keep the previous partner's value.
    org = OrganizRecord{};
    org.ID_ORG = id;
    org.NAME = cut(p.ORGNAME, 200);
    org.ADRESS = cut(p.ADRESS, 100);
    org.INN = cut(p.CODE_PR, 50);
    const PartnerAccounts accounts = splitPartnerAccounts(p.RSCHET);
    org.R_C = accounts.settlement;
    org.K_C = accounts.correspondent;
    org.BANK = cut(p.BANK, 100);
    org.BIK = cut(p.BNKKOD, 20);
    org.BIK1 = cut(p.BNKKOD1, 20);
    org.OKPO = cut(p.CODE_OKPO, 10);
    org.OKONX = cut(p.CODE_OKOHX, 10);
    org.SELF = 0;
}

void PartnerImport::logLine(const QString& line) {
    log.append(cut(line, kLogWidth));
}

void PartnerImport::logFailure(const QString& name, const QString& reason) {
    logLine(QStringLiteral("*** Не удалось импортировать партнера ") + name);
    logLine(QStringLiteral("Причина : ") + reason);
    // The empty line parts this entry from the next one in the log.
    log.append(QString());
}

PartnerImport::Result PartnerImport::run(const QString& fileName) {
    // Reset ahead of the early returns, so that added() gives 0 after a refused run and not the
    // count of the run before.
    added_ = 0;
    PartnerFileHeader header;
    QString problem;
    if (checkPartnerFile(hostPath(fileName), header, &problem) != NoError) {
        say(kImportCannotStart + errorPart(problem));
        return Result::NotOpened;
    }
    dbase::DbfTable<PartnerRecord>& partner = header.dosCodePage ? PARTNER : windowsPartnerTable();
    PartnerFileName.get() = fileName;
    if (partner.open(SharedReadOnly) != NoError) {
        say(kImportCannotStart + errorPart());
        return Result::NotOpened;
    }
    // Closes the partner table on every return from here on. It is declared before the
    // transaction, so it is destroyed after it.
    struct Closer {
        dbase::DbfTableBase& table;
        ~Closer() { table.close(); }
    } closer{partner};

    Transaction transaction;
    if (transaction.begin(kLockWaitSeconds, {&ORGANIZ}) != NoError) {
        say(kImportCannotStart + errorPart());
        return Result::NotStarted;
    }

    // The first identifier follows the highest stored one. Only the end of
    // the key means an empty table: any other error would number over
    // stored organizations.
    ORGANIZ.setKey(ORGANIZ.key(QStringLiteral("ORG:BY_ID")));
    const int last = ORGANIZ.previous();
    if (last != NoError && last != RecordNotAvailable) {
        // The text is built before the rollback, which could change the current error.
        const QString why = errorPart();
        transaction.rollback();  // nobody waits while the user reads
        say(kImportCannotStart + why);
        return Result::NotStarted;
    }
    // With 41 as the highest stored identifier the first new one is 42; an empty table starts at
    // 1.
    const quint32 first = last == NoError ? ORGANIZ->ID_ORG + 1 : 1;

    const qint64 total = header.records;
    qint64 read = 0;
    if (progress) progress(0, total);
    partner.setFileOrder();
    partner.stream();
    int rc;
    while ((rc = partner.next()) == NoError) {
        const PartnerRecord& p = partner.rec();
        const QString name = clipRight(p.ORGNAME);
        if (blankName(name)) {
            // Nothing would keep a nameless organization apart from the others.
            logFailure(name, QStringLiteral("не указано наименование партнера"));
        } else {
            // The identifier follows the partner's place in the file, not the number added. With
            // first = 42, a refused second partner leaves 43 unused and the third still gets 44.
            partnerToOrganization(p, first + quint32(read), ORGANIZ.rec());
            if (ORGANIZ.add() == NoError)
                ++added_;
            else
                logFailure(name, errorPart());
        }
        // Refused partners count too, since this number drives both the identifiers and the
        // progress.
        ++read;
        if (progress) progress(read, total);
    }
    // Taken straight after the loop, before flush() can change the current error. It is used only
    // when the loop ended on something other than RecordNotAvailable, the normal end of the file.
    const QString readError = errorPart();
    partner.flush();
    if (rc != RecordNotAvailable) {
        const QString why = readError;
        transaction.rollback();
        // The rollback took back the partners counted so far, so the count must not report them.
        added_ = 0;
        say(QStringLiteral("Ошибка чтения справочника : %1\nИмпорт отменен, партнеры не добавлены.")
                .arg(why));
        logLine(QStringLiteral("Импорт отменен."));
        return Result::Failed;
    }
    if (transaction.commit() != NoError) {
        // As above, the reason is put into words before the rollback.
        const QString why = errorPart();
        transaction.rollback();
        added_ = 0;
        say(QStringLiteral("Не удалось сохранить импортированных партнеров : %1\nИмпорт отменен, "
                           "партнеры не добавлены.")
                .arg(why));
        logLine(QStringLiteral("Импорт отменен."));
        return Result::Failed;
    }
    logLine(kImportDone);
    return Result::Imported;
}

}  // namespace vesk
