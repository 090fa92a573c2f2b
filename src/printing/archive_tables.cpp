/*
 * Describes the layout of the three archive tables to the storage layer and creates the table
 * objects that the archive code works with. Each declaration ties stored field names to members of
 * a record struct, names the keys, and points to the global string holding the file name. Those
 * strings start empty and are filled in by ReportArchive::open(), so a table must not be opened
 * before that.
 */
#include "printing/archive_tables.h"

namespace vesk {

// Declarations keep to the address of these strings, so they must stay global objects; assign a
// new name only while the table concerned is closed.
QString ArchiveMainFileName;
QString ArchiveListFileName;
QString ArchivePageFileName;

namespace {

using namespace storage;

// One record per report name, holding its code and the last archive number taken. The unique name
// key lets numberArchive() find a report by name, and the primary code key gives it the highest
// code in use.
const Declaration<ArchiveMainRecord>& mainDeclaration() {
    using R = ArchiveMainRecord;
    // Built on the first call, during the construction of the table that uses it, and therefore
    // destroyed after that table.
    static const auto d =
        Declaration<R>(QStringLiteral("MainArchivFile"), QStringLiteral("ARM"))
            .file(&ArchiveMainFileName)
            .shared()
            .field(QStringLiteral("CODEPROC"), &R::CODEPROC)
            .field(QStringLiteral("NAMEPROC"), &R::NAMEPROC, 50)
            .field(QStringLiteral("NUMBERARCHIV"), &R::NUMBERARCHIV)
            .key(QStringLiteral("ARM:KEYCODEPROC"), {QStringLiteral("CODEPROC")}, Primary)
            .key(QStringLiteral("ARM:KEYNAMEPROC"), {QStringLiteral("NAMEPROC")}, Unique);
    return d;
}

// One record per archive, for all reports together. The key allows duplicates, so the table does
// not enforce one record per archive: that rests on numberArchive() never giving a number twice.
// finish() and remove() find the record by both key fields.
const Declaration<ArchiveListRecord>& listDeclaration() {
    using R = ArchiveListRecord;
    static const auto d =
        Declaration<R>(QStringLiteral("SubArchivFile"), QStringLiteral("ARS"))
            .file(&ArchiveListFileName)
            .shared()
            .field(QStringLiteral("CODEPROC"), &R::CODEPROC)
            .field(QStringLiteral("NUMBERARCHIV"), &R::NUMBERARCHIV)
            .field(QStringLiteral("NUMBERPAGE"), &R::NUMBERPAGE)
            .field(QStringLiteral("INFO"), &R::INFO, 50)
            .field(QStringLiteral("DATEARCHIV"), &R::DATEARCHIV)
            .field(QStringLiteral("TIMEARCHIV"), &R::TIMEARCHIV)
            .field(QStringLiteral("PACK"), &R::PACK)
            .field(QStringLiteral("COEFFPACK"), &R::COEFFPACK)
            .field(QStringLiteral("LANDSCAPE"), &R::LANDSCAPE)
            .field(QStringLiteral("PRINTTOFILE"), &R::PRINTTOFILE)
            .field(QStringLiteral("PRINTTONAME"), &R::PRINTTONAME, 64)
            .field(QStringLiteral("DEVICE"), &R::DEVICE, 64)
            .field(QStringLiteral("FROMPAGE"), &R::FROMPAGE)
            .field(QStringLiteral("TOPAGE"), &R::TOPAGE)
            .field(QStringLiteral("FROMMIN"), &R::FROMMIN)
            .field(QStringLiteral("TOMAX"), &R::TOMAX)
            .field(QStringLiteral("COLLATE"), &R::COLLATE)
            .field(QStringLiteral("DRIVER"), &R::DRIVER, 8)
            .field(QStringLiteral("PORT"), &R::PORT, 80)
            .field(QStringLiteral("CONTEXT"), &R::CONTEXT)
            .field(QStringLiteral("PAPER"), &R::PAPER)
            .field(QStringLiteral("PAPERHEIGHT"), &R::PAPERHEIGHT)
            .field(QStringLiteral("PAPERWIDTH"), &R::PAPERWIDTH)
            .field(QStringLiteral("PERCENT"), &R::PERCENT)
            .field(QStringLiteral("COPIES"), &R::COPIES)
            .field(QStringLiteral("PAPERBIN"), &R::PAPERBIN)
            .field(QStringLiteral("RESOLUTION"), &R::RESOLUTION)
            .field(QStringLiteral("COLOR"), &R::COLOR)
            .field(QStringLiteral("DUPLEX"), &R::DUPLEX)
            .field(QStringLiteral("YRESOLUTION"), &R::YRESOLUTION)
            .field(QStringLiteral("FONTMODE"), &R::FONTMODE)
            .key(QStringLiteral("ARS:KEYCODEPROCARCHIV"),
                 {QStringLiteral("CODEPROC"), QStringLiteral("NUMBERARCHIV")}, Duplicates);
    return d;
}

// The page number alone can be the primary key because each archive has a page file of its own; a
// second add of the same page is refused. IMAGE holds the page as it was or compressed, and only
// PACK in the archive's record tells which.
const Declaration<ArchivePageRecord>& pageDeclaration() {
    using R = ArchivePageRecord;
    static const auto d =
        Declaration<R>(QStringLiteral("PageArchivFile"), QStringLiteral("ARP"))
            .file(&ArchivePageFileName)
            .shared()
            .field(QStringLiteral("CODEPAGE"), &R::CODEPAGE)
            .field(QStringLiteral("IMAGE"), &R::IMAGE)
            .key(QStringLiteral("ARP:KEYPAGE"), {QStringLiteral("CODEPAGE")}, Primary);
    return d;
}

}  // namespace

storage::Table<ArchiveMainRecord> MainArchivFile{mainDeclaration()};
storage::Table<ArchiveListRecord> SubArchivFile{listDeclaration()};
// Unlike the other two, this table moves to another file with each archive, so it has to be closed
// in between.
storage::Table<ArchivePageRecord> PageArchivFile{pageDeclaration()};

}  // namespace vesk
