#pragma once
// The built-in variables every template sees (the report's title, the
// record and page counters, the total of pages) and the designer's entry.

#include <QString>
#include <functional>

namespace vesk {

class ReportFormatter;

// Binds REPORTNAME, RECORDCOUNTER, PAGECOUNTER and TOTALOFPAGES of the
// formatter in the running thread's innermost scope under their names in
// the engine's language ("Наименование_отчета", "Счетчик_Записей",
// "Счетчик_Страниц", "Всего_Страниц" in Russian) and under "Report_Title",
// "Record_Counter", "Page_Counter" and "Total_Of_Pages". Names match without
// regard to case, so the dictionary's "Счетчик_страниц" reaches the same one.
void BindBuiltInVariables(const ReportFormatter& formatter);

// The designer's dictionary: the run's data description, the heading of the
// built-in variables (shown closed) with its four entries, the standard
// operators and functions, and the branch of the calculated variables.
void BuildDesignerDictionary(ReportFormatter& formatter);

// Opens the template in the designer: builds the dictionary, binds the
// built-in variables and runs the designer's desk top until it closes. The
// outcome is the formatter's RESPONSE. Without a desk top (none registered)
// it returns once the dictionary is built.
void DesignReport(ReportFormatter& formatter);

// The designer registers its desk top here when the program starts.
using DeskTopProcedure = std::function<void(ReportFormatter&)>;
void SetDeskTopProcedure(DeskTopProcedure procedure);

}  // namespace vesk
