/*
 * Defines the storage behind the program's shared values and returns the session ones to their
 * starting state; the data paths stay blank until setDefaultDataPaths runs, directly or through
 * ResetProgramValues.
 */
#include "data/globals.h"

#include "reports/model/local_text.h"

namespace vesk {

QString ORGANIZ_PATH;
QString VESK_PATH;
QString TREB_PATH;
QString VALUTA_PATH;
QString KONFIG_PATH;
QString File_PATH;
QString ProgramIniPath;
QString LayoutIniPath;

QString HelpFileName;
QString BuildWord;
quint8 baseval = 0;
QString nameval;
QString SumFormat;
QString TemplateFolder = QStringLiteral(".\\Template");
quint8 PreviewBeforePrint = 0;
int DesignerThread = 0;
QString ChosenReportFile;
QString ChosenReportPath;
int ReportDesignMode = 0;
quint32 CurrentRec = 0;

ThreadLocal<Request> RequestedAction;
ThreadLocal<Outcome> ActionOutcome;
ThreadLocal<QString> PartnerFileName;

// Overwrites whatever the paths hold, so calling it after the configuration was read discards the
// configured locations.
void setDefaultDataPaths() {
    ORGANIZ_PATH = kDefaultOrganizPath;
    VESK_PATH = kDefaultVeskPath;
    TREB_PATH = kDefaultTrebPath;
    VALUTA_PATH = kDefaultValutaPath;
    KONFIG_PATH = kDefaultKonfigPath;
    File_PATH = QStringLiteral(".\\");
}

void ResetProgramValues() {
    setDefaultDataPaths();
    ChosenReportFile.clear();
    ChosenReportPath.clear();
    ReportDesignMode = 0;
    CurrentRec = 0;
    PreviewBeforePrint = 0;
    DesignerThread = 0;
    ResetReportValues();
    // get() reaches the calling thread's slot only; a request or outcome held by another thread
    // survives this reset.
    RequestedAction.get() = Request::None;
    ActionOutcome.get() = Outcome::None;
}

}  // namespace vesk
