#pragma once
// The report's own properties (name, record filter, paper size, margins,
// orientation) as the window "Свойства отчета" edits them, and the colour
// and font choices of the selection. Sizes are stored in template units and
// edited in the unit of the metric setting: millimetres (a unit is 0.5 mm)
// or inches written as whole inches and 48ths (the entry 804 is 8 inches
// and 4/48, 388 units).

#include <QString>
#include <array>
#include <functional>
#include <optional>

namespace vesk {

class DeskEditor;
class ReportFormatter;

// --- Units ------------------------------------------------------------------
// The entry of a stored size: "17.5" (millimetres) or "8  4/48\"" (inches).
QString SizeText(int stored, bool metric);
// A typed size in stored units, the fraction dropped; nullopt when it is no
// number, negative, or has 48ths of 48 or more.
std::optional<int> ParseSize(const QString& text, bool metric);
// Inch entries as numbers: whole inches times 100 plus the 48ths.
int InchEntry(int stored);
std::optional<int> FromInchEntry(int entry);

class ReportPropertiesRules {
public:
    enum Size { Width, Height, Left, Right, Top, Bottom };

    ReportPropertiesRules(const ReportFormatter& formatter, bool metric);

    QString name;    // 64
    QString filter;  // 1024

    bool landscape() const { return landscape_; }
    // Ticking "Альбомная" shows the paper turned: width and height exchanged.
    void setLandscape(bool on);
    // The entry as shown, and as the user typed it.
    QString text(Size size) const;
    void setText(Size size, const QString& text);

    // Blank when the entries may be saved, else what is wrong with them.
    QString check() const;
    // Stores what the window shows (check() must be blank); 1 when the page
    // layout changed and the desk must be redrawn, else 0.
    int save(ReportFormatter& formatter) const;

private:
    int slot(Size size) const;
    bool metric_;
    bool landscape_;
    bool openedLandscape_;
    std::array<QString, 6> texts_;  // in the orientation the window opened with
};

// "Свойства отчета"; 1 when the page layout changed. `search` is the name
// search on F2 or the search button: it inserts a name into the filter.
using FilterSearchHook = std::function<void(QString& filter, int& cursor)>;
int ReportProperties(ReportFormatter& formatter, const FilterSearchHook& search = {});

// The designer's caption: "Редактор отчетов "F:Vesk" (VESK.RPT) - name".
QString DeskCaption(const ReportFormatter& formatter);

// --- Colours and fonts of the selection (the dialog service asks) -------------
// The current selected frame's fill or border colour; true when chosen.
bool FillColour(DeskEditor& desk);
bool BorderColour(DeskEditor& desk);
// The font of the selected frame or band, or of the report when nothing is
// selected or `reportFont` (the item "&Шрифт" of "&Файл") is set.
bool ChooseFont(DeskEditor& desk, bool reportFont = false);

}  // namespace vesk
