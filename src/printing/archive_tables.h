#pragma once
// The report archive's files under the archive folder ("DataArchiv" of
// "Environment" in the settings file): the reports ("ArchRptM.ARF"), the
// archives made of them ("ArchRptS.ARF") and one page file per archive
// (<report, 8 digits>\<archive, 8 digits>.ARF). Shared by all threads.

#include <QByteArray>
#include <QString>

#include "platform/storage/table.h"

namespace vesk {

struct ArchiveMainRecord {
    qint32 CODEPROC = 0;      // the report's number; 1, 2, ...
    QString NAMEPROC;         // 50, the name archives of the report are kept under
    qint32 NUMBERARCHIV = 0;  // archives made of the report
};

struct ArchiveListRecord {
    qint32 CODEPROC = 0;
    qint32 NUMBERARCHIV = 0;
    qint32 NUMBERPAGE = 0;
    QString INFO;  // 50
    qint32 DATEARCHIV = 0;
    qint32 TIMEARCHIV = 0;
    quint8 PACK = 0;       // 1: pages compressed
    quint8 COEFFPACK = 0;  // compressed size in percent of the original
    quint8 LANDSCAPE = 0;
    quint8 PRINTTOFILE = 0;
    QString PRINTTONAME;  // 64
    QString DEVICE;       // 64
    qint32 FROMPAGE = 0;
    qint32 TOPAGE = 0;
    qint32 FROMMIN = 0;
    qint32 TOMAX = 0;
    quint8 COLLATE = 0;
    QString DRIVER;  // 8
    QString PORT;    // 80
    quint16 CONTEXT = 0;
    qint16 PAPER = 0;
    qint16 PAPERHEIGHT = 0;
    qint16 PAPERWIDTH = 0;
    qint16 PERCENT = 0;
    qint16 COPIES = 0;
    qint16 PAPERBIN = 0;
    qint16 RESOLUTION = 0;
    qint16 COLOR = 0;
    qint16 DUPLEX = 0;
    qint16 YRESOLUTION = 0;
    qint16 FONTMODE = 0;
};

struct ArchivePageRecord {
    qint32 CODEPAGE = 0;  // page number, from 1
    QByteArray IMAGE;     // the page's file, compressed or as it is
};

// File names the tables are opened under; the archive sets them.
extern QString ArchiveMainFileName;
extern QString ArchiveListFileName;
extern QString ArchivePageFileName;

extern storage::Table<ArchiveMainRecord> MainArchivFile;  // ARM
extern storage::Table<ArchiveListRecord> SubArchivFile;   // ARS
extern storage::Table<ArchivePageRecord> PageArchivFile;  // ARP

}  // namespace vesk
