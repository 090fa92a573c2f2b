#pragma once
// The report archive: the pages of a previewed report, kept as BLOBs in a
// page file of their own, optionally compressed (archive_lzss.h), with the
// printer setup of the moment.
//
//   if (ArchiveReport(pages, landscape, 2, 1, "Реестр", "") == 1) ...   // every page stored
//
// An archive is either whole or gone: a cancel or a failing page removes
// what was stored of it, and one broken off by the program's end claims no
// more pages than it holds. A bad archive folder is a message, never the end
// of the program.

#include <QString>
#include <QStringList>

namespace vesk {

// Archives `pages` (page file names). `mode` 2 offers compression, any other
// value archives without it; `ask` non-zero, or a blank `description`,
// asks for the description in the dialog "Архивация отчета". Returns 1 when
// every page was stored, else 0.
int ArchiveReport(const QStringList& pages, quint8 landscape, quint8 mode, quint8 ask,
                  const QString& name, const QString& description);

// One archive, step by step, without a window. Failures are shown as
// standard messages.
class ReportArchive {
public:
    struct Setup {
        QStringList pages;
        quint8 landscape = 0;
        bool compress = false;
        QString name;         // the report's archive name
        QString description;  // of this archive
    };
    explicit ReportArchive(Setup setup);
    ~ReportArchive();  // releases the files
    ReportArchive(const ReportArchive&) = delete;
    ReportArchive& operator=(const ReportArchive&) = delete;

    // Opens the files, numbers the archive and adds its record.
    bool open();
    int pageCount() const { return int(setup_.pages.size()); }
    // Stores page `page` (1 first); false after a file error.
    bool storePage(int page);
    // Removes this archive: its record, its page file and, when that leaves
    // it empty, the report's sub-folder.
    void remove();
    // After the last page: the compression ratio into the archive's record.
    void finish();
    void release();

    // Where the archive went (after open()).
    qint32 report() const { return report_; }
    qint32 number() const { return number_; }
    QString pageFileName() const;
    QString reportFolder() const;

private:
    bool numberArchive();
    bool addListRecord();
    // This archive's record into the list file's buffer.
    bool getListRecord();
    Setup setup_;
    QString folder_;
    qint32 report_ = 0;
    qint32 number_ = 0;
    qint64 originalTotal_ = 0;
    qint64 compressedTotal_ = 0;
    bool listAdded_ = false;
};

// The archive folder: "DataArchiv" of "Environment" in the settings file,
// ending with "\".
QString ArchiveFolder();

}  // namespace vesk
