#pragma once
// The designer's data dictionary (the formatter's LEVELQUEUE): the print
// run's description of its data, the standard functions, and the
// calculated variables under their headings, which decide the variables'
// reset level when the template is saved.

#include <QString>
#include <cstdint>

#include "reports/model/report_total.h"

namespace vesk {

class ReportFormatter;
class ReportBand;

// Empties the dictionary and fills it from the formatter's LEVELSTRING.
void LoadDataDescription(ReportFormatter& formatter);
// Adds an entry at `position` (1 first), or at the end when it is 0.
LevelEntry& AddDictionaryEntry(LevelQueue& dictionary, std::int16_t icon, std::int32_t level,
                               int position, const QString& description, const QString& name,
                               const QString& picture, const QString& heading);
// The branch of the calculated variables: "Переменные пользователя" and its
// fixed headings, at the end of the dictionary.
void AddCalculatedFieldsBranch(LevelQueue& dictionary);
// A new group break: shifts the variables' levels and inserts its heading.
void AddGroupHeading(ReportFormatter& formatter, const ReportBand& groupBreak);
// Moves the loaded variables from USERVARIABLES under their headings; one
// whose RESETON matches no heading goes under "Итоги общие", with a warning.
void PlaceVariables(ReportFormatter& formatter);
// Removes the variables and group headings; the fixed headings stay open.
void ClearCalculatedFields(ReportFormatter& formatter);

// The dictionary's texts of the fixed headings and a total's type.
QString CalcFieldsHeading();
QString GatherTotalsHeading();
QString GroupTotalsHeading();
QString GrandTotalsHeading();
QString PageTotalsHeading();
QString TotalTypeName(int totalType);

// An entry of a variable: "Сумма(VES:SUMMA1)".
QString VariableDisplay(const ReportTotal& total);

// The name a new variable may take: identifier characters only, not a name
// the dictionary offers already (ignoring case), name and picture within 64.
// Blank when it may; otherwise what is wrong with it.
QString CheckVariableName(const LevelQueue& dictionary, const QString& name,
                          const QString& picture);

}  // namespace vesk
