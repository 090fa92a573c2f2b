/*
 * Carries out the commands on the dictionary's calculated variables. `place_` holds the selected
 * row and the rows calcAt and gatherAt, all counted from 1, so inserting or erasing an entry has
 * to correct them as well. The commands test enabled() themselves and change nothing when it
 * refuses. The clipboard is a member and lasts as long as the rules object.
 */
#include <cstdlib>

#include "designer/name_insertion.h"
#include "designer/name_search.h"
#include "platform/text/text.h"
#include "reports/model/dictionary.h"

namespace vesk {

NameSearchRules::NameSearchRules(LevelQueue& dictionary, int selected, bool nested)
    : place_(DictionaryPlace::of(dictionary, selected)), nested_(nested) {
    if (place_.selected < 1 || place_.selected > int(dictionary.size())) place_.selected = 0;
}

void NameSearchRules::select(int row) {
    place_.selected = row >= 1 && row <= int(place_.dictionary->size()) ? row : 0;
}

bool NameSearchRules::ownsVariable() const {
    const LevelEntry* e = place_.selectedEntry();
    return e && e->USERVARIABLE && e->OWNED;
}

// A nested window, the rows above calcAt and the gatherAt row itself allow no command. Elsewhere
// Insert needs just an entry, while Change, Delete, Cut and Copy need a variable that the entry
// owns.
bool NameSearchRules::enabled(Command c) const {
    if (nested_ || place_.selected < place_.calcAt || place_.selected == place_.gatherAt ||
        !place_.selectedEntry())
        return false;
    switch (c) {
        case Insert:
            return true;
        case Paste:
            return filled_;
        default:
            return ownsVariable();
    }
}

bool NameSearchRules::remove(std::int32_t& modified) {
    if (!enabled(Delete)) return false;
    LevelQueue& d = *place_.dictionary;
    const int row = place_.selected;
    LevelEntry& e = d[row - 1];
    // Unbound first: the binding reads the variable that goes with the entry.
    UnbindVariable(*e.USERVARIABLE, e.USERVARIABLE->FIELDNAME, d);
    // Erasing destroys the owned variable and moves later rows up. With gatherAt 9 and row 6,
    // gatherAt becomes 8 and row 5 is selected.
    d.erase(d.begin() + (row - 1));
    if (row < place_.gatherAt) --place_.gatherAt;
    if (row < place_.calcAt) --place_.calcAt;
    place_.selected = row - 1;
    modified = 1;
    return true;
}

bool NameSearchRules::copy() {
    if (!enabled(Copy)) return false;
    const ReportTotal& t = *place_.selectedEntry()->USERVARIABLE;
    // A fresh object, so nothing of an earlier copy is left and the fields not copied keep their
    // defaults.
    clipboard_ = ReportTotal{};
    clipboard_.FIELDNAME = t.FIELDNAME;
    clipboard_.FIELDPICTURE = t.FIELDPICTURE;
    clipboard_.FIELDTOTOTAL = t.FIELDTOTOTAL;
    clipboard_.TOTALTYPE = t.TOTALTYPE;
    clipboard_.EVALUATEON = t.EVALUATEON;
    filled_ = true;
    return true;
}

bool NameSearchRules::paste(std::int32_t& modified) {
    if (!enabled(Paste)) return false;
    LevelQueue& d = *place_.dictionary;
    LevelEntry* selected = place_.selectedEntry();

    // A pasted copy may not take a name the dictionary has already.
    const QString base = clipRight(clipboard_.FIELDNAME);
    QString name = base;
    // A non-empty answer refuses the name. The number is added to the original name, cut so that
    // name and picture together fit in 64: a picture of 6 characters and "_1" leave 56 of the
    // base. After "_9999" the paste gives up with nothing changed.
    for (int n = 1; !CheckVariableName(d, name, clipboard_.FIELDPICTURE).isEmpty(); ++n) {
        const QString suffix = u'_' + QString::number(n);
        name = base.left(64 - suffix.size() - clipRight(clipboard_.FIELDPICTURE).size()) + suffix;
        if (n > 9999) return false;
    }

    auto total = std::make_unique<ReportTotal>();
    total->FIELDNAME = name;
    total->FIELDPICTURE = clipboard_.FIELDPICTURE;
    total->FIELDTOTOTAL = clipboard_.FIELDTOTOTAL;
    total->TOTALTYPE = clipboard_.TOTALTYPE;
    total->EVALUATEON = clipboard_.EVALUATEON;
    // A moment the new heading does not offer is not kept.
    const bool calculated = place_.inCalculatedPart();
    if (calculated) total->TOTALTYPE = std::uint8_t(TotalType::Evaluate);
    const int groups = int(place_.groups().size());
    // With 2 groups the limit is 3, so a copied 5 becomes 3.
    if (!calculated && total->EVALUATEON > groups + 1) total->EVALUATEON = groups + 1;

    LevelEntry e;
    e.DISPLAY = VariableDisplay(*total);
    // Under a heading the variable goes one level deeper and the heading is opened: -2 becomes 2,
    // and the new entry gets 3.
    if (selected->ICON != FieldIcon) {
        selected->LEVEL = std::abs(selected->LEVEL);
        e.LEVEL = selected->LEVEL + 1;
    } else {
        e.LEVEL = selected->LEVEL;
    }
    e.ICON = FieldIcon;
    e.FIELDNAME = name;
    e.FIELDPICTURE = total->FIELDPICTURE;
    // Taken before the move; the pointer stays valid because only the ownership moves.
    e.USERVARIABLE = total.get();
    e.OWNED = std::move(total);
    const int at = place_.selected;
    // Index `at`, counted from 0, is the place right after row `at`. `selected` may not be used
    // from here on, since inserting can move the entries. calcAt stays, as enabled() admits no row
    // above it.
    d.insert(d.begin() + at, std::move(e));
    if (at < place_.gatherAt) ++place_.gatherAt;
    place_.selected = at + 1;
    BindVariable(*d[at].USERVARIABLE);
    modified = 1;
    return true;
}

}  // namespace vesk
