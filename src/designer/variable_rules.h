#pragma once
// The calculated variable being defined in the totals window "Свойства":
// where in the dictionary it lies, the evaluation moments offered there and
// their codes, and the checks and changes on saving.

#include <QString>
#include <QStringList>

#include "reports/model/report_total.h"

namespace vesk {

// The name search window's view of the dictionary: its selected row and the
// two headings of the calculated-variables branch (rows 1 first; a heading
// that is missing stands at the dictionary's size).
struct DictionaryPlace {
    LevelQueue* dictionary = nullptr;
    int selected = 0;
    int calcAt = 0;
    int gatherAt = 0;

    static DictionaryPlace of(LevelQueue& dictionary, int selected);
    // Finds both headings again.
    void locate();
    LevelEntry* selectedEntry() const;
    // The selected row lies among the calculated fields (they are reset never
    // and offer "В начале отчета").
    bool inCalculatedPart() const { return selected >= calcAt && selected < gatherAt; }
    // The breaks of the group headings under the gathered totals, innermost first.
    QStringList groups() const;
};

class VariableRules {
public:
    enum Mode { Insert = 1, Change = 2 };
    enum class Outcome { Saved, NotALetter, Refused };

    VariableRules(const DictionaryPlace& place, Mode mode);

    const QStringList& moments() const { return moments_; }
    // The EVALUATEON code of moment `row` (1 first) and back; a code the
    // list does not offer maps to row 0.
    int evaluateOn(int row) const { return before_ + 1 - row; }
    int momentRow(int evaluateOn) const;
    // Only "Расчет" among the calculated fields.
    bool typeEnabled() const { return !calculated_; }

    QString name;        // 64
    QString picture;     // 20
    QString expression;  // 512
    int type = 1;        // TotalType, 1-6
    int moment = 1;      // row of the moments list

    // Checks the name and stores the variable into the dictionary (a new
    // entry after the selected row, or the selected one changed); the place
    // follows. `why` tells what is wrong with a refused name.
    Outcome save(DictionaryPlace& place, std::int32_t& modified, QString* why = nullptr);
    // A heading the new variable went under that was closed; open it after
    // the window closes.
    int headingToOpen() const { return headingToOpen_; }

private:
    Mode mode_;
    bool calculated_ = false;
    int before_ = 0;  // entries before "В конце отчета"
    QStringList moments_;
    int headingToOpen_ = 0;
};

}  // namespace vesk
