#pragma once
// Values of the program that every window and table routine shares.
//
// Shared values are plain globals: only one program thread runs at a time.
// Per-thread values live in ThreadLocal slots, so every program thread
// starts with its own zero or blank copy.

#include <QString>

#include "platform/fiber/thread_local.h"

namespace vesk {

// Name variables of the data files, read from section "FILE_NAME" of the
// configuration file at start-up. A table's file name is the value of its
// name variable at the moment the table is opened. Relative paths resolve
// against File_PATH when it is set, else against the current folder.
extern QString ORGANIZ_PATH;  // ORGANIZ and ALIAS_ORG, default ".\ORGAN.TPS"
extern QString VESK_PATH;     // VESK_PORUCH and ALIAS_VESK, default ".\VESK.TPS"
extern QString TREB_PATH;     // VESK_TREB and ALIAS_TREB, default ".\TREB.TPS"
extern QString VALUTA_PATH;   // VALUTA, default ".\VALUTA.TPS"
extern QString KONFIG_PATH;   // KONFIG, default ".\KONFIG.TPS"
// The database folder ("File_PATH" of "FILE_NAME", default ".\").
extern QString File_PATH;

// The configuration file and the settings file (window positions, list layouts).
extern QString ProgramIniPath;
extern QString LayoutIniPath;

// The help file of the whole program (menu "&Справка" and the help buttons).
extern QString HelpFileName;

// The build word shown in the splash and the settings window ("32 bit").
extern QString BuildWord;

// The currency chosen for registers; 1 is the rouble. The register period
// dialog sets both; expressions of the order list see them.
extern quint8 baseval;
// Its name, at most kNamevalLength characters.
inline constexpr int kNamevalLength = 20;
extern QString nameval;

// The folder of the report templates (255 characters), ".\Template" at
// start; changed only in the settings window and kept in memory only.
extern QString TemplateFolder;
inline constexpr int kTemplateFolderLength = 255;
// The database folder's length as the configuration keeps it.
inline constexpr int kFilePathLength = 100;

// Sum-format characters: the text of settings row 3, trailing blanks removed.
extern QString SumFormat;

// Whether print runs show their pages before printing ("Preview" of "Print").
extern quint8 PreviewBeforePrint;

// Thread of the open report designer; 0 while none is open.
extern int DesignerThread;

// What a print run takes over when it starts: the template (file name of at
// most 80 characters, blank for a new one, in the folder of at most 128),
// whether to open it in the designer (1) instead of printing (0), and the
// document a form prints (0 none). Their starter sets them just before the
// start; the run copies them before anyone else can change them.
inline constexpr int kChosenReportFileWidth = 80;
inline constexpr int kChosenReportPathWidth = 128;
extern QString ChosenReportFile;
extern QString ChosenReportPath;
extern int ReportDesignMode;
extern quint32 CurrentRec;

// Default file names of the data files.
inline const QString kDefaultOrganizPath = QStringLiteral(".\\ORGAN.TPS");
inline const QString kDefaultVeskPath = QStringLiteral(".\\VESK.TPS");
inline const QString kDefaultTrebPath = QStringLiteral(".\\TREB.TPS");
inline const QString kDefaultValutaPath = QStringLiteral(".\\VALUTA.TPS");
inline const QString kDefaultKonfigPath = QStringLiteral(".\\KONFIG.TPS");

// Sets the five name variables to their defaults and File_PATH to ".\".
void setDefaultDataPaths();

// The shared values of a session as the program starts, before it reads its
// configuration: the default data paths, no report chosen, no design mode,
// no current record, no preview and no designer thread, the engine's values
// (ResetReportValues), and on this thread no requested action or outcome.
// The configured locations (ini files, template folder) stay as they are.
void ResetProgramValues();

// The list/form convention of every thread: the request a caller passes to a
// form or selection list and the outcome it returns. The numbers are those
// the stored settings and the old program's procedures used.
enum class Request : qint32 { None = 0, Insert = 1, Change = 2, Delete = 3, Select = 4 };
enum class Outcome : qint32 { None = 0, Completed = 1, Cancelled = 2 };
extern ThreadLocal<Request> RequestedAction;
extern ThreadLocal<Outcome> ActionOutcome;

// Sets a shared or per-thread value for the length of a call and resets it
// on every way out of it (to `after`, the value's blank by default):
//   SetForCall copying(CopyFlag, quint8(1));
//   list.CallForm(Request::Insert);
template <class T>
class SetForCall {
public:
    SetForCall(T& slot, T value, T after = T{}) : slot_(&slot), after_(after) { *slot_ = value; }
    // A per-thread value: set and reset on the thread that runs the call.
    SetForCall(ThreadLocal<T>& slot, T value, T after = T{}) : threadSlot_(&slot), after_(after) {
        threadSlot_->get() = value;
    }
    ~SetForCall() { (slot_ ? *slot_ : threadSlot_->get()) = after_; }
    SetForCall(const SetForCall&) = delete;
    SetForCall& operator=(const SetForCall&) = delete;

private:
    T* slot_ = nullptr;
    ThreadLocal<T>* threadSlot_ = nullptr;
    T after_;
};

// Path of the partner file of the import, one per thread.
extern ThreadLocal<QString> PartnerFileName;

}  // namespace vesk
