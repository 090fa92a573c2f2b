#include "printing/archive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>

#include "data/globals.h"
#include "data/standard_message.h"
#include "platform/ini/ini.h"
#include "platform/storage/errors.h"
#include "platform/storage/paths.h"
#include "platform/storage/transaction.h"
#include "platform/text/text.h"
#include "platform/ui/dialogs.h"
#include "platform/values/calendar.h"
#include "printing/archive_lzss.h"
#include "printing/archive_tables.h"
#include "reports/preview/print_pages.h"

namespace vesk {

using namespace storage;

namespace {

constexpr int kPiece = 1024;  // a page goes into its BLOB in pieces of this size
constexpr int kAddTries = 3;  // adds of a report record before asking
constexpr int kLockWaitSeconds = 5;

const QString kMainLabel = QStringLiteral("MainArchivFile");
const QString kListLabel = QStringLiteral("SubArchivFile");

QString eightDigits(qint32 n) {
    return QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0'));
}

// Opens an archive file, making it (and its folders) when missing. A file
// that cannot be opened is a message; the program goes on.
bool openArchiveFile(TableBase& table) {
    int rc = table.open(SharedReadWrite);
    if (rc == FileNotFound || rc == PathNotFound) {
        // The folders are made before the file: the first archive of a report has no sub-folder
        // yet.
        QDir().mkpath(QFileInfo(hostPath(table.fileName())).absolutePath());
        rc = table.create();
        if (rc == NoError) rc = table.open(SharedReadWrite);
    }
    if (rc == NoError || rc == FileAlreadyOpen) return true;
    StandardMessage(30, table.fileName());
    return false;
}

// Waits for the files' locks, asking the user whether to go on waiting.
bool beginOn(Transaction& transaction, std::initializer_list<TableBase*> tables,
             const QString& label) {
    while (transaction.begin(kLockWaitSeconds, tables) != NoError) {
        if (StandardMessage(34, QStringLiteral("Put"), label) != Button::Retry) return false;
    }
    return true;
}

// The printer the user chose, which the report was printed through.
void fillPrinterSetup(ArchiveListRecord& r, int pages) {
    const QPrinter& printer = reportPrinter();
    r.PRINTTOFILE = printer.outputFileName().isEmpty() ? 0 : 1;
    r.PRINTTONAME = printer.outputFileName();
    r.DEVICE = printer.printerName();
    r.FROMPAGE = printer.fromPage();
    r.TOPAGE = printer.toPage();
    r.FROMMIN = 1;
    r.TOMAX = pages;
    r.COLLATE = printer.collateCopies() ? 1 : 0;
    r.DRIVER = QPrinterInfo(printer).makeAndModel();
    const QPageLayout layout = printer.pageLayout();
    const QSizeF size = layout.pageSize().size(QPageSize::Millimeter);
    r.PAPER = qint16(layout.pageSize().id());
    r.PAPERHEIGHT = qint16(qRound(size.height() * 10));  // tenths of a millimetre
    r.PAPERWIDTH = qint16(qRound(size.width() * 10));
    r.PERCENT = 100;
    r.COPIES = qint16(printer.copyCount());
    r.PAPERBIN = qint16(printer.paperSource());
    r.RESOLUTION = qint16(printer.resolution());
    r.YRESOLUTION = qint16(printer.resolution());
    r.COLOR = printer.colorMode() == QPrinter::Color ? 2 : 1;
    r.DUPLEX = qint16(printer.duplex() == QPrinter::DuplexNone ? 1 : 2);
}

}  // namespace

QString ArchiveFolder() {
    QString folder = getIni(u"Environment", u"DataArchiv", u"", LayoutIniPath).trimmed();
    if (folder.isEmpty()) folder = QStringLiteral(".\\");
    // Callers append file names directly, so the separator must be there; a forward slash is
    // accepted as well.
    if (!folder.endsWith(QLatin1Char('\\')) && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('\\');
    return folder;
}

ReportArchive::ReportArchive(Setup setup) : setup_(std::move(setup)) {}

// Only closes the files. An archive that was not completed stays on disk unless remove() was
// called before.
ReportArchive::~ReportArchive() {
    release();
}

QString ReportArchive::reportFolder() const {
    return folder_ + eightDigits(report_);
}

// Report 7, archive 12 gives 00000007\00000012.ARF under the archive folder. Valid only once
// numberArchive() has set both numbers.
QString ReportArchive::pageFileName() const {
    return reportFolder() + QLatin1Char('\\') + eightDigits(number_) + QStringLiteral(".ARF");
}

bool ReportArchive::open() {
    folder_ = ArchiveFolder();
    ArchiveMainFileName = folder_ + QStringLiteral("ArchRptM.ARF");
    if (!openArchiveFile(MainArchivFile)) return false;
    if (!numberArchive()) return false;
    ArchiveListFileName = folder_ + QStringLiteral("ArchRptS.ARF");
    ArchivePageFileName = pageFileName();
    if (!openArchiveFile(SubArchivFile)) return false;
    // The record comes before the page file and counts the pages as they are
    // stored: an archive broken off anywhere, the program killed included,
    // claims no page it does not hold.
    if (!addListRecord()) return false;
    if (!openArchiveFile(PageArchivFile)) {
        remove();
        return false;
    }
    return true;
}

// The report's record, made when the name is new, and its next archive
// number, read and raised in one transaction so that two stations never
// take the same number.
bool ReportArchive::numberArchive() {
    Transaction transaction;
    if (!beginOn(transaction, {&MainArchivFile}, kMainLabel)) return false;
    const Key byName = MainArchivFile.key(QStringLiteral("ARM:KEYNAMEPROC"));
    const Key byCode = MainArchivFile.key(QStringLiteral("ARM:KEYCODEPROC"));
    MainArchivFile.clear();
    MainArchivFile->NAMEPROC = setup_.name;
    int rc = MainArchivFile.get(byName);
    if (rc == RecordNotFound) {
        for (int tries = 0;; ++tries) {
            if (tries == kAddTries) {
                if (StandardMessage(25) != Button::Retry) return false;
                tries = 0;
            }
            MainArchivFile.setKey(byCode);
            const int last = MainArchivFile.previous();
            if (last != NoError && last != RecordNotAvailable) {
                StandardMessage(35, kMainLabel);
                return false;
            }
            const qint32 code = last == NoError ? MainArchivFile->CODEPROC + 1 : 1;
            MainArchivFile.clear();
            MainArchivFile->CODEPROC = code;
            MainArchivFile->NAMEPROC = setup_.name;
            MainArchivFile->NUMBERARCHIV = 0;
            if (MainArchivFile.add() == NoError) break;
        }
    } else if (rc != NoError) {
        StandardMessage(35, kMainLabel);
        return false;
    }
    MainArchivFile->NUMBERARCHIV += 1;
    if (MainArchivFile.put() != NoError || transaction.commit() != NoError) {
        AbortTransaction(transaction);
        StandardMessage(31, QStringLiteral("Put"), kMainLabel);
        return false;
    }
    report_ = MainArchivFile->CODEPROC;
    number_ = MainArchivFile->NUMBERARCHIV;
    return true;
}

bool ReportArchive::addListRecord() {
    SubArchivFile.clear();
    ArchiveListRecord& r = SubArchivFile.rec();
    r.CODEPROC = report_;
    r.NUMBERARCHIV = number_;
    r.NUMBERPAGE = 0;
    r.INFO = fitToWidth(setup_.description, 50);
    r.DATEARCHIV = todayDay();
    r.TIMEARCHIV = clockNow();
    r.PACK = setup_.compress ? 1 : 0;
    r.LANDSCAPE = setup_.landscape;
    fillPrinterSetup(r, pageCount());
    if (SubArchivFile.add() != NoError) {
        StandardMessage(14, kListLabel);
        return false;
    }
    listAdded_ = true;
    return true;
}

// The page goes into its BLOB as it is or compressed in memory, so that a
// program killed meanwhile leaves no file of it behind.
bool ReportArchive::storePage(int page) {
    const QString source = setup_.pages.value(page - 1);
    QFile file(hostPath(source));
    if (!file.open(QIODevice::ReadOnly)) {
        StandardMessage(30, source);
        return false;
    }
    QByteArray data;
    data.reserve(file.size());
    char piece[kPiece];
    for (;;) {
        const qint64 n = file.read(piece, kPiece);
        if (n < 0) {
            StandardMessage(30, source);
            return false;
        }
        if (n == 0) break;
        data.append(piece, n);
    }
    file.close();
    PageArchivFile.clear();
    PageArchivFile->CODEPAGE = page;
    if (setup_.compress) {
        PageArchivFile->IMAGE = lzssCompress(data);
        originalTotal_ += data.size();
        compressedTotal_ += PageArchivFile->IMAGE.size();
    } else {
        PageArchivFile->IMAGE = std::move(data);
    }

    // The page and the record's count of pages change together.
    Transaction transaction;
    if (!beginOn(transaction, {&PageArchivFile, &SubArchivFile}, kListLabel)) return false;
    if (PageArchivFile.add() != NoError) {
        AbortTransaction(transaction);
        StandardMessage(30, ArchivePageFileName);
        return false;
    }
    PageArchivFile->IMAGE.clear();
    bool counted = getListRecord();
    if (counted) {
        SubArchivFile->NUMBERPAGE = page;
        counted = SubArchivFile.put() == NoError && transaction.commit() == NoError;
    }
    if (!counted) {
        AbortTransaction(transaction);
        StandardMessage(31, QStringLiteral("Put"), kListLabel);
        return false;
    }
    return true;
}

bool ReportArchive::getListRecord() {
    SubArchivFile.clear();
    SubArchivFile->CODEPROC = report_;
    SubArchivFile->NUMBERARCHIV = number_;
    return SubArchivFile.get(SubArchivFile.key(QStringLiteral("ARS:KEYCODEPROCARCHIV"))) == NoError;
}

void ReportArchive::remove() {
    PageArchivFile.close();
    if (listAdded_) {
        if (!getListRecord() || SubArchivFile.erase() != NoError) {
            StandardMessage(31, QStringLiteral("Delete"), kListLabel);
            return;
        }
        listAdded_ = false;
    }
    PageArchivFile.remove();
    // The report's sub-folder goes when nothing but the driver's lock file is
    // left in it.
    QDir folder(hostPath(reportFolder()));
    const QStringList left =
        folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    if (left == QStringList{QStringLiteral("vesk.lck")}) folder.remove(left.first());
    QDir().rmdir(folder.path());
}

void ReportArchive::finish() {
    if (!setup_.compress || compressedTotal_ <= 0 || originalTotal_ <= 0) return;
    if (getListRecord()) {
        SubArchivFile->COEFFPACK =
            quint8(qMin<qint64>(compressedTotal_ * 100 / originalTotal_, 255));
        if (SubArchivFile.put() == NoError) return;
    }
    StandardMessage(31, QStringLiteral("Put"), kListLabel);
}

// The destructor calls this even after an explicit release(), so closing a table twice must remain
// harmless.
void ReportArchive::release() {
    PageArchivFile.close();
    SubArchivFile.close();
    MainArchivFile.close();
}

}  // namespace vesk
