#pragma once
// The template file: one ".rpt" data file holding four tables, the report's
// properties (PRO), its bands (BAN), their frames (OBJ) and its calculated
// variables (VAR). The tables belong to the formatter that opened them.
//
//   if (!OpenReportFiles(f, storage::SharedReadOnly)) return;   // 64: print runs
//   const bool loaded = LoadReport(f);
//   CloseReportFiles(f);
//
// Every failure is reported through the formatter's Message and returned as
// false; nothing here ends the program. A failed load leaves the formatter
// without bands, frames or variables; a failed save leaves the file as it was.

#include <QString>
#include <cstdint>
#include <memory>

#include "platform/storage/table.h"

namespace vesk {

class ReportFormatter;

// The most bands a template holds: a frame names its band in one byte.
inline constexpr int kMaxBands = 255;

struct ProRecord {
    QString REPORTTYPE;
    QString REPORTNAME;
    quint8 LANDSCAPEFLAG = 0;
    qint32 PAPERWIDTH = 0, PAPERHEIGHT = 0;
    qint32 LEFTINDENT = 0, RIGHTINDENT = 0, TOPINDENT = 0, BOTTOMINDENT = 0;
    QString FONTNAME;
    quint8 FONTSIZE = 0;
    qint32 FONTCOLOR = 0, FONTSTYLE = 0;
    QString FILTER;
};

struct BanRecord {
    quint16 PAGEID = 0;
    qint32 BANDID = 0, PARENTID = 0;
    quint8 BANDTYPE = 0, BREAKLEVEL = 0;
    qint32 XPOSITION = 0, WIDTH = 0, HEIGHT = 0;
    QString FONTNAME;
    quint8 FONTSIZE = 0;
    qint32 FONTCOLOR = 0, FONTSTYLE = 0;
    QString BANDEXPRESSION;
    quint8 PAGEBEFORE = 0, PAGEAFTER = 0, WITHPRIOR = 0, WITHNEXT = 0;
};

struct ObjRecord {
    quint16 PAGEID = 0;
    quint8 BANDID = 0;
    qint32 OBJECTID = 0;
    qint32 XPOSITION = 0, YPOSITION = 0, WIDTH = 0, HEIGHT = 0;
    qint32 FILLCOLOR = 0, BORDERCOLOR = 0;
    quint8 TOPBORDER = 0, BOTTOMBORDER = 0, LEFTBORDER = 0, RIGHTBORDER = 0;
    QString LINEWIDTH, NAME, PICTURE, CONTENTS;
    quint8 SPLITENABLE = 0, ALIGNMENTH = 0, ALIGNMENTV = 0;
    QString FONTNAME;
    quint8 FONTSIZE = 0;
    qint32 FONTCOLOR = 0, FONTSTYLE = 0;
    qint16 OFFSETLEFT = 0, OFFSETRIGHT = 0, OFFSETTOP = 0, OFFSETBOTTOM = 0, OFFSETBETWEEN = 0;
};

struct VarRecord {
    QString FIELDNAME;
    QString FIELDTOTOTAL;
    quint8 TOTALTYPE = 0;
    qint32 EVALUATEON = 0, RESETON = 0;
};

// The four tables of one template file, named after it.
class TemplateTables {
public:
    explicit TemplateTables(const QString& fileName);
    QString fileName() const { return file_; }
    // "<file>\!Properties" and the others.
    QString tableName(int index) const { return names_[index]; }
    // Names the tables after another file; only while all four are closed.
    void setFileName(const QString& fileName);

private:
    // Before the tables, which read their names from here at every open.
    QString file_;
    std::array<QString, 4> names_;

public:
    storage::Table<ProRecord> PRO;
    storage::Table<BanRecord> BAN;
    storage::Table<ObjRecord> OBJ;
    storage::Table<VarRecord> VAR;
    std::array<storage::TableBase*, 4> all() { return {&PRO, &BAN, &OBJ, &VAR}; }
};

// Reads the first record of templates' properties, one file after another,
// through an open of that one table alone that shares the file and never
// writes to it. One reader serves a whole listing, so that the table's
// declaration and statements are made once, not once per file.
class TemplatePropertiesReader {
public:
    TemplatePropertiesReader();
    TemplatePropertiesReader(const TemplatePropertiesReader&) = delete;
    TemplatePropertiesReader& operator=(const TemplatePropertiesReader&) = delete;
    // False when the file is no template, is held by an open that denies
    // reading, or is damaged.
    bool read(const QString& fileName, ProRecord& out);

private:
    QString table_;  // the properties table of the file being read
    storage::Table<ProRecord> pro_;
};

bool OpenReportFiles(ReportFormatter& formatter, int accessMode);
bool CreateReportFiles(ReportFormatter& formatter);
void CloseReportFiles(ReportFormatter& formatter);
bool LoadReport(ReportFormatter& formatter);
// Writes the formatter into its open template: the whole template goes to a
// new file beside it, which then takes the template's place.
bool SaveReport(ReportFormatter& formatter);
// Writes the formatter as the template `file` the same way, whether or not
// a template is open; false when it could not (the formatter said why).
bool SaveReportFile(ReportFormatter& formatter, const QString& file);
// Asks for a file name and saves there; false when cancelled or failed.
bool SaveReportAs(ReportFormatter& formatter);

// The name with the extension "rpt" (replaced or added).
QString WithReportExtension(const QString& name);

}  // namespace vesk
