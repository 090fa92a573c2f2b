#pragma once
// Inserting and deleting bands on the designer's desk. The bands form one
// ordered list that is also the print order; these operations keep its
// numbering, the group breaks' parents and levels, and the dictionary's
// group headings and their totals in step.
//
// A group break, header or footer belongs to a band the user points at:
// InsertBand then only starts a pick (FINDTARGETMODE); the desk shows
// TargetAt under the pointer, passes a left click to PickClick and Esc to
// CancelPick.

#include <QPoint>

namespace vesk {

class DeskEditor;
class ReportBand;
class ReportFormatter;

// Recomputes NEWBANDENABLE (index = band type - 1) from the bands.
void SetNewBandItems(ReportFormatter& formatter);

enum class InsertOutcome {
    Inserted,     // the new band is the current one, selected
    Picking,      // waiting for the user to point at the band it belongs to
    WrongTarget,  // the click offered no target; still picking
    Refused,      // not allowed now (type disabled, too many bands)
};

// Inserts a band of `bandType` (1-8), or starts the pick for 3, 4 and 6.
InsertOutcome InsertBand(DeskEditor& desk, int bandType);
// While picking: the band a click at `point` would attach to, or null.
ReportBand* TargetAt(const ReportFormatter& formatter, QPoint point);
// While picking: a left click. Inserts when it hits a target; otherwise
// beeps, says which bands may be pointed at and keeps picking.
InsertOutcome PickClick(DeskEditor& desk, QPoint point);
// Esc while picking: nothing is inserted.
void CancelPick(DeskEditor& desk);

// Deletes the selected band; false when refused or not confirmed.
bool DeleteBand(DeskEditor& desk);
// Restores BANDID = position, PARENTID after renumbering, and BREAKLEVEL.
void RenumberBands(ReportFormatter& formatter);
// The band properties window saved a group break: its heading follows
// its expression.
void GroupBreakChanged(ReportFormatter& formatter, const ReportBand& groupBreak);

}  // namespace vesk
