#pragma once
// The windows in which the user keeps the report templates: the report
// manager over every report kind, and the same window restricted to one
// kind for the document lists, the organization list and the registers.
// Each prints with a chosen template, opens a new or an existing one in
// the designer through its kind's print run, and deletes template files.
//
//   ReportManager(reportManagerSetup(kReportManager));  // data/procedure_names.h

#include <QString>
#include <vector>

#include "printing/report_tree_keeper.h"  // kReportListIni, the lists' ini file

namespace vesk {

struct ReportManagerKind {
    QString type;         // "F:Vesk"
    QString description;  // "Платежные поручения"
    QString printRun;     // "Print:Vesk"
};

struct ReportManagerSetup {
    // The procedure name: section of the list settings in "vesk.ini" and of
    // the window position.
    QString name;
    QString caption;
    QString tab;
    std::vector<ReportManagerKind> kinds;
    // The form managers print the document that was current in their list
    // when they opened; the others hand the runs no document.
    bool printsCurrentDocument = false;
};

// The setup of "Report:Manager", "Report:Manager:Vesk", "Report:Manager:Treb",
// "Report:Manager:Org", "Report:Browse:VE:Reestr" or "Report:Browse:TR:Reestr".
ReportManagerSetup reportManagerSetup(const QString& name);
// The window procedure itself, on the calling thread.
void ReportManager(const ReportManagerSetup& setup);

}  // namespace vesk
