/*
 * Places a calculated variable in the dictionary, offers the moments at which it may be evaluated
 * and stores it on saving. DictionaryPlace finds the headings and the selected row; VariableRules
 * builds its moments list from them once, in the constructor, and the evaluation codes are counted
 * from that list. save() makes its checks before it changes anything, then inserts or alters the
 * entry and moves the place along with it.
 */
#include "designer/variable_rules.h"

#include <cstdlib>

#include "designer/name_insertion.h"
#include "platform/text/text.h"
#include "reports/model/dictionary.h"
#include "reports/model/local_text.h"

namespace vesk {

namespace {

const QString kSection = QStringLiteral("Dictionary");

QString text(const char* english, const char* russian, const char* key) {
    return LocalText(QString::fromUtf8(english), QString::fromUtf8(russian),
                     QString::fromLatin1(key), kSection);
}

}  // namespace

DictionaryPlace DictionaryPlace::of(LevelQueue& dictionary, int selected) {
    DictionaryPlace p;
    p.dictionary = &dictionary;
    p.selected = selected;
    p.locate();
    return p;
}

void DictionaryPlace::locate() {
    const int size = int(dictionary->size());
    calcAt = gatherAt = size;
    const QString calc = CalcFieldsHeading(), gather = GatherTotalsHeading();
    // Runs from the end so that the topmost match is the one that stays. The user's variables are
    // skipped, as their display text could equal a heading.
    for (int i = size - 1; i >= 0; --i) {
        const LevelEntry& e = (*dictionary)[i];
        if (e.USERVARIABLE) continue;
        if (e.DISPLAY == calc) calcAt = i + 1;
        if (e.DISPLAY == gather) gatherAt = i + 1;
    }
}

LevelEntry* DictionaryPlace::selectedEntry() const {
    if (!dictionary || selected < 1 || selected > int(dictionary->size())) return nullptr;
    return &(*dictionary)[selected - 1];
}

QStringList DictionaryPlace::groups() const {
    QStringList breaks;
    const QString group = GroupTotalsHeading();
    // Rows count from 1; in an empty dictionary gatherAt is 0, which would give index -1.
    for (int i = qMax(gatherAt, 1); i <= int(dictionary->size()); ++i) {
        const LevelEntry& e = (*dictionary)[i - 1];
        if (!e.USERVARIABLE && e.DISPLAY == group) breaks << clipRight(e.FIELDNAME);
    }
    return breaks;
}

VariableRules::VariableRules(const DictionaryPlace& place, Mode mode)
    : mode_(mode), calculated_(place.inCalculatedPart()) {
    if (calculated_)
        moments_ << text("At The Start Of The Report", "В начале отчета", "OnTheStartOfReport");
    moments_ << text("At Each Record Retrieve", "После каждой записи", "OnTheEachRecord");
    const QString end = text("At The End Of The Group", "В конце группы", "OnTheEndOfGroup");
    for (const QString& b : place.groups()) moments_ << end + QStringLiteral(" (") + b + u')';
    // The report's end has code 0, the page's end -1, and the rows above count upwards. For a
    // calculated field with two groups before_ is 4: the report's start gets 4, each record 3, the
    // groups 2 and 1.
    before_ = int(moments_.size());
    moments_ << text("At The End Of The Report", "В конце отчета", "OnTheEndOfReport")
             << text("At The End Of Every Page", "В конце страницы", "OnTheEndOfPage");

    // The row of "At Each Record Retrieve", which moves down by one when the report's start stands
    // above it.
    const int fallback = calculated_ ? 2 : 1;
    type = calculated_ ? int(TotalType::Evaluate) : int(TotalType::Sum);
    moment = fallback;
    const LevelEntry* e = place.selectedEntry();
    if (mode_ == Change && e && e->USERVARIABLE) {
        const ReportTotal& t = *e->USERVARIABLE;
        name = clipRight(t.FIELDNAME);
        picture = clipRight(t.FIELDPICTURE);
        expression = clipRight(t.FIELDTOTOTAL);
        if (!calculated_ && t.TOTALTYPE >= 1 && t.TOTALTYPE <= 6) type = t.TOTALTYPE;
        // A moment that this heading does not offer is not kept.
        const int row = momentRow(t.EVALUATEON);
        moment = row ? row : fallback;
    }
}

int VariableRules::momentRow(int evaluateOn) const {
    // The inverse of evaluateOn(). With before_ 4 there are six rows: code 3 gives row 2, while
    // code 5 gives row 0 and code -2 row 7, both outside the list.
    const int row = before_ + 1 - evaluateOn;
    return row >= 1 && row <= int(moments_.size()) ? row : 0;
}

VariableRules::Outcome VariableRules::save(DictionaryPlace& place, std::int32_t& modified,
                                           QString* why) {
    QString n = clipRight(name);
    if (n.isEmpty() || !n[0].isLetter()) return Outcome::NotALetter;
    n.replace(u' ', u'_');
    const QString p = clipRight(picture).left(20);
    LevelQueue& d = *place.dictionary;
    LevelEntry* selected = place.selectedEntry();
    ReportTotal* own = mode_ == Change && selected ? selected->USERVARIABLE : nullptr;
    if (mode_ == Change && !own) return Outcome::Refused;

    // The name is checked against the whole dictionary but the variable's own entry.
    QString problem = CheckVariableName(LevelQueue{}, n, p);
    if (problem.isEmpty()) {
        const QString folded = n.toCaseFolded();
        for (const LevelEntry& e : d)
            if (&e != selected || !own)
                if (clipRight(e.FIELDNAME).toCaseFolded() == folded) {
                    problem = QStringLiteral("Имя %1 уже есть в словаре.").arg(n);
                    break;
                }
    }
    if (!problem.isEmpty()) {
        if (why) *why = problem;
        return Outcome::Refused;
    }

    const QString typeText = clipRight(TotalTypeName(type));
    const QString display = (typeText + u'(' + clipRight(expression) + u')').left(100);
    ReportTotal* total = own;
    if (mode_ == Insert) {
        LevelEntry e;
        e.DISPLAY = display;
        if (selected && selected->ICON != FieldIcon) {
            // A closed heading has a negative level: under -2 the new entry gets level 3, and the
            // heading's row is noted for opening later. Beside a field it gets the field's level.
            e.LEVEL = std::abs(selected->LEVEL) + 1;
            if (selected->LEVEL < 0) headingToOpen_ = place.selected;
        } else if (selected) {
            e.LEVEL = selected->LEVEL;
        }
        e.ICON = FieldIcon;
        e.FIELDNAME = n;
        e.FIELDPICTURE = p;
        e.OWNED = std::make_unique<ReportTotal>();
        e.USERVARIABLE = e.OWNED.get();
        // Points to the heap object that OWNED holds, so it stays valid when the entry is moved
        // into the dictionary.
        total = e.USERVARIABLE;
        const int at = qBound(0, place.selected, int(d.size()));
        // Asked before place.selected moves on: with gatherAt 9 and row 8 selected, the new row is
        // 9 and would no longer count as calculated, though the heading has moved to 10.
        const bool calculated = place.inCalculatedPart();
        d.insert(d.begin() + at, std::move(e));
        place.selected = at + 1;
        if (calculated) ++place.gatherAt;
        total->FIELDNAME = n;
        BindVariable(*total);
    } else {
        const QString old = clipRight(own->FIELDNAME);
        selected->DISPLAY = display;
        selected->FIELDNAME = n;
        selected->FIELDPICTURE = p;
        if (old != n) {
            // The old name is unbound before the new one is set and bound.
            UnbindVariable(*own, old, d);
            own->FIELDNAME = n;
            BindVariable(*own);
        }
    }
    total->FIELDNAME = n;
    total->FIELDPICTURE = p;
    total->FIELDTOTOTAL = expression.left(512);
    // A type outside 1 to 6 leaves the stored one as it is.
    if (type >= 1 && type <= 6) total->TOTALTYPE = std::uint8_t(type);
    total->EVALUATEON = evaluateOn(moment);
    modified = 1;
    return Outcome::Saved;
}

}  // namespace vesk
