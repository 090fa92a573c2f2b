#pragma once
// The name search window "Словарь": the dictionary tree, from which a name
// goes into the caller's field, and the commands on the template's
// calculated variables. NameSearchRules holds the selection, the clipboard
// variable and the commands; the window shows the tree and feeds it clicks.

#include <QString>
#include <cstdint>
#include <memory>

#include "designer/variable_rules.h"

namespace vesk {

// The field a chosen name goes into.
struct NameTarget {
    QString* text = nullptr;  // changed in place
    int size = 255;
    int cursor = 0;  // 0 before the first character; afterwards after the name
    int selectionEnd = 0;
    QString tip;                 // the field's tool tip, for the message on a bad cursor
    bool image = false;          // a picture file name unless the text is a formula
    QString* picture = nullptr;  // may take the chosen entry's picture
    int pictureSize = 20;
    bool formula = false;  // the field is a formula only after "="
};

class NameSearchRules {
public:
    enum Command { Insert, Change, Delete, Cut, Copy, Paste };

    NameSearchRules(LevelQueue& dictionary, int selected, bool nested);

    DictionaryPlace& place() { return place_; }
    int selected() const { return place_.selected; }
    void select(int row);
    bool enabled(Command c) const;
    bool clipboardFilled() const { return filled_; }

    // Delete and cut: the selected variable goes (the row above is selected).
    bool remove(std::int32_t& modified);
    // Copy: the selected variable into the clipboard.
    bool copy();
    // Cut is copy and remove.
    bool cut(std::int32_t& modified) { return copy() && remove(modified); }
    // Paste: a new variable from the clipboard after the selected row, under a
    // free name.
    bool paste(std::int32_t& modified);

private:
    bool ownsVariable() const;
    DictionaryPlace place_;
    bool nested_;
    ReportTotal clipboard_;
    bool filled_ = false;
};

// Runs the window (or, for a picture frame without a formula, the file
// dialog); 1 when a name went into the target. `selection` is the row the
// window shows first and the one it closed on.
int NameSearch(LevelQueue& dictionary, NameTarget& target, bool nested, std::int32_t& modified,
               std::int32_t& selection);

// The totals window "Свойства" on the name search's place: a new variable
// after the selected row, or the selected one changed. 1 when saved.
int EditVariable(DictionaryPlace& place, VariableRules::Mode mode, std::int32_t& modified);

}  // namespace vesk
