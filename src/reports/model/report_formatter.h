#pragma once
// The report formatter: one template in memory (page, bands, frames,
// calculated variables), the designer's state while it is edited, and the
// print settings and counters of the engine. A print run derives its own
// formatter and overrides Message and PagesReady.
//
// Ownership: BANDS, OBJECTS and USERVARIABLES own their bands, frames and
// totals; a dictionary entry owns the total it was given (LevelEntry::OWNED);
// SELOBJECTS and every other reference only observe. Nothing is shared
// between formatters but the measuring surface, which keeps no state of
// theirs; a formatter's variable names are bound only inside a
// FormatterScope.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/expr/binding.h"
#include "reports/model/desk_rectangle.h"
#include "reports/model/print_choices.h"
#include "reports/model/report_band.h"
#include "reports/model/report_frame.h"
#include "reports/model/report_total.h"
#include "reports/model/tool_buttons.h"

namespace vesk {

class TemplateTables;
// The template file (reports/file) opens a template's tables and gives the
// way to end them, so the model holds them without knowing the file.
struct TemplateTablesEnd {
    void (*destroy)(TemplateTables*) = nullptr;
    void operator()(TemplateTables* t) const {
        if (destroy) destroy(t);
    }
};

// Template failures the formatter reports (the numbers of the standard messages).
enum class TemplateMessage : int {
    BadDeclaration = 1,
    BadKeys = 2,
    KeyRebuildFailed = 3,
    CannotCreate = 4,
    CannotOpenCreated = 5,
    LoadFailed = 26,
    CannotOpen = 30,
    SaveFailed = 34,
};

class ReportFormatter {
public:
    ReportFormatter();
    virtual ~ReportFormatter();
    ReportFormatter(const ReportFormatter&) = delete;
    ReportFormatter& operator=(const ReportFormatter&) = delete;

    // --- The engine calls back into the run -------------------------------------
    // A failure concerning `name` (a file or table); non-zero means yes.
    // This one shows a plain error (and asks before rebuilding keys).
    virtual int Message(int code, const QString& name);
    // The pages of a print are ready (the preview).
    virtual void PagesReady() {}

    // --- Life cycle --------------------------------------------------------------
    void InitFormatter();
    void KillFormatter();
    void ReportInit();
    void ReportKill();
    bool initialised() const { return initialised_; }

    // --- Contents ----------------------------------------------------------------
    // Appends a band; it is placed on the desk's paper and uses the report font.
    ReportBand& AddBand(std::unique_ptr<ReportBand> band);
    ReportBand& AddBand(BandType type);
    // Appends a frame of `band`.
    ReportFrame& AddFrame(ReportBand& band, std::unique_ptr<ReportFrame> frame);
    ReportFrame& AddFrame(ReportBand& band);
    // Inserts a loaded variable into USERVARIABLES by its RESETON, highest first.
    ReportTotal& AddUserVariable(std::unique_ptr<ReportTotal> total);
    // The band with this BANDID, or null.
    ReportBand* BandById(std::int32_t id) const;
    // Frames of a band, in OBJECTS order.
    std::vector<ReportFrame*> FramesOf(const ReportBand& band) const;
    // Every variable: those still in USERVARIABLES, then those under the
    // dictionary's headings.
    std::vector<ReportTotal*> Variables() const;
    // Drops bands, frames, the selection and the variables (dictionary
    // entries of variables and group headings too).
    void ClearTemplate();
    // A new template in memory: no bands, frames or variables, the name
    // "Новый отчет", a blank file name and filter, standard margins; the
    // report kind and paper are kept.
    void NewTemplate();
    // Binds every variable's name to its RESULT in the running thread's
    // innermost scope (see FormatterScope).
    void BindVariables() const;

    // --- Fields --------------------------------------------------------------------
    DeskRectangle DESKTOP;  // the paper area of the designer's desk
    std::uint8_t SELECTEDTYPE = 0;
    std::uint8_t DRAGGINGMODE = 0;
    std::vector<std::unique_ptr<ReportBand>> BANDS;
    std::vector<std::unique_ptr<ReportFrame>> OBJECTS;
    std::vector<ReportFrame*> SELOBJECTS;
    std::uint8_t LANDSCAPEFLAG = 0;
    std::int32_t PAPERWIDTH = 0, PAPERHEIGHT = 0;
    std::int32_t LEFTINDENT = 0, RIGHTINDENT = 0, TOPINDENT = 0, BOTTOMINDENT = 0;
    std::int32_t HRULELENGTH = 0;
    ReportFont FONT;
    QString TOOLENTRYPICTURE;
    QString TOOLENTRYCONTENTS;
    std::array<std::uint8_t, 8> TOOLALIGNUSE{};
    std::unique_ptr<ToolButtonGroup> TOOLALIGNH, TOOLALIGNV, TOOLBORDERS;
    std::unique_ptr<ReportFrame> BUFFEROBJECT, SAVEOBJECT, DEFAULTOBJECT;
    std::int32_t BUFFEREMPTY = 1;
    std::array<std::uint8_t, 8> NEWBANDENABLE{};
    std::uint8_t FINDTARGETMODE = 0;
    std::uint16_t PAGEID = 1;
    QString FILENAME;    // 144
    QString OPENEDFILE;  // 144
    QString SEARCHPATH;  // 128
    QString REPORTTYPE;  // 32
    QString REPORTNAME;  // 64
    QString FILTER;      // 1024; text for the evaluator only
    QString ORDER;       // 1024; not stored in the template
    std::int32_t MODIFIEDFLAG = 0;
    UserVariableQueue USERVARIABLES;
    LevelQueue LEVELQUEUE;
    std::int32_t SAVECHOICE = 0;
    QStringList PRINTPREVIEWQUEUE;
    std::int32_t RESPONSE = 2;
    std::int32_t PRINTPREVIEWFLAG = 0;
    std::uint32_t RECORDCOUNTER = 0;
    std::uint16_t PAGECOUNTER = 0;
    std::uint32_t MAXPROCESSEDRECORDS = 0;
    UserVariableQueue USERVARIABLES2;
    std::uint16_t COPIES = 0;
    QString PAGESOPTION;  // 30
    QString PAGESSTRING;  // 51
    std::uint8_t COLLATECOPIES = 0;
    std::uint8_t PARITYOPTION = 0;
    std::uint8_t PRINTTOFILE = 0;
    QString PRINTTOFILENAME;  // 128
    std::vector<PageRange> PAGERANGES;
    QString LEVELSTRING;
    std::int32_t FETCHERRORCODE = 0;
    QString TOTALOFPAGES = QStringLiteral("#??#");

    // Template units of 0.5 mm (on) or 1/48 inch (off).
    bool MetricUnits = true;
    // How frames lay out: the shared surface, the units, the mask display.
    LayoutSettings LAYOUT;

    // The template's four tables while they are open.
    std::unique_ptr<TemplateTables, TemplateTablesEnd> TABLES;

private:
    bool initialised_ = false;
};

// While it lives, the formatter's variable names are bound in a scope of
// the running thread; they go with it.
class FormatterScope {
public:
    explicit FormatterScope(const ReportFormatter& formatter) { formatter.BindVariables(); }

private:
    BindScope scope_;
};

// The key "Metrics" of "KeladReportBuilder" in the user profile.
bool ReadMetricUnits(const QString& profile = QString());

}  // namespace vesk
