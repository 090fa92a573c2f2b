/*
 * Stores a report template as four tables in one file and moves it between that file and a
 * ReportFormatter. Opening puts a TemplateTables set into the formatter, and loading reads
 * properties, bands with their frames, and variables from it, checking values on the way and
 * clearing the template on failure. Saving never edits the template in place: it builds a complete
 * file beside the target and renames it over the target. The empty tables made first in a run are
 * kept in memory and reused for later new files.
 */
#include "reports/file/template_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/storage/errors.h"
#include "platform/storage/file_build.h"
#include "platform/storage/open_mode.h"
#include "platform/storage/paths.h"
#include "platform/storage/read_scope.h"
#include "platform/storage/transaction.h"
#include "platform/text/text.h"
#include "platform/ui/dialogs.h"
#include "reports/model/dictionary.h"
#include "reports/model/local_text.h"
#include "reports/model/report_formatter.h"

namespace vesk {

using namespace storage;

namespace {

// The index is the table number used throughout: 0 PRO, 1 BAN, 2 OBJ, 3 VAR. The TemplateTables
// constructor and openAll pair names with tables by it, so the order must not change.
const char* const kSuffixes[4] = {"\\!Properties", "\\!Bands", "\\!Objects", "\\!Variables"};

// The declaration is given the address of the name, so the string must live as long as the table.
// TemplatePropertiesReader relies on this when it changes its name just before each open.
Declaration<ProRecord> proDeclaration(const QString* name) {
    return Declaration<ProRecord>(QStringLiteral("PRO"), QStringLiteral("PRO"))
        .shared()
        .file(name)
        .field("REPORTTYPE", &ProRecord::REPORTTYPE, 32)
        .field("REPORTNAME", &ProRecord::REPORTNAME, 64)
        .field("LANDSCAPEFLAG", &ProRecord::LANDSCAPEFLAG)
        .field("PAPERWIDTH", &ProRecord::PAPERWIDTH)
        .field("PAPERHEIGHT", &ProRecord::PAPERHEIGHT)
        .field("LEFTINDENT", &ProRecord::LEFTINDENT)
        .field("RIGHTINDENT", &ProRecord::RIGHTINDENT)
        .field("TOPINDENT", &ProRecord::TOPINDENT)
        .field("BOTTOMINDENT", &ProRecord::BOTTOMINDENT)
        .field("FONTNAME", &ProRecord::FONTNAME, 32)
        .field("FONTSIZE", &ProRecord::FONTSIZE)
        .field("FONTCOLOR", &ProRecord::FONTCOLOR)
        .field("FONTSTYLE", &ProRecord::FONTSTYLE)
        .field("FILTER", &ProRecord::FILTER, 1024);
}

// The primary key orders bands by page and then by BANDID. LoadReport walks it, so the BANDID
// values, and not the order of adding, decide the order of the loaded bands.
Declaration<BanRecord> banDeclaration(const QString* name) {
    return Declaration<BanRecord>(QStringLiteral("BAN"), QStringLiteral("BAN"))
        .shared()
        .file(name)
        .field("PAGEID", &BanRecord::PAGEID)
        .field("BANDID", &BanRecord::BANDID)
        .field("PARENTID", &BanRecord::PARENTID)
        .field("BANDTYPE", &BanRecord::BANDTYPE)
        .field("BREAKLEVEL", &BanRecord::BREAKLEVEL)
        .field("XPOSITION", &BanRecord::XPOSITION)
        .field("WIDTH", &BanRecord::WIDTH)
        .field("HEIGHT", &BanRecord::HEIGHT)
        .field("FONTNAME", &BanRecord::FONTNAME, 32)
        .field("FONTSIZE", &BanRecord::FONTSIZE)
        .field("FONTCOLOR", &BanRecord::FONTCOLOR)
        .field("FONTSTYLE", &BanRecord::FONTSTYLE)
        .field("BANDEXPRESSION", &BanRecord::BANDEXPRESSION, 255)
        .field("PAGEBEFORE", &BanRecord::PAGEBEFORE)
        .field("PAGEAFTER", &BanRecord::PAGEAFTER)
        .field("WITHPRIOR", &BanRecord::WITHPRIOR)
        .field("WITHNEXT", &BanRecord::WITHNEXT)
        .key("BAN:KEYBANDID", {"PAGEID", "BANDID"}, Primary);
}

// With the band in the middle of the key, all frames of one band stand together. LoadReport can
// seek to a band's first frame and stop at the first record of another band.
Declaration<ObjRecord> objDeclaration(const QString* name) {
    return Declaration<ObjRecord>(QStringLiteral("OBJ"), QStringLiteral("OBJ"))
        .shared()
        .file(name)
        .field("PAGEID", &ObjRecord::PAGEID)
        .field("BANDID", &ObjRecord::BANDID)
        .field("OBJECTID", &ObjRecord::OBJECTID)
        .field("XPOSITION", &ObjRecord::XPOSITION)
        .field("YPOSITION", &ObjRecord::YPOSITION)
        .field("WIDTH", &ObjRecord::WIDTH)
        .field("HEIGHT", &ObjRecord::HEIGHT)
        .field("FILLCOLOR", &ObjRecord::FILLCOLOR)
        .field("BORDERCOLOR", &ObjRecord::BORDERCOLOR)
        .field("TOPBORDER", &ObjRecord::TOPBORDER)
        .field("BOTTOMBORDER", &ObjRecord::BOTTOMBORDER)
        .field("LEFTBORDER", &ObjRecord::LEFTBORDER)
        .field("RIGHTBORDER", &ObjRecord::RIGHTBORDER)
        .field("LINEWIDTH", &ObjRecord::LINEWIDTH, 1)
        .field("NAME", &ObjRecord::NAME, 40)
        .field("PICTURE", &ObjRecord::PICTURE, 20)
        .field("CONTENTS", &ObjRecord::CONTENTS, 255)
        .field("SPLITENABLE", &ObjRecord::SPLITENABLE)
        .field("ALIGNMENTH", &ObjRecord::ALIGNMENTH)
        .field("ALIGNMENTV", &ObjRecord::ALIGNMENTV)
        .field("FONTNAME", &ObjRecord::FONTNAME, 32)
        .field("FONTSIZE", &ObjRecord::FONTSIZE)
        .field("FONTCOLOR", &ObjRecord::FONTCOLOR)
        .field("FONTSTYLE", &ObjRecord::FONTSTYLE)
        .field("OFFSETLEFT", &ObjRecord::OFFSETLEFT)
        .field("OFFSETRIGHT", &ObjRecord::OFFSETRIGHT)
        .field("OFFSETTOP", &ObjRecord::OFFSETTOP)
        .field("OFFSETBOTTOM", &ObjRecord::OFFSETBOTTOM)
        .field("OFFSETBETWEEN", &ObjRecord::OFFSETBETWEEN)
        .key("OBJ:KEYOBJECTID", {"PAGEID", "BANDID", "OBJECTID"}, Primary);
}

// Many variables may share a reset level, so this key admits duplicates. FIELDNAME can hold the
// name followed by its picture; writeTables joins the two and LoadReport parts them.
Declaration<VarRecord> varDeclaration(const QString* name) {
    return Declaration<VarRecord>(QStringLiteral("VAR"), QStringLiteral("VAR"))
        .shared()
        .file(name)
        .field("FIELDNAME", &VarRecord::FIELDNAME, 64)
        .field("FIELDTOTOTAL", &VarRecord::FIELDTOTOTAL, 512)
        .field("TOTALTYPE", &VarRecord::TOTALTYPE)
        .field("EVALUATEON", &VarRecord::EVALUATEON)
        .field("RESETON", &VarRecord::RESETON)
        .key("VAR:KEYRESETON", {"RESETON"}, Duplicates);
}

// Builds the name of one table inside the file: "a.rpt" with index 1 gives "a.rpt\!Bands".
// Trailing blanks go first, or they would stand between the file name and the suffix.
QString fullTableName(const QString& file, int i) {
    return (clipRight(file) + QLatin1String(kSuffixes[i])).left(300);
}

// The file of the four tables, empty, as this run first made them.
QByteArray& emptyTemplateFile() {
    // Lives until the program ends and is shared by every formatter. It stays empty until
    // keepEmptyTables has read a freshly made file, and fromEmptyTables takes empty as "none yet".
    static QByteArray bytes;
    return bytes;
}

// A new file at `hostFile` holding `bytes`; false when it cannot be written whole.
bool writeWhole(const QString& hostFile, const QByteArray& bytes) {
    QFile file(hostFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const bool whole = file.write(bytes) == bytes.size();
    file.close();
    // A partly written file is removed, so that the callers' fallback of creating the tables one
    // by one starts with no file in the way.
    if (!whole) QFile::remove(hostFile);
    return whole;
}

// A new template file starts as a copy of the empty tables when this run
// made them once already; true when it did.
bool fromEmptyTables(const QString& hostFile) {
    const QByteArray& empty = emptyTemplateFile();
    return !empty.isEmpty() && writeWhole(hostFile, empty);
}

// Keeps the file just made of the four empty tables for the next new one.
void keepEmptyTables(const QString& hostFile) {
    QFile made(hostFile);
    // When the file cannot be read the kept bytes stay as they were, and the next new template is
    // simply made the longer way.
    if (made.open(QIODevice::ReadOnly)) emptyTemplateFile() = made.readAll();
}

// The open with recovery of one table; false (after the message) when it
// cannot be opened.
bool openWithRecovery(ReportFormatter& f, TableBase& table, const QString& name, int mode,
                      bool create) {
    // A locked file gets one recovery request and one more try. A second FileLocked falls to the
    // default case and ends with the CannotOpen message.
    int rc = table.open(mode);
    if (rc == FileLocked) {
        table.send(QStringLiteral("Recover=10"));
        rc = table.open(mode);
    }
    switch (rc) {
        case NoError:
        case FileAlreadyOpen:
            return true;
        case FileNotFound:
            // OpenReportFiles passes create as false, so opening a template never makes a missing
            // one. Only CreateReportFiles gets past this test.
            if (!create) {
                f.Message(int(TemplateMessage::CannotCreate), name);
                return false;
            }
            if (table.create() != NoError) {
                f.Message(int(TemplateMessage::CannotCreate), name);
                return false;
            }
            if (table.open(mode) != NoError) {
                f.Message(int(TemplateMessage::CannotOpenCreated), name);
                return false;
            }
            return true;
        case InvalidRecordDeclaration:
            f.Message(int(TemplateMessage::BadDeclaration), name);
            return false;
        case KeyFileMustBeRebuilt:
            // A table left closed is damaged past its keys (a column gone):
            // no rebuild mends it, and the template cannot load.
            if (!table.isOpen()) {
                f.Message(int(TemplateMessage::LoadFailed), clipRight(f.FILENAME));
                return false;
            }
            // The answer to the message decides: without consent nothing is rebuilt, and the table
            // is closed again because the open had left it open.
            if (!f.Message(int(TemplateMessage::BadKeys), name)) {
                table.close();
                return false;
            }
            // A print run opens read-only; the keys are rebuilt through an
            // open of their own that may write and that nobody shares.
            table.close();
            rc = table.open(Exclusive);
            // The exclusive open meets the same damaged keys, so KeyFileMustBeRebuilt is an
            // expected answer here and buildKeys still runs.
            if ((rc != NoError && rc != KeyFileMustBeRebuilt) || table.buildKeys() != NoError) {
                f.Message(int(TemplateMessage::KeyRebuildFailed), name);
                table.close();
                return false;
            }
            table.close();
            // Back to the caller's own mode. If the keys are still reported as damaged, the code
            // leaves the switch for the CannotOpen message instead of trying another rebuild, so
            // this cannot loop.
            rc = table.open(mode);
            if (rc == NoError || rc == FileAlreadyOpen) return true;
            break;
        default:
            break;
    }
    // Never the end of the program: the caller learns that the open failed.
    f.Message(int(TemplateMessage::CannotOpen), name);
    table.close();
    return false;
}

// Opens the four tables as one set, all or none. The formatter's old tables are closed first, and
// TABLES and OPENEDFILE are filled only after the last open has succeeded, so after a failure the
// formatter has no open template.
bool openAll(ReportFormatter& f, int mode, bool create) {
    CloseReportFiles(f);
    auto tables = std::make_unique<TemplateTables>(f.FILENAME);
    const auto all = tables->all();
    const QString host = hostPath(clipRight(f.FILENAME));
    // A new file gets its four tables in one step where it can (see fromEmptyTables).
    const bool made = create && !QFileInfo::exists(host) && !fromEmptyTables(host);
    // A table still missing is created inside openWithRecovery, which is how a new file gets its
    // tables when no kept copy could be used.
    for (int i = 0; i < 4; ++i) {
        if (!openWithRecovery(f, *all[i], tables->tableName(i), mode, create)) {
            for (TableBase* t : all) t->close();
            return false;
        }
    }
    // Reached only when the loop above had to make every table itself, and before a record can
    // have been added, so the bytes read are those of empty tables.
    if (made) keepEmptyTables(host);
    // Ownership passes to the formatter, together with the function that will delete the set.
    f.TABLES = {tables.release(), {[](TemplateTables* t) { delete t; }}};
    // writeTemplate compares this name with its target to learn whether it is replacing the open
    // template, so it is stored without trailing blanks.
    f.OPENEDFILE = clipRight(f.FILENAME).left(144);
    return true;
}

// A damaged or foreign file: the load stops with the message and leaves
// nothing half-loaded behind.
bool loadFailed(ReportFormatter& f, int code = InvalidDataFile) {
    // A code passed by the caller is always set. With the default code, an error already posted is
    // kept, and InvalidDataFile is set only when there is none, as after a failed range check.
    if (errorCode() == NoError || code != InvalidDataFile) setError(code);
    f.ClearTemplate();
    f.Message(int(TemplateMessage::LoadFailed), clipRight(f.FILENAME));
    return false;
}

// Positions and lengths a paper can hold.
bool onPaper(std::initializer_list<std::int32_t> values) {
    for (const std::int32_t v : values)
        if (!FitsPaper(v)) return false;
    return true;
}

// Packs two texts into the one BANDEXPRESSION column with a zero character between them: "A" and
// "B" become three characters. A blank trailing text adds no separator, and LoadReport splits at
// the first zero. The cut at 255 is the width of the column.
QString joinedExpression(const ReportBand& b) {
    QString joined = clipRight(b.BANDEXPRESSION);
    if (!clipRight(b.TRAILINGTEXT).isEmpty()) joined += QChar(0) + b.TRAILINGTEXT;
    return joined.left(255);
}

// Writes every record of the formatter into freshly created tables.
int writeTables(ReportFormatter& f, TemplateTables& t) {
    t.PRO.clear();
    ProRecord& p = t.PRO.rec();
    p.REPORTTYPE = f.REPORTTYPE;
    p.REPORTNAME = f.REPORTNAME;
    p.LANDSCAPEFLAG = f.LANDSCAPEFLAG;
    p.PAPERWIDTH = f.PAPERWIDTH;
    p.PAPERHEIGHT = f.PAPERHEIGHT;
    p.LEFTINDENT = f.LEFTINDENT;
    p.RIGHTINDENT = f.RIGHTINDENT;
    p.TOPINDENT = f.TOPINDENT;
    p.BOTTOMINDENT = f.BOTTOMINDENT;
    p.FONTNAME = f.FONT.NAME;
    p.FONTSIZE = f.FONT.SIZE;
    p.FONTCOLOR = f.FONT.COLOR;
    p.FONTSTYLE = f.FONT.STYLE;
    p.FILTER = f.FILTER;
    if (int rc = t.PRO.add()) return rc;

    for (const auto& band : f.BANDS) {
        const ReportBand& b = *band;
        t.BAN.clear();
        BanRecord& r = t.BAN.rec();
        r.PAGEID = f.PAGEID;
        r.BANDID = b.BANDID;
        r.PARENTID = b.PARENTID;
        r.BANDTYPE = b.BANDTYPE;
        r.BREAKLEVEL = b.BREAKLEVEL;
        r.XPOSITION = b.RECTANGLE->XPOSITION;
        r.WIDTH = b.RECTANGLE->WIDTH;
        r.HEIGHT = b.RECTANGLE->HEIGHT;
        r.FONTNAME = b.FONT.NAME;
        r.FONTSIZE = b.FONT.SIZE;
        r.FONTCOLOR = b.FONT.COLOR;
        r.FONTSTYLE = b.FONT.STYLE;
        r.BANDEXPRESSION = joinedExpression(b);
        r.PAGEBEFORE = b.PAGEBEFORE;
        r.PAGEAFTER = b.PAGEAFTER;
        r.WITHPRIOR = b.WITHPRIOR;
        r.WITHNEXT = b.WITHNEXT;
        if (int rc = t.BAN.add()) return rc;

        // OBJECTID is the frame's place in the whole OBJECTS list, so it is unique across bands
        // and keeps the order within one. If frames 1 and 3 belong to the first band and 2 to the
        // second, the ids are 1, 3 and 2.
        for (size_t i = 0; i < f.OBJECTS.size(); ++i) {
            const ReportFrame& o = *f.OBJECTS[i];
            if (o.PARENTBAND != &b) continue;
            t.OBJ.clear();
            ObjRecord& q = t.OBJ.rec();
            q.PAGEID = f.PAGEID;
            // The column is narrower than the band's own id. writeTemplate has checked the range
            // before, and LoadReport makes the same cast when it seeks.
            q.BANDID = quint8(b.BANDID);
            q.OBJECTID = qint32(i + 1);
            q.XPOSITION = o.XPOSITION;
            q.YPOSITION = o.YPOSITION;
            q.WIDTH = o.WIDTH;
            q.HEIGHT = o.HEIGHT;
            q.FILLCOLOR = o.FILLCOLOR;
            q.BORDERCOLOR = o.BORDERCOLOR;
            q.TOPBORDER = o.TOPBORDER;
            q.BOTTOMBORDER = o.BOTTOMBORDER;
            q.LEFTBORDER = o.LEFTBORDER;
            q.RIGHTBORDER = o.RIGHTBORDER;
            q.LINEWIDTH = o.LINEWIDTH;
            // The column carries only the mark of an image frame, which LoadReport turns back into
            // IMAGEFRAME.
            q.NAME = o.IMAGEFRAME == 1 ? QStringLiteral("IMAGE") : QString();
            q.PICTURE = o.PICTURE;
            q.CONTENTS = o.CONTENTS;
            // Any nonzero value is stored as 1.
            q.SPLITENABLE = quint8(o.SPLITENABLE != 0);
            q.ALIGNMENTH = o.ALIGNMENTH;
            q.ALIGNMENTV = o.ALIGNMENTV;
            q.FONTNAME = o.FONT.NAME;
            q.FONTSIZE = o.FONT.SIZE;
            q.FONTCOLOR = o.FONT.COLOR;
            q.FONTSTYLE = o.FONT.STYLE;
            q.OFFSETLEFT = o.OFFSETLEFT;
            q.OFFSETRIGHT = o.OFFSETRIGHT;
            q.OFFSETTOP = o.OFFSETTOP;
            q.OFFSETBOTTOM = o.OFFSETBOTTOM;
            q.OFFSETBETWEEN = o.OFFSETBETWEEN;
            if (int rc = t.OBJ.add()) return rc;
        }
    }

    // The reset level is a parameter because variables in the dictionary take theirs from their
    // position, not from RESETON.
    const auto addVariable = [&](const ReportTotal& v, std::int32_t resetOn) {
        t.VAR.clear();
        VarRecord& r = t.VAR.rec();
        const QString picture = clipRight(v.FIELDPICTURE);
        // The "@" that opens a picture doubles as the separator: "Total" with "@n8" is stored as
        // "Total@n8". A picture without it could not be told from the name, so it is not appended.
        r.FIELDNAME =
            (clipRight(v.FIELDNAME) + (picture.startsWith(u'@') ? picture : QString())).left(64);
        r.FIELDTOTOTAL = v.FIELDTOTOTAL;
        r.TOTALTYPE = v.TOTALTYPE;
        r.EVALUATEON = v.EVALUATEON;
        r.RESETON = resetOn;
        return t.VAR.add();
    };
    // Variables not yet placed in the dictionary keep their own reset level.
    for (const UserVariable& v : f.USERVARIABLES)
        if (int rc = addVariable(*v.USERVARIABLE, v.USERVARIABLE->RESETON)) return rc;
    // Those under the headings take the heading's code, counted from the end.
    const LevelQueue& d = f.LEVELQUEUE;
    const QString calc = CalcFieldsHeading();
    int calcAt = -1;
    // Searched from the end, so the last entry with this text counts. Entries that carry a
    // variable are passed over even when their text is the same.
    for (int i = int(d.size()) - 1; i >= 0; --i)
        if (!d[i].USERVARIABLE && d[i].DISPLAY == calc) {
            calcAt = i;
            break;
        }
    if (calcAt >= 0) {
        // Starting at -1 and adding one per heading makes the last heading come out as -1. With
        // three headings the counter starts at 2, and the variables below them get 1, 0 and -1 as
        // each heading takes one off.
        int counter = -1;
        for (size_t i = calcAt + 1; i < d.size(); ++i)
            if (!d[i].USERVARIABLE) ++counter;
        for (size_t i = calcAt + 1; i < d.size(); ++i) {
            if (!d[i].USERVARIABLE) {
                --counter;
                continue;
            }
            if (int rc = addVariable(*d[i].USERVARIABLE, counter)) return rc;
        }
    }
    return NoError;
}

// Writes the whole template into a new file beside `target` and puts it in
// the target's place; the target is untouched unless everything was written.
bool writeTemplate(ReportFormatter& f, const QString& target) {
    const QString name = clipRight(target);
    // Decides whether the open file can serve as the starting copy. Both names have lost their
    // trailing blanks, so they compare equal when only padding differs.
    const bool copyOpenTemplate = f.TABLES && clipRight(f.OPENEDFILE) == name;
    if (int(f.BANDS.size()) > kMaxBands) {
        setError(InvalidDataFile);
        f.Message(int(TemplateMessage::SaveFailed), name);
        return false;
    }
    // LoadReport refuses ids outside this range, so such a template is turned down before any file
    // is touched.
    for (const auto& b : f.BANDS)
        if (b->BANDID < 1 || b->BANDID > kMaxBands) {
            setError(InvalidDataFile);
            f.Message(int(TemplateMessage::SaveFailed), name);
            return false;
        }

    // The new file stands beside the target, as "a.rpt.$$$" for "a.rpt", so the later rename stays
    // within one folder.
    const QString temp = name + QStringLiteral(".$$$");
    const QString hostTemp = hostPath(temp), hostTarget = hostPath(name);
    // Leftovers of an earlier save must go first: QFile::copy does not overwrite an existing file,
    // and an old journal does not belong to the file about to be made.
    QFile::remove(hostTemp);
    QFile::remove(hostTemp + QStringLiteral("-journal"));
    int rc = NoError;
    {
        // Nobody opens the new file before it takes the template's place:
        // it goes to the disk once, complete, instead of at every commit.
        FileBuild build(hostTemp);
        // Declared after the build object, so the tables are destroyed before it when the block
        // ends.
        TemplateTables t(temp);
        const auto all = t.all();
        // The template open in this formatter is a sound file of the four
        // tables: a copy of it only needs emptying, which is much quicker
        // than making the tables anew.
        const bool fromCopy = copyOpenTemplate && QFile::copy(hostTarget, hostTemp);
        // Any other starts from the empty tables the first one made in this
        // run: its records then go in with one transaction, not five.
        if (!fromCopy && !fromEmptyTables(hostTemp)) {
            // The last of three ways to start: a copy of the open template, the kept empty tables,
            // or this. Here and below, the first error code makes the remaining calls drop out
            // while control still reaches the closing steps.
            for (TableBase* table : all)
                if (!rc) rc = table->create();
            // Kept before any record is written, while the file still holds nothing but empty
            // tables.
            if (!rc) keepEmptyTables(hostTemp);
        }
        {
            // The four opens check the file through one read of it, which
            // ends before the transaction writes.
            ReadScope checks;
            // Opened directly, without the recovery and questions of openWithRecovery: any code
            // but success ends the save.
            for (TableBase* table : all)
                if (!rc) rc = table->open(ReadWriteDenyWrite);
        }
        if (!rc) {
            for (TableBase* table : all) table->stream();
            {
                Transaction save;  // rolled back at the brace unless committed
                // One transaction covers all four tables, so emptying a copy and writing the new
                // records succeed or fail together.
                rc = save.begin(1, std::vector<TableBase*>(all.begin(), all.end()));
                // Only a copy brings old records along; the other two starting files are empty
                // already.
                if (fromCopy)
                    for (TableBase* table : all)
                        if (!rc) rc = table->empty();
                if (!rc) rc = writeTables(f, t);
                if (!rc) rc = save.commit();
            }
            // Answers the stream() calls above, also when the transaction failed.
            for (TableBase* table : all) table->flush();
        }
        // Read before the tables are closed and set again afterwards, so that closing cannot hide
        // the reason of the failure.
        const int code = errorCode();
        // The tables are closed before finish() is called on the build, which happens only when
        // everything so far succeeded.
        for (TableBase* table : all) table->close();
        if (rc)
            setError(code);
        else
            rc = build.finish();
    }
    // The new file is complete and closed here; up to this point the target has only been read.
    if (!rc) {
        // The template's own tables let go of the old file while it is replaced.
        const bool wasOpen = f.TABLES && clipRight(f.OPENEDFILE) == name;
        // The mode is remembered so that the formatter's tables can be reopened just as they were.
        const int mode = wasOpen ? f.TABLES->PRO.openMode() : -1;
        if (wasOpen)
            for (TableBase* table : f.TABLES->all()) table->close();
        // On POSIX systems a rename replaces the target in one step, so another program finds
        // either the old template or the new one, never a part.
        if (std::rename(QFile::encodeName(hostTemp).constData(),
                        QFile::encodeName(hostTarget).constData()) != 0) {
            // Copied at once, because a later library call may change errno.
            const int err = errno;
            setFileError(err, QString::fromLocal8Bit(std::strerror(err)));
            rc = FileSystemError;
        }
        // The tables are reopened whether or not the rename worked; they then read the new file or
        // the untouched old one.
        if (wasOpen)
            for (TableBase* table : f.TABLES->all()) table->open(mode);
        if (rc == NoError) clearError();
    }
    // Failures of building and of replacing meet here. The unfinished file is removed, the error
    // code is set again for the caller, and RESPONSE keeps its value.
    if (rc) {
        const int code = errorCode();
        QFile::remove(hostTemp);
        QFile::remove(hostTemp + QStringLiteral("-journal"));
        if (code) setError(code);
        f.Message(int(TemplateMessage::SaveFailed), name);
        return false;
    }
    f.RESPONSE = 1;
    return true;
}

}  // namespace

// Each table is given the address of its own element of names_, and the body fills in the texts. A
// later setFileName can therefore rename the tables without declaring them anew.
TemplateTables::TemplateTables(const QString& fileName)
    : PRO(proDeclaration(&names_[0])),
      BAN(banDeclaration(&names_[1])),
      OBJ(objDeclaration(&names_[2])),
      VAR(varDeclaration(&names_[3])) {
    setFileName(fileName);
}

// Rewrites the four strings the tables point to, keeping the file name without its trailing
// blanks.
void TemplateTables::setFileName(const QString& fileName) {
    file_ = clipRight(fileName);
    for (int i = 0; i < 4; ++i) names_[i] = fullTableName(fileName, i);
}

TemplatePropertiesReader::TemplatePropertiesReader() : pro_(proDeclaration(&table_)) {}

// Reads the properties of one template without a formatter or any message, and one reader can
// serve many files in turn. On false, out is left untouched; that covers a file that cannot be
// opened and one with no properties record.
bool TemplatePropertiesReader::read(const QString& fileName, ProRecord& out) {
    if (pro_.isOpen()) pro_.close();
    // pro_ was declared with the address of table_, so the new name must be in place before the
    // open.
    table_ = fullTableName(fileName, 0);
    // The open's checks and the read take the file's read lock once.
    ReadScope reads;
    const int opened = pro_.open(SharedReadOnly);
    // Damaged keys do not matter to a read in file order.
    if (opened != NoError && opened != KeyFileMustBeRebuilt) {
        if (pro_.isOpen()) pro_.close();
        return false;
    }
    const bool read = pro_.setFileOrder() == NoError && pro_.next() == NoError;
    // Copied while the table is open; the record buffer is used again by the next read.
    if (read) out = pro_.rec();
    pro_.close();
    return read;
}

// Leaves the formatter with open tables but loads nothing; LoadReport has to follow.
bool OpenReportFiles(ReportFormatter& f, int accessMode) {
    return openAll(f, accessMode, false);
}

// An existing file is not replaced: its tables are opened as they are, and only missing ones are
// created.
bool CreateReportFiles(ReportFormatter& f) {
    return openAll(f, ReadWriteDenyWrite, true);
}

// Does no harm when nothing is open, so openAll can call it every time.
void CloseReportFiles(ReportFormatter& f) {
    if (f.TABLES)
        for (TableBase* t : f.TABLES->all()) t->close();
    f.TABLES.reset();
    f.OPENEDFILE.clear();
}

// Fills the formatter from its open tables, which OpenReportFiles must have provided. Every
// failure goes through loadFailed, so the caller gets either the whole template or a cleared one.
bool LoadReport(ReportFormatter& f) {
    if (!f.TABLES) {
        setError(FileNotOpen);
        return loadFailed(f, FileNotOpen);
    }
    TemplateTables& t = *f.TABLES;
    f.ClearTemplate();

    t.PRO.setFileOrder();
    // Only the first properties record is used, and a table without one fails the load.
    if (int rc = t.PRO.next()) return loadFailed(f, rc);
    const ProRecord& p = t.PRO.rec();
    if (!onPaper({p.PAPERWIDTH, p.PAPERHEIGHT, p.LEFTINDENT, p.RIGHTINDENT, p.TOPINDENT,
                  p.BOTTOMINDENT}))
        return loadFailed(f);
    // Reading that does not move on must not go on for ever: no table gives
    // more records than it holds.
    const qint64 frameCount = t.OBJ.records(), variableCount = t.VAR.records();
    // A negative count is an error answer, not a number of records.
    if (frameCount < 0 || variableCount < 0) return loadFailed(f, errorCode());
    qint64 framesRead = 0, variablesRead = 0;
    f.REPORTTYPE = p.REPORTTYPE;
    f.REPORTNAME = p.REPORTNAME;
    f.LANDSCAPEFLAG = p.LANDSCAPEFLAG;
    f.PAPERWIDTH = p.PAPERWIDTH;
    f.PAPERHEIGHT = p.PAPERHEIGHT;
    f.LEFTINDENT = p.LEFTINDENT;
    f.RIGHTINDENT = p.RIGHTINDENT;
    f.TOPINDENT = p.TOPINDENT;
    f.BOTTOMINDENT = p.BOTTOMINDENT;
    f.FONT = ReportFont{p.FONTNAME, p.FONTSIZE, p.FONTCOLOR, p.FONTSTYLE};
    f.FILTER = p.FILTER;
    f.DESKTOP.WIDTH = f.PAPERWIDTH;
    f.DESKTOP.HEIGHT = f.PAPERHEIGHT;

    // Running vertical place of the bands on the desk, with a gap of 8 after each: heights 20 and
    // 30 give start positions 0 and 28, and a third band would start at 66.
    std::int32_t running = 0;
    const Key bandKey = t.BAN.key(QStringLiteral("BAN:KEYBANDID"));
    t.BAN.clear();
    t.BAN->PAGEID = f.PAGEID;
    // The lowest possible id places the read before the page's first band, so the first next()
    // brings the smallest BANDID.
    t.BAN->BANDID = INT_MIN;
    t.BAN.setAtValue(bandKey);
    const Key frameKey = t.OBJ.key(QStringLiteral("OBJ:KEYOBJECTID"));
    for (;;) {
        const int rc = t.BAN.next();
        if (rc == RecordNotAvailable) break;
        if (rc) return loadFailed(f, rc);
        const BanRecord r = t.BAN.rec();
        if (r.PAGEID != f.PAGEID) break;
        // The count is checked before the band is added, so BANDS never grows past kMaxBands.
        if (int(f.BANDS.size()) >= kMaxBands || r.BANDID < 1 || r.BANDID > kMaxBands ||
            r.BANDTYPE < 1 || r.BANDTYPE > 8 || !onPaper({r.XPOSITION, r.WIDTH, r.HEIGHT}))
            return loadFailed(f);
        auto band = std::make_unique<ReportBand>();
        band->BANDTYPE = r.BANDTYPE;
        band->STARTPOSITION = running;
        band->BANDID = r.BANDID;
        band->PARENTID = r.PARENTID;
        band->BREAKLEVEL = r.BREAKLEVEL;
        band->RECTANGLE->XPOSITION = r.XPOSITION;
        band->RECTANGLE->WIDTH = r.WIDTH;
        band->RECTANGLE->HEIGHT = r.HEIGHT;
        band->FONT = ReportFont{r.FONTNAME, r.FONTSIZE, r.FONTCOLOR, r.FONTSTYLE};
        band->PAGEBEFORE = r.PAGEBEFORE;
        band->PAGEAFTER = r.PAGEAFTER;
        band->WITHPRIOR = r.WITHPRIOR;
        band->WITHNEXT = r.WITHNEXT;
        // Undoes joinedExpression: with the zero at index 1, the expression is the first character
        // and the trailing text starts at index 2. Without a zero the whole column is the
        // expression.
        const qsizetype zero = r.BANDEXPRESSION.indexOf(QChar(0));
        band->BANDEXPRESSION = zero < 0 ? r.BANDEXPRESSION : r.BANDEXPRESSION.left(zero);
        band->TRAILINGTEXT = zero < 0 ? QString() : r.BANDEXPRESSION.mid(zero + 1).left(254);
        running += r.HEIGHT + 8;
        if (r.BANDTYPE == std::uint8_t(BandType::GroupHeader) ||
            r.BANDTYPE == std::uint8_t(BandType::GroupFooter)) {
            // PARENTID names the break by its place among the bands before it.
            if (r.PARENTID < 1 || r.PARENTID > int(f.BANDS.size())) return loadFailed(f);
            ReportBand& parent = *f.BANDS[r.PARENTID - 1];
            (r.BANDTYPE == std::uint8_t(BandType::GroupHeader) ? parent.CHILDHEADER
                                                               : parent.CHILDFOOTER) = 1;
        }
        // The formatter takes the band over and band is empty from here on; the frames below
        // attach to the returned reference.
        ReportBand& added = f.AddBand(std::move(band));

        t.OBJ.clear();
        t.OBJ->PAGEID = f.PAGEID;
        t.OBJ->BANDID = quint8(added.BANDID);
        // Same seek as for the bands: the lowest id stands before the band's first frame.
        t.OBJ->OBJECTID = INT_MIN;
        t.OBJ.setAtValue(frameKey);
        for (;;) {
            const int orc = t.OBJ.next();
            if (orc == RecordNotAvailable) break;
            if (orc) return loadFailed(f, orc);
            const ObjRecord& q = t.OBJ.rec();
            // Thanks to the key order, the first frame of another band or page ends this band's
            // frames.
            if (q.PAGEID != f.PAGEID || q.BANDID != quint8(added.BANDID)) break;
            // The count runs on over all bands, so the total can never pass the number of records
            // in the table.
            if (++framesRead > frameCount ||
                !onPaper({q.XPOSITION, q.YPOSITION, q.WIDTH, q.HEIGHT}))
                return loadFailed(f);
            auto frame = std::make_unique<ReportFrame>();
            frame->XPOSITION = q.XPOSITION;
            frame->YPOSITION = q.YPOSITION;
            frame->WIDTH = q.WIDTH;
            frame->HEIGHT = q.HEIGHT;
            frame->FILLCOLOR = q.FILLCOLOR;
            frame->BORDERCOLOR = q.BORDERCOLOR;
            frame->TOPBORDER = q.TOPBORDER;
            frame->BOTTOMBORDER = q.BOTTOMBORDER;
            frame->LEFTBORDER = q.LEFTBORDER;
            frame->RIGHTBORDER = q.RIGHTBORDER;
            frame->LINEWIDTH = q.LINEWIDTH;
            frame->NAME = q.NAME;
            frame->PICTURE = q.PICTURE;
            frame->CONTENTS = q.CONTENTS;
            frame->SPLITENABLE = q.SPLITENABLE;
            frame->ALIGNMENTH = q.ALIGNMENTH;
            frame->ALIGNMENTV = q.ALIGNMENTV;
            frame->FONT = ReportFont{q.FONTNAME, q.FONTSIZE, q.FONTCOLOR, q.FONTSTYLE};
            frame->OFFSETLEFT = q.OFFSETLEFT;
            frame->OFFSETRIGHT = q.OFFSETRIGHT;
            frame->OFFSETTOP = q.OFFSETTOP;
            frame->OFFSETBOTTOM = q.OFFSETBOTTOM;
            frame->OFFSETBETWEEN = q.OFFSETBETWEEN;
            frame->IMAGEFRAME = q.NAME.left(5) == QLatin1String("IMAGE") ? 1 : 0;
            // The old size starts out equal to the loaded size.
            frame->OLDWIDTH = q.WIDTH;
            frame->OLDHEIGHT = q.HEIGHT;
            f.AddFrame(added, std::move(frame));
        }
    }

    // Past the frames of the last band a template can have, only a frame
    // naming a band beyond it could follow: its band cannot be stored, and
    // it must not be left out without a word.
    t.OBJ.clear();
    // Seeks to the highest key the last permitted band could have, so that only that very record
    // or later ones can follow.
    t.OBJ->PAGEID = f.PAGEID;
    t.OBJ->BANDID = quint8(kMaxBands);
    t.OBJ->OBJECTID = INT_MAX;
    t.OBJ.setAtValue(frameKey);
    for (;;) {
        const int rc = t.OBJ.next();
        if (rc == RecordNotAvailable || (rc == NoError && t.OBJ->PAGEID != f.PAGEID)) break;
        if (rc) return loadFailed(f, rc);
        // The one record allowed here is the frame with exactly this key, which the loop above has
        // already read; anything else on this page fails the load.
        if (t.OBJ->BANDID != kMaxBands || t.OBJ->OBJECTID != INT_MAX) return loadFailed(f);
    }

    t.VAR.setFileOrder();
    for (;;) {
        const int rc = t.VAR.next();
        if (rc == RecordNotAvailable) break;
        if (rc) return loadFailed(f, rc);
        const VarRecord& r = t.VAR.rec();
        if (++variablesRead > variableCount || r.TOTALTYPE < 1 || r.TOTALTYPE > 6)
            return loadFailed(f);
        auto total = std::make_unique<ReportTotal>();
        // Splits at the first "@", which stays with the picture: "Total@n8" gives "Total" and
        // "@n8". Without one the picture is blank.
        const qsizetype at = r.FIELDNAME.indexOf(u'@');
        total->FIELDNAME = at < 0 ? r.FIELDNAME : r.FIELDNAME.left(at);
        total->FIELDPICTURE = at < 0 ? QString() : r.FIELDNAME.mid(at).left(20);
        total->FIELDTOTOTAL = r.FIELDTOTOTAL;
        total->TOTALTYPE = r.TOTALTYPE;
        total->EVALUATEON = r.EVALUATEON;
        total->RESETON = r.RESETON;
        f.AddUserVariable(std::move(total));
    }
    // Read in file order, every variable comes: one left out was skipped
    // over by a damaged table.
    if (variablesRead != variableCount) return loadFailed(f);
    // The reading loops end on RecordNotAvailable, so the error state is cleared to let a good
    // load end without an error.
    clearError();
    return true;
}

// Writes back to the file that was opened, whatever FILENAME says by now. MODIFIEDFLAG is cleared
// only after success, so a failed save still counts as unsaved work.
bool SaveReport(ReportFormatter& f) {
    if (!f.TABLES) {
        setError(FileNotOpen);
        f.Message(int(TemplateMessage::SaveFailed), clipRight(f.FILENAME));
        return false;
    }
    if (!writeTemplate(f, f.OPENEDFILE)) return false;
    f.MODIFIEDFLAG = 0;
    return true;
}

// Writes a copy to the given file and leaves FILENAME, OPENEDFILE and MODIFIEDFLAG alone.
bool SaveReportFile(ReportFormatter& f, const QString& file) {
    return writeTemplate(f, file);
}

// Replaces another extension or appends the right one: "a.txt" and "a" both give "a.rpt", while
// "A.RPT" is returned as it is.
QString WithReportExtension(const QString& name) {
    QString n = clipRight(name);
    if (n.right(4).compare(QLatin1String(".rpt"), Qt::CaseInsensitive) == 0) return n;
    const qsizetype slash = std::max(n.lastIndexOf(u'\\'), n.lastIndexOf(u'/'));
    const qsizetype dot = n.lastIndexOf(u'.');
    // A dot counts only after the last slash of either kind, so "dir.x\a" becomes "dir.x\a.rpt"
    // and the folder name is not cut.
    if (dot > slash) n.truncate(dot);
    return n + QStringLiteral(".rpt");
}

// Asks for a file name and writes the template there. A cancelled dialog returns false without a
// message, and MODIFIEDFLAG is cleared only once the file is written.
bool SaveReportAs(ReportFormatter& f) {
    // Set first, so that a cancelled dialog leaves FILENAME naming the open file.
    f.FILENAME = f.OPENEDFILE;
    QString folder;
    const QString search = clipRight(f.SEARCHPATH);
    // A blank search path and "." both mean that no folder is suggested or created.
    if (!search.isEmpty() && search != u".") {
        folder = search;
        // Drops one closing backslash but keeps a lone "\", which would otherwise become blank.
        if (folder != u".." && folder != u"\\" && folder.endsWith(u'\\')) folder.chop(1);
        const QString host = hostPath(folder);
        if (!QFileInfo(host).isDir() && !QDir().mkpath(host)) {
            // Not the end of the program: the user is told and nothing is saved.
            message(QStringLiteral("Invalid path ") + folder, QStringLiteral("Ошибка"),
                    Icon::Exclamation, Button::OK);
            return false;
        }
    }
    const QString caption =
        LocalText(QStringLiteral("Save report file"), QStringLiteral("Сохранить файл отчета"),
                  QStringLiteral("Caption:SaveReportDialog"), QStringLiteral("DeskTop")) +
        QStringLiteral(" \"") + clipRight(f.REPORTTYPE) + QStringLiteral("\" ") +
        LocalText(QStringLiteral("as..."), QStringLiteral("как..."), QStringLiteral("as..."),
                  QStringLiteral("DeskTop"));
    const QString filter =
        LocalText(QStringLiteral("Report files (*.rpt)"), QStringLiteral("Файлы отчетов (*.rpt)"),
                  QStringLiteral("ReportFiles"), QStringLiteral("DeskTop"));
    // The dialog starts in the template folder; the process's folder stays.
    QString path = folder.isEmpty() ? QString() : hostPath(folder) + u'/';
    if (!chooseSaveFile(path, caption, filter)) return false;
    // The path is cut to 128 before the extension is added, so the result is at most 132
    // characters and the cut at 144 cannot take the extension off.
    f.FILENAME = WithReportExtension(path.left(128)).left(144);
    if (!writeTemplate(f, f.FILENAME)) return false;
    f.MODIFIEDFLAG = 0;
    return true;
}

}  // namespace vesk
